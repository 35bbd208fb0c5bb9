// AdsDummyController: the screens of the fake ad network, on the fake canvas (template
// "AdsDummyCanvas"): a banner strip, a full-screen interstitial with a close button, and
// a rewarded video with a countdown, a reward button that opens when the countdown ends,
// and a close button (no reward). Button paths, for the driver:
//   AdsDummyCanvas/Banner
//   AdsDummyCanvas/Interstitial/CloseInterstitialButton
//   AdsDummyCanvas/RewardedVideo/GetRewardButton
//   AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton
//
// Two kinds of content share those screens and buttons. House creatives (what players
// see): a slim banner promoting one of the store's skins or places (a tap on it runs the
// game's banner action, which opens the store), a full-screen showcase of one, and a
// short showcase as the rewarded video. Test screens (for tests and tools that want to
// see which format is up): plain labels naming the format. The game scene supplies what
// the house creatives promote (SetHouseContent); without it they show the game itself.
#pragma once

#include <functional>
#include <string>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "services/advertising_handler.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// What one house creative shows.
struct HouseCreative {
  std::string headline;  // e.g. the skin's name
  std::string line;      // what it is and where to get it
  std::string picture;   // sprite of the large picture ("" for none)
  std::string icon;      // sprite of the banner's small picture ("" for none)
};

enum class DummyCreatives { House = 0, Test = 1 };
const char* ToString(DummyCreatives creatives);

class AdsDummyController final : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "AdsDummyCanvas";

  // Wired by the template.
  engine::GameObject* bannerObject = nullptr;
  engine::GameObject* interstitialObject = nullptr;
  engine::GameObject* rewardedVideoObject = nullptr;
  engine::Text* rewardCountdownText = nullptr;
  engine::Button* rewardButton = nullptr;
  // Seconds of the fake video before its reward can be taken (unscaled time).
  float rewardCountdown = 3.0f;
  // Which content the screens show; house creatives unless a test asks otherwise.
  DummyCreatives creatives = DummyCreatives::House;

  // Registers the template of the fake canvas.
  static void RegisterTemplate();
  // For the running App: the creative of the n-th showing (0, 1, ...) and what a tap on
  // the house banner does.
  static void SetHouseContent(std::function<HouseCreative(int showing)> source, std::function<void()> onBannerTap);
  // The creative that promotes the game itself (nothing else to promote).
  static HouseCreative OwnCreative();

  // Places the banner at the top or bottom edge of the safe area as the settings say
  // (again after every change of the screen).
  void Init(const AdsData* settings);

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial(AdvertisingHandler::InterstitialCallback callback);
  void ShowRewardedVideo(AdvertisingHandler::RewardedVideoCallback callback);
  // The screens' buttons.
  void BannerButton();
  void CloseInterstitialButton();
  void GetRewardButton();
  void CloseRewardedVideoButton();

  bool IsBannerShown() const;
  engine::Rect BannerScreenRect() const;  // empty while hidden
  bool IsInterstitialShown() const;
  bool IsRewardedVideoShown() const;
  bool IsShowingFullScreen() const { return IsInterstitialShown() || IsRewardedVideoShown(); }
  // Seconds left before the reward button opens (0 once open or with no video shown).
  float RewardCountdownLeft() const { return IsRewardedVideoShown() ? countdownLeft : 0.0f; }
  // The house creative on screen now (the last one filled in).
  const HouseCreative& CurrentCreative() const { return current; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // One screen's two contents: the test labels and the house creative's texts and picture.
  struct Format {
    engine::GameObject* testContent = nullptr;
    engine::GameObject* houseContent = nullptr;
    engine::Text* headline = nullptr;
    engine::Text* line = nullptr;
    engine::Image* picture = nullptr;
  };
  friend void BuildDummyCanvas(engine::GameObject& root);

  // Shows the chosen content on `screen`, with the next house creative.
  void Fill(Format& screen, bool banner);
  void FinishRewardedVideo(bool hasReward);
  void RefreshCountdown();
  void PlaceBanner();
  // The banner and the full-screen format on show, for the screen of now.
  void PlaceScreens();

  Format banner, interstitial, video;
  HouseCreative current;
  int showings = 0;
  engine::RectTransform* bannerRectTransform = nullptr;
  bool bannerAtTop_ = false;
  engine::EventToken sizeToken_ = 0;
  AdvertisingHandler::RewardedVideoCallback rewardedVideoCallback;
  AdvertisingHandler::InterstitialCallback interstitialCallback;
  float countdownLeft = 0.0f;
  int shownSeconds = -1;  // the whole seconds the countdown text shows
};
