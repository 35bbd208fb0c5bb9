// AdMobHandler: serves banners, interstitials and rewarded videos through the mobile ad
// SDK (sdk/ad_sdk.h). It starts the SDK with the player's privacy choice, keeps one
// banner view, one interstitial and the SDK's rewarded video, reloads a format after it
// was shown, retries failed loads after 2, 3, 4, ... seconds of unscaled time, maps the
// SDK's events onto the manager's events and the callers' callbacks, and writes the
// "[AdsManager]: " diagnostics when AdsData.systemLogs is set.
//
// A stored consent answer of 1 ("GDPR") marks every request non-personalised ("npa" =
// "1") and the request configuration as under the age of consent.
#pragma once

#include <memory>
#include <vector>

#include "sdk/ad_sdk.h"
#include "services/advertising_handler.h"

class AdMobHandler final : public AdvertisingHandler {
 public:
  static constexpr int RETRY_ATTEMPT_DEFAULT_VALUE = 1;

  explicit AdMobHandler(AdvertisingModules moduleType);
  ~AdMobHandler() override;

  void Init(AdsData* adsSettings) override;
  bool IsGDPRRequired() override { return true; }
  // Rebuilds the request (and the request configuration) from the stored answer.
  void SetGDPR(bool state) override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  // Ignored while the interstitial is on screen: its close loads the next one.
  void RequestInterstitial() override;
  void ShowInterstitial(InterstitialCallback callback) override;
  // False while a full-screen ad of this network covers the game.
  bool IsInterstitialLoaded() override;
  void RequestRewardedVideo() override;
  void ShowRewardedVideo(RewardedVideoCallback callback) override;
  bool IsRewardedVideoLoaded() override;
  std::string GetBannerID() override;
  std::string GetInterstitialID() override;
  std::string GetRewardedVideoID() override;

  bool IsBannerShown() const override { return bannerView != nullptr && bannerView->IsVisible(); }
  engine::Rect BannerScreenRect() const override;
  bool IsInterstitialShowing() const override { return interstitialShowing; }
  bool IsRewardedVideoShowing() const override { return rewardedShowing; }

  int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
  int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
  const engine::mobile_ads::AdRequest& CurrentRequest() const { return adRequest; }

 private:
  engine::mobile_ads::AdRequest CreateAdRequest() const;
  void ApplyRequestConfiguration() const;
  void InitCompleteAction();
  void RequestBanner();
  void SubscribeRewardedVideo();
  void Log(const std::string& text) const;
  // Counts the failure in `attempt` and calls `request` that many seconds later (unscaled).
  void RetryLater(int& attempt, void (*request)());

  // Banner
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  // Interstitial
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  // Rewarded video
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const engine::mobile_ads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  int interstitialRetryAttempt = RETRY_ATTEMPT_DEFAULT_VALUE;
  int rewardedRetryAttempt = RETRY_ATTEMPT_DEFAULT_VALUE;
  std::unique_ptr<engine::mobile_ads::BannerView> bannerView;
  std::unique_ptr<engine::mobile_ads::InterstitialAd> interstitial;
  std::unique_ptr<engine::mobile_ads::InterstitialAd> previousInterstitial;
  engine::mobile_ads::RewardedVideoAd* rewardBasedVideo = nullptr;  // the SDK's, set once it started
  engine::mobile_ads::AdRequest adRequest;
  const std::vector<std::string> TEST_DEVICES;
  bool interstitialShowing = false;
  bool rewardedShowing = false;
  // Cleared when the handler goes away, so a late SDK callback does nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
