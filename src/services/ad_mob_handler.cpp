// The mobile ad network's handler over the ad SDK.
#include "services/ad_mob_handler.h"

#include "framework/tween/tween.h"
#include "platform/application.h"
#include "platform/log.h"
#include "services/ads_manager.h"
#include "services/gdpr_controller.h"
#include "services/log_format.h"

namespace ads = engine::mobile_ads;

// Drives three ad formats through one cycle: request, load event, show, close event, next request.
// Init prepares the shared ad request and starts the SDK; its answer is moved to the main thread,
// where InitCompleteAction subscribes to the events and asks for the first ads. The banner and
// interstitial objects belong to the handler, while the rewarded video belongs to the SDK and can
// outlive it, so the callbacks bound to that video check the shared alive flag first. Two showing
// flags keep one full-screen ad from being reported as loaded while another is up.
AdMobHandler::AdMobHandler(AdvertisingModules moduleType)
    : AdvertisingHandler(moduleType), TEST_DEVICES{"3F2A9C41D07B5E68", "B81E4D2C9A06F713", "5C7D02E9F4A1B38D"} {}

// Writes through the shared pointer, so each callback that holds a copy sees false even after this
// member is gone.
AdMobHandler::~AdMobHandler() { *alive = false; }

void AdMobHandler::Log(const std::string& text) const {
  if (adsSettings != nullptr && adsSettings->systemLogs) engine::Log::Info("[AdsManager]: " + text);
}

ads::AdRequest AdMobHandler::CreateAdRequest() const {
  ads::AdRequest::Builder builder;
  if (adsSettings != nullptr && adsSettings->testMode) builder.AddTestDevice("*");
  builder.AddExtra("npa", GDPRController::GetGDPRState() ? "1" : "0");
  return builder.Build();
}

void AdMobHandler::ApplyRequestConfiguration() const {
  ads::RequestConfiguration configuration;
  configuration.tagForUnderAgeOfConsent = GDPRController::GetGDPRState() ? ads::TagForUnderAgeOfConsent::True
                                                                         : ads::TagForUnderAgeOfConsent::False;
  configuration.tagForChildDirectedTreatment = ads::TagForChildDirectedTreatment::Unspecified;
  // The device list is sent whatever testMode says; testMode only adds the "*" device to the
  // request itself.
  configuration.testDeviceIds = TEST_DEVICES;
  ads::MobileAds::SetRequestConfiguration(configuration);
}

void AdMobHandler::Init(AdsData* settings) {
  // Must come first: CreateAdRequest reads testMode and Log reads systemLogs from these settings,
  // and both treat a null pointer as off.
  adsSettings = settings;
  adRequest = CreateAdRequest();
  Log("AdMob is trying to initialize!");
  ads::MobileAds::SetAppPauseOnBackground(true);
  // Applied before the SDK starts, so the first loads, made in InitCompleteAction, already run
  // under the player's privacy choice.
  ApplyRequestConfiguration();
  // The closures own a copy of the alive pointer, so the flag can still be read if the handler is
  // destroyed before the SDK answers. It is tested inside the queued step rather than when the SDK
  // calls back, because the handler may go away between the two.
  ads::MobileAds::Initialize([this, alive = alive] {
    // The SDK may answer from its own thread: game state is touched on the main one.
    ads::AdsEventExecutor::ExecuteInUpdate([this, alive] {
      if (*alive) InitCompleteAction();
    });
  });
}

void AdMobHandler::InitCompleteAction() {
  rewardBasedVideo = &ads::RewardedVideoAd::Instance();
  // Subscribing comes before the first load, so that load's events are heard.
  SubscribeRewardedVideo();
  // Must be set before the requests below: RequestRewardedVideo and RequestInterstitial do nothing
  // while it is false.
  isInitialized = true;
  RequestRewardedVideo();
  RequestInterstitial();
  RequestBanner();
  AdsManager::OnAdsModuleInitializedEvent().Invoke(AdvertisingModules::AdMob);
  Log("AdMob is initialized!");
}

