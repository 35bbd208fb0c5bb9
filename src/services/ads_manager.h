// AdsManager: the one entry point for advertisements. Each format (banner, interstitial,
// rewarded video) is served by the network handler that AdsData chooses for it: the fake
// network (DummyHandler) or the mobile ad network (AdMobHandler). The manager gates
// interstitials (a time gate on the local-clock time base plus conditions the game
// registers), tells callers through callbacks whether an ad was shown or a reward
// earned, raises the advertising events, waits for the player's privacy consent when
// the settings ask for it, and removes banners and interstitials for good when the
// remove-ads purchase completes.
//
// Callback contracts:
// - ShowInterstitial(callback): callback(true) once when the shown interstitial closes;
//   callback(false) at once, before ShowInterstitial returns, when none may or can be
//   shown. A null callback is allowed.
// - ShowRewardBasedVideo(callback): false, and the callback is never called, when the
//   module is inactive or no video is loaded. True when the network was asked to show
//   one; the callback then runs exactly once: true when the reward is earned, false when
//   the video is closed or fails without reward.
// Every format operation also exists with an AdvertisingModules argument, acting on that
// module instead of the one AdsData configures for the format.
//
// Created once per run by its bootstrap module ("Ads Manager") and kept until the App
// ends; the static calls act on that live manager. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "services/advertising_handler.h"
#include "services/ads_data.h"
#include "services/iap_settings.h"

class AdsManagerInitModule;

class AdsManager {
 public:
  using OnAdsCallback = std::function<void()>;
  using OnAdsModuleInitializedCallback = std::function<void(AdvertisingModules)>;
  using IsAdsReadyCallback = std::function<bool()>;
  using InterstitialCallback = AdvertisingHandler::InterstitialCallback;
  using RewardedVideoCallback = AdvertisingHandler::RewardedVideoCallback;

  // An ordered list of readiness conditions: Check calls them in registration order and
  // stops at the first that answers false.
  class ReadyConditions {
   public:
    engine::EventToken Add(IsAdsReadyCallback condition);
    engine::EventToken AddFirst(IsAdsReadyCallback condition);
    void Remove(engine::EventToken token);
    // True when there is no condition or none answered false.
    bool Check() const;

   private:
    std::vector<std::pair<engine::EventToken, IsAdsReadyCallback>> entries;
    engine::EventToken lastToken = 0;
  };

  static AdsManager* instance;

  // The running App's registration points and events: they outlive the manager (a
  // listener may come before the bootstrap makes it), and a new App starts with none.
  // The game controller adds its interstitial condition while enabled.
  static ReadyConditions& ExtraInterstitialReadyConditions();
  static ReadyConditions& ExtraBannerReadyConditions();

  // Raised by the handlers, in subscription order.
  static engine::Event<AdvertisingModules>& OnAdsModuleInitializedEvent();
  static engine::Event<>& OnBannerAdLoadedEvent();
  static engine::Event<>& OnBannerAdLoadFailedEvent();
  static engine::Event<>& OnBannerAdClickedEvent();
  static engine::Event<>& OnInterstitialLoadedEvent();
  static engine::Event<>& OnInterstitialLoadFailedEvent();
  static engine::Event<>& OnInterstitialDisplayedEvent();
  static engine::Event<>& OnInterstitialHiddenEvent();
  static engine::Event<>& OnInterstitialClickedEvent();
  static engine::Event<>& OnRewardedAdLoadedEvent();
  static engine::Event<>& OnRewardedAdLoadFailedEvent();
  static engine::Event<>& OnRewardedAdDisplayedEvent();
  static engine::Event<>& OnRewardedAdHiddenEvent();
  static engine::Event<>& OnRewardedAdClickedEvent();
  static engine::Event<>& OnRewardedAdReceivedRewardEvent();

