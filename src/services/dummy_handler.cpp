// The fake ad network's handler.
#include "services/dummy_handler.h"

#include "services/ads_dummy_controller.h"
#include "services/ads_manager.h"

// Simulates an ad network by passing show and hide calls to an on-screen controller, while
// requests succeed at once by setting a flag. The controller is supplied separately and tested for
// null before use, so without one banners do nothing and full-screen ads report not loaded.
// Results reach callers through the callbacks handed to the controller, and the manager's static
// events announce loading and display.
void DummyHandler::SetDummyController(AdsDummyController* controller) { dummyController = controller; }

void DummyHandler::Init(AdsData* settings) {
  adsSettings = settings;
  // Set before the event, so a listener that checks IsInitialized already sees true.
  isInitialized = true;
  AdsManager::OnAdsModuleInitializedEvent().Invoke(AdvertisingModules::Dummy);
}

void DummyHandler::ShowBanner() {
  if (AdsDummyController* controller = dummyController.get()) controller->ShowBanner();
}

void DummyHandler::HideBanner() {
  if (AdsDummyController* controller = dummyController.get()) controller->HideBanner();
}

void DummyHandler::DestroyBanner() {
  // Only hides the banner; the controller stays, so a later ShowBanner can still reach it.
  if (AdsDummyController* controller = dummyController.get()) controller->HideBanner();
}

void DummyHandler::RequestInterstitial() {
  isInterstitialLoaded = true;
  // Raised inside the request, so listeners run before RequestInterstitial returns.
  AdsManager::OnInterstitialLoadedEvent().Invoke();
}

void DummyHandler::RequestRewardedVideo() {
  isRewardVideoLoaded = true;
  AdsManager::OnRewardedAdLoadedEvent().Invoke();
}

// Shared by the loaded checks and both show methods: one full-screen ad at a time, of either
// format.
bool DummyHandler::Ready() const {
  const AdsDummyController* controller = dummyController.get();
  return controller != nullptr && !controller->IsShowingFullScreen();
}

// Showing does not clear the flag: after one request this turns false while an ad is on screen and
// true again once it closes.
bool DummyHandler::IsInterstitialLoaded() { return isInterstitialLoaded && Ready(); }
bool DummyHandler::IsRewardedVideoLoaded() { return isRewardVideoLoaded && Ready(); }

void DummyHandler::ShowInterstitial(InterstitialCallback callback) {
  if (!Ready()) {
    // Refusal answers before returning. The loaded flag is not consulted here, only Ready.
    if (callback) callback(false);
    return;
  }
  dummyController->ShowInterstitial(std::move(callback));
  AdsManager::OnInterstitialDisplayedEvent().Invoke();
}

void DummyHandler::ShowRewardedVideo(RewardedVideoCallback callback) {
  if (!Ready()) {
    if (callback) callback(false);
    return;
  }
  // The callback is moved to the controller, which then holds the only copy this method had; the
  // displayed event follows that call.
  dummyController->ShowRewardedVideo(std::move(callback));
  AdsManager::OnRewardedAdDisplayedEvent().Invoke();
}

bool DummyHandler::IsBannerShown() const {
  const AdsDummyController* controller = dummyController.get();
  return controller != nullptr && controller->IsBannerShown();
}

engine::Rect DummyHandler::BannerScreenRect() const {
  const AdsDummyController* controller = dummyController.get();
  // Without a controller the rectangle is empty, matching IsBannerShown's false.
  return controller != nullptr ? controller->BannerScreenRect() : engine::Rect{};
}

bool DummyHandler::IsInterstitialShowing() const {
  const AdsDummyController* controller = dummyController.get();
  return controller != nullptr && controller->IsInterstitialShown();
}

bool DummyHandler::IsRewardedVideoShowing() const {
  const AdsDummyController* controller = dummyController.get();
  return controller != nullptr && controller->IsRewardedVideoShown();
}