// The argument is ignored and the stored answer is read again, so the answer must be stored before
// this call. No ad is reloaded here; the new request is used from the next load on.
void AdMobHandler::SetGDPR(bool) {
  adRequest = CreateAdRequest();
  ApplyRequestConfiguration();
}

// --- banner ----------------------------------------------------------------------------

void AdMobHandler::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  const AdsData::AdMobContainer& container = adsSettings->adMobContainer;
  ads::AdSize size = ads::AdSize::Banner();
  switch (container.bannerType) {
    case AdsData::AdMobContainer::BannerType::Banner: size = ads::AdSize::Banner(); break;
    case AdsData::AdMobContainer::BannerType::MediumRectangle: size = ads::AdSize::MediumRectangle(); break;
    case AdsData::AdMobContainer::BannerType::IABBanner: size = ads::AdSize::IABBanner(); break;
    case AdsData::AdMobContainer::BannerType::Leaderboard: size = ads::AdSize::Leaderboard(); break;
    case AdsData::AdMobContainer::BannerType::SmartBanner: size = ads::AdSize::SmartBanner(); break;
  }
  // Any position other than Top gives Bottom.
  const ads::AdPosition position =
      container.bannerPosition == BannerPosition::Top ? ads::AdPosition::Top : ads::AdPosition::Bottom;
  bannerView = std::make_unique<ads::BannerView>(GetBannerID(), size, position);
  bannerView->OnAdLoaded.Add([this] { HandleAdLoaded(); });
  bannerView->OnAdFailedToLoad.Add([this](std::string message) { HandleAdFailedToLoad(message); });
  bannerView->OnAdOpening.Add([this] { HandleAdOpened(); });
  bannerView->OnAdClosed.Add([this] { HandleAdClosed(); });
  bannerView->OnAdLeavingApplication.Add([this] { HandleAdLeftApplication(); });
  bannerView->LoadAd(adRequest);
}

engine::Rect AdMobHandler::BannerScreenRect() const {
  // The check also guards the dereference below, since IsBannerShown is false when there is no
  // view.
  if (!IsBannerShown()) return {};
  return ads::BannerFrame(bannerView->size(), bannerView->position(), engine::Screen::safeArea(), engine::Screen::dpi());
}

void AdMobHandler::ShowBanner() {
  if (isInitialized && bannerView) bannerView->Show();
}

