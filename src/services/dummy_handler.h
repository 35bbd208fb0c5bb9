// DummyHandler: the fake ad network. It serves every format at once through the
// placeholder screens of AdsDummyController, so the game can be played and tested
// without a network. After the first request both full-screen formats stay ready.
#pragma once

#include "platform/object.h"
#include "services/advertising_handler.h"

class AdsDummyController;

class DummyHandler final : public AdvertisingHandler {
 public:
  explicit DummyHandler(AdvertisingModules moduleType) : AdvertisingHandler(moduleType) {}

  // The fake canvas's controller, handed over by the manager; without one the network
  // has no screens and serves nothing.
  void SetDummyController(AdsDummyController* controller);
  AdsDummyController* DummyController() const { return dummyController.get(); }

  void Init(AdsData* adsSettings) override;
  bool IsGDPRRequired() override { return false; }
  void SetGDPR(bool) override {}
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void RequestInterstitial() override;
  void ShowInterstitial(InterstitialCallback callback) override;
  // Loaded once requested, while the screens exist and none of them covers the game.
  bool IsInterstitialLoaded() override;
  void RequestRewardedVideo() override;
  void ShowRewardedVideo(RewardedVideoCallback callback) override;
  bool IsRewardedVideoLoaded() override;
  std::string GetBannerID() override { return "dummyBanner"; }
  std::string GetInterstitialID() override { return "dummyInterstitial"; }
  std::string GetRewardedVideoID() override { return "dummyRewardedVideo"; }

  bool IsBannerShown() const override;
  engine::Rect BannerScreenRect() const override;
  bool IsInterstitialShowing() const override;
  bool IsRewardedVideoShowing() const override;

 private:
  bool Ready() const;

  engine::Ref<AdsDummyController> dummyController;
  bool isInterstitialLoaded = false;
  bool isRewardVideoLoaded = false;
};
