// AdsDummyController: the placeholder screens of the fake ad network, on the fake
// canvas (template "AdsDummyCanvas"): a banner strip, a full-screen interstitial with a
// close button, and a rewarded video with a countdown, a reward button that opens when
// the countdown ends, and a close button (no reward). Button paths, for the driver:
//   AdsDummyCanvas/Interstitial/CloseInterstitialButton
//   AdsDummyCanvas/RewardedVideo/GetRewardButton
//   AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton
#pragma once

#include "platform/game_object.h"
#include "platform/object.h"
#include "services/advertising_handler.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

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

  // Registers the template of the fake canvas.
  static void RegisterTemplate();

  // Places the banner at the top or bottom edge as the settings say.
  void Init(const AdsData* settings);

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial(AdvertisingHandler::InterstitialCallback callback);
  void ShowRewardedVideo(AdvertisingHandler::RewardedVideoCallback callback);
  // The screens' buttons.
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

  void Awake() override;
  void Update() override;

 private:
  void FinishRewardedVideo(bool hasReward);
  void RefreshCountdown();

  engine::RectTransform* bannerRectTransform = nullptr;
  AdvertisingHandler::RewardedVideoCallback rewardedVideoCallback;
  AdvertisingHandler::InterstitialCallback interstitialCallback;
  float countdownLeft = 0.0f;
  int shownSeconds = -1;  // the whole seconds the countdown text shows
};