void AdMobHandler::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// ShowBanner does nothing after this, because a view is only created by InitCompleteAction.
void AdMobHandler::DestroyBanner() {
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

// --- interstitial ----------------------------------------------------------------------

void AdMobHandler::RequestInterstitial() {
  if (!isInitialized || interstitialShowing) return;
  // The previous one may be raising the event that asked for this one (its close), so
  // it is destroyed now and freed at the next request.
  if (interstitial) interstitial->Destroy();
  // Two slots keep the ad that may still be raising an event alive for one more request. With ads
  // A, B and C requested in turn, the request for B moves A here, and the request for C frees A
  // and moves B here.
  previousInterstitial = std::move(interstitial);
  interstitial = std::make_unique<ads::InterstitialAd>(GetInterstitialID());
  interstitial->OnAdLoaded.Add([this] { HandleInterstitialLoaded(); });
  interstitial->OnAdFailedToLoad.Add([this](std::string message) { HandleInterstitialFailedToLoad(message); });
  interstitial->OnAdOpening.Add([this] { HandleInterstitialOpened(); });
  interstitial->OnAdClosed.Add([this] { HandleInterstitialClosed(); });
  interstitial->OnAdLeavingApplication.Add([this] { HandleInterstitialLeftApplication(); });
  interstitial->LoadAd(adRequest);
}

bool AdMobHandler::IsInterstitialLoaded() {
  return !interstitialShowing && !rewardedShowing && interstitial && interstitial->IsLoaded();
}

void AdMobHandler::ShowInterstitial(InterstitialCallback callback) {
  // With no interstitial to show, the caller gets false at once; otherwise the answer is true and
  // comes when the ad closes.
  if (!isInitialized || !interstitial) {
    if (callback) callback(false);
    return;
  }
  interstitialCallback = std::move(callback);
  // Set before Show, so an event raised during that call already finds the screen taken.
  // HandleInterstitialClosed clears it.
  interstitialShowing = true;
  interstitial->Show();
}

// --- rewarded video --------------------------------------------------------------------

void AdMobHandler::SubscribeRewardedVideo() {
  // The SDK's video outlives this handler: every handler checks that it is still here.
  auto bind = [this](auto method) {
    // The generic parameters let one wrapper serve events with no argument, a message or a reward.
    // The flag is read from the closure's own copy, so nothing of the handler is touched once it
    // is gone.
    return [this, method, alive = alive](auto&&... args) {
      if (*alive) (this->*method)(args...);
    };
  };
  rewardBasedVideo->OnAdLoaded.Add(bind(&AdMobHandler::HandleRewardBasedVideoLoaded));
  rewardBasedVideo->OnAdFailedToLoad.Add(bind(&AdMobHandler::HandleRewardBasedVideoFailedToLoad));
  rewardBasedVideo->OnAdOpening.Add(bind(&AdMobHandler::HandleRewardBasedVideoOpened));
  rewardBasedVideo->OnAdStarted.Add(bind(&AdMobHandler::HandleRewardBasedVideoStarted));
  rewardBasedVideo->OnAdRewarded.Add(bind(&AdMobHandler::HandleRewardBasedVideoRewarded));
  rewardBasedVideo->OnAdClosed.Add(bind(&AdMobHandler::HandleRewardBasedVideoClosed));
  rewardBasedVideo->OnAdLeavingApplication.Add(bind(&AdMobHandler::HandleRewardBasedVideoLeftApplication));
}

void AdMobHandler::RequestRewardedVideo() {
  // The flag also guards the pointer, which InitCompleteAction sets before raising it.
  if (isInitialized) rewardBasedVideo->LoadAd(adRequest, GetRewardedVideoID());
}

bool AdMobHandler::IsRewardedVideoLoaded() {
  return !interstitialShowing && !rewardedShowing && rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded();
}

void AdMobHandler::ShowRewardedVideo(RewardedVideoCallback callback) {
  if (!isInitialized) return;
  rewardedVideoCallback = std::move(callback);
  rewardedShowing = true;
  rewardBasedVideo->Show();
}

// --- identifiers -----------------------------------------------------------------------

std::string AdMobHandler::GetBannerID() { return adsSettings != nullptr ? adsSettings->adMobContainer.androidBannerID : ""; }
std::string AdMobHandler::GetInterstitialID() {
  return adsSettings != nullptr ? adsSettings->adMobContainer.androidInterstitialID : "";
}
std::string AdMobHandler::GetRewardedVideoID() {
  return adsSettings != nullptr ? adsSettings->adMobContainer.androidRewardedVideoID : "";
}

void AdMobHandler::RetryLater(int& attempt, void (*request)()) {
  // Counted before use: starting from 1, the first failure waits 2 seconds and the second 3, until
  // a successful load puts the counter back to 1. The reference is used only during this call; the
  // delayed closure keeps just the alive flag and the function pointer.
  ++attempt;
  Korvane::Tween::DelayedCall(
      static_cast<float>(attempt),
      [alive = alive, request] {
        if (*alive) request();
      },
      true);
}

// --- SDK events ------------------------------------------------------------------------

void AdMobHandler::HandleAdLoaded() {
  Log("HandleAdLoaded event received");
  AdsManager::OnBannerAdLoadedEvent().Invoke();
}

void AdMobHandler::HandleAdFailedToLoad(const std::string& message) {
  Log("HandleFailedToReceiveAd event received with message: " + message);
  AdsManager::OnBannerAdLoadFailedEvent().Invoke();
}

void AdMobHandler::HandleAdOpened() {
  Log("HandleAdOpened event received");
  // For a banner, opening counts as the click. For the full-screen formats, opening counts as the
  // display and leaving the application as the click.
  AdsManager::OnBannerAdClickedEvent().Invoke();
}

void AdMobHandler::HandleAdClosed() { Log("HandleAdClosed event received"); }
void AdMobHandler::HandleAdLeftApplication() { Log("HandleAdLeftApplication event received"); }

void AdMobHandler::HandleInterstitialLoaded() {
  Log("HandleInterstitialLoaded event received");
  interstitialRetryAttempt = RETRY_ATTEMPT_DEFAULT_VALUE;
  AdsManager::OnInterstitialLoadedEvent().Invoke();
}

void AdMobHandler::HandleInterstitialFailedToLoad(const std::string& message) {
  Log("HandleInterstitialFailedToLoad event received with message: " + message);
  AdsManager::OnInterstitialLoadFailedEvent().Invoke();
  // The retry goes through the manager rather than straight to this handler's own
  // RequestInterstitial.
  RetryLater(interstitialRetryAttempt, AdsManager::RequestInterstitial);
}

void AdMobHandler::HandleInterstitialOpened() {
  Log("HandleInterstitialOpened event received");
  AdsManager::OnInterstitialDisplayedEvent().Invoke();
}

void AdMobHandler::HandleInterstitialClosed() {
  Log("HandleInterstitialClosed event received");
  // Cleared before anything else is told: the event's listeners and the callback may ask whether
  // an ad is showing, and RequestInterstitial ignores requests while the flag is set.
  interstitialShowing = false;
  AdsManager::OnInterstitialHiddenEvent().Invoke();
  // Forgotten once called, so the caller hears of this interstitial exactly once.
  CallOnce(interstitialCallback, true);
  AdsManager::ResetInterstitialDelayTime();
  AdsManager::RequestInterstitial();
}

void AdMobHandler::HandleInterstitialLeftApplication() {
  Log("HandleInterstitialLeftApplication event received");
  AdsManager::OnInterstitialClickedEvent().Invoke();
}

void AdMobHandler::HandleRewardBasedVideoLoaded() {
  Log("HandleRewardBasedVideoLoaded event received");
  rewardedRetryAttempt = RETRY_ATTEMPT_DEFAULT_VALUE;
  AdsManager::OnRewardedAdLoadedEvent().Invoke();
}

void AdMobHandler::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  // A caller still waiting for its reward is answered false when a load fails.
  CallOnce(rewardedVideoCallback, false);
  Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  RetryLater(rewardedRetryAttempt, AdsManager::RequestRewardBasedVideo);
  AdsManager::OnRewardedAdLoadFailedEvent().Invoke();
}