  // The settings and the fake canvas template, copied from the module by Init.
  AdsData* settings = nullptr;
  std::string dummyCanvasPrefab;
  // [DummyHandler (Dummy), AdMobHandler (AdMob)], built by the constructor.
  std::vector<std::unique_ptr<AdvertisingHandler>> advertisingModules;

  AdsManager();
  ~AdsManager();
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // The bootstrap's start: makes this the instance (a second manager logs "[AdsManager]:
  // Module already exists!" and returns false), creates the fake canvas, sets the time
  // gate, and starts the networks unless consent is still to be asked.
  bool Init(AdsManagerInitModule* module);

  static bool IsInititalized();
  static AdsData* Settings() { return instance != nullptr ? instance->settings : nullptr; }
  // From the consent panel: starts the networks if they wait for the answer, otherwise
  // passes it to every network.
  static void SetGDPR(bool state);
  static bool IsModuleActive(AdvertisingModules module);

  static bool IsInterstitialLoaded();
  static bool IsInterstitialLoaded(AdvertisingModules module);
  static void RequestInterstitial();
  static void RequestInterstitial(AdvertisingModules module);
  static void ShowInterstitial(InterstitialCallback callback);
  static void ShowInterstitial(AdvertisingModules module, InterstitialCallback callback);
  // lastInterstitialTime = the later of itself and now + interstitialShowingDelay: the
  // gate never moves earlier.
  static void ResetInterstitialDelayTime();
  // Whether the time gate has passed (lastInterstitialTime < now).
  static bool CheckInterstitialTime();
  static bool CheckExtraInterstitialCondition();

  static bool IsRewardBasedVideoLoaded();
  static bool IsRewardBasedVideoLoaded(AdvertisingModules module);
  static void RequestRewardBasedVideo();
  static void RequestRewardBasedVideo(AdvertisingModules module);
  static bool ShowRewardBasedVideo(RewardedVideoCallback callback);
  static bool ShowRewardBasedVideo(AdvertisingModules module, RewardedVideoCallback callback);

  static void ShowBanner();
  static void ShowBanner(AdvertisingModules module);
  static void HideBanner();
  static void HideBanner(AdvertisingModules module);
  static void DestroyBanner();
  static void DestroyBanner(AdvertisingModules module);
  static bool CheckExtraBannerCondition();
  // Where the configured network's banner is on screen (pixels), or an empty rectangle.
  static engine::Rect BannerScreenRect();

  // Seconds on the TimeUtils clock after which the next interstitial may show.
  static double LastInterstitialTime();
  // Created, consent required and not answered yet: every format is inactive.
  static bool IsWaitingForConsent();
  // The handler registered for a module, or null.
  static AdvertisingHandler* GetHandler(AdvertisingModules module);

  // What callers were told, for the driver's state.
  struct CallbackRecord {
    int interstitialCalls = 0;
    std::optional<bool> lastInterstitial;
    int rewardedCalls = 0;
    std::optional<bool> lastRewarded;
  };
  // For this App, whatever manager served it.
  static const CallbackRecord& Callbacks();

 private:
  void InitDummy();
  void InitModules(bool state);
  void OnPurchaseComplete(ProductKeyType productKeyType);
  static AdvertisingHandler* ActiveHandler(AdvertisingModules module);
  static InterstitialCallback RecordedInterstitial(InterstitialCallback callback);
  static RewardedVideoCallback RecordedRewarded(RewardedVideoCallback callback);

  bool isInititalized = false;  // the networks were started
  bool waitingForConsent = false;
  double lastInterstitialTime = 0.0;  // the gate; until Init, the first delay is still to come
  std::vector<std::pair<AdvertisingModules, AdvertisingHandler*>> advertisingLink;  // into advertisingModules
  // What Init subscribed, taken back when the manager goes.
  std::array<engine::EventToken, 4> gateTokens{};
  engine::EventToken timeConditionToken = 0;
  engine::EventToken purchaseToken = 0;
};
