// AdvertisingHandler: the base of an ad-network handler, one per network; the
// advertising manager (ads_manager.h) routes each format to the handler that the
// settings choose for it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/math.h"
#include "services/ads_data.h"

// Calls a stored callback once: it is taken out first, so the call may store a new one.
template <class Callback, class... Args>
void CallOnce(Callback& callback, Args... args) {
  Callback taken = std::move(callback);
  callback = nullptr;
  if (taken) taken(args...);
}

class AdvertisingHandler {
 public:
  using InterstitialCallback = std::function<void(bool isDisplayed)>;
  using RewardedVideoCallback = std::function<void(bool hasReward)>;

  explicit AdvertisingHandler(AdvertisingModules moduleType) : moduleType(moduleType) {}
  virtual ~AdvertisingHandler() = default;
  AdvertisingHandler(const AdvertisingHandler&) = delete;
  AdvertisingHandler& operator=(const AdvertisingHandler&) = delete;

  AdvertisingModules ModuleType() const { return moduleType; }
  bool IsInitialized() const { return isInitialized; }

  virtual void Init(AdsData* adsSettings) = 0;
  virtual bool IsGDPRRequired() = 0;
  virtual void SetGDPR(bool state) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ShowInterstitial(InterstitialCallback callback) = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual void ShowRewardedVideo(RewardedVideoCallback callback) = 0;
  virtual bool IsRewardedVideoLoaded() = 0;
  virtual std::string GetBannerID() = 0;
  virtual std::string GetInterstitialID() = 0;
  virtual std::string GetRewardedVideoID() = 0;

  // What the network has on screen now (the driver's state).
  virtual bool IsBannerShown() const = 0;
  // The banner's rectangle in screen pixels while it is on screen, else an empty one.
  virtual engine::Rect BannerScreenRect() const = 0;
  virtual bool IsInterstitialShowing() const = 0;
  virtual bool IsRewardedVideoShowing() const = 0;

 protected:
  AdvertisingModules moduleType;
  AdsData* adsSettings = nullptr;  // the manager's, lives as long as the App
  RewardedVideoCallback rewardedVideoCallback;
  InterstitialCallback interstitialCallback;
  bool isInitialized = false;
};