void AdMobHandler::HandleRewardBasedVideoOpened() {
  Log("HandleRewardBasedVideoOpened event received");
  AdsManager::OnRewardedAdDisplayedEvent().Invoke();
}

void AdMobHandler::HandleRewardBasedVideoStarted() { Log("HandleRewardBasedVideoStarted event received"); }

void AdMobHandler::HandleRewardBasedVideoRewarded(const ads::Reward& reward) {
  // Answers the caller before the video closes. CallOnce forgets the callback, so the false sent
  // by HandleRewardBasedVideoClosed then reaches nobody; a video closed without a reward still has
  // its callback and gets that false.
  CallOnce(rewardedVideoCallback, true);
  Log("HandleRewardBasedVideoRewarded event received for " + LogNumber(reward.amount) + " " + reward.type);
  AdsManager::OnRewardedAdReceivedRewardEvent().Invoke();
}

void AdMobHandler::HandleRewardBasedVideoClosed() {
  // Cleared first, so the callback and the event's listeners no longer see a video on screen.
  rewardedShowing = false;
  CallOnce(rewardedVideoCallback, false);
  Log("HandleRewardBasedVideoClosed event received");
  AdsManager::OnRewardedAdHiddenEvent().Invoke();
  // A closed rewarded video resets the interstitial delay too, just as a closed interstitial does.
  AdsManager::ResetInterstitialDelayTime();
  AdsManager::RequestRewardBasedVideo();
}

void AdMobHandler::HandleRewardBasedVideoLeftApplication() {
  Log("HandleRewardBasedVideoLeftApplication event received");
  AdsManager::OnRewardedAdClickedEvent().Invoke();
}
