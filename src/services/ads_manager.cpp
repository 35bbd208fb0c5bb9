// The advertising manager: gates, callbacks, consent wait and the remove-ads purchase.
#include "services/ads_manager.h"

#include <algorithm>

#include "framework/settings/game_settings_prefs.h"
#include "framework/widgets/time_utils.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/templates.h"
#include "services/ad_mob_handler.h"
#include "services/ads_dummy_controller.h"
#include "services/ads_manager_init_module.h"
#include "services/dummy_handler.h"
#include "services/gdpr_controller.h"
#include "services/iap_manager.h"
#include "services/log_format.h"

AdsManager* AdsManager::instance = nullptr;
AdsManager::ReadyConditions AdsManager::ExtraInterstitialReadyConditions;
AdsManager::ReadyConditions AdsManager::ExtraBannerReadyConditions;
engine::Event<AdvertisingModules> AdsManager::OnAdsModuleInitializedEvent;
engine::Event<> AdsManager::OnBannerAdLoadedEvent;
engine::Event<> AdsManager::OnBannerAdLoadFailedEvent;
engine::Event<> AdsManager::OnBannerAdClickedEvent;
engine::Event<> AdsManager::OnInterstitialLoadedEvent;
engine::Event<> AdsManager::OnInterstitialLoadFailedEvent;
engine::Event<> AdsManager::OnInterstitialDisplayedEvent;
engine::Event<> AdsManager::OnInterstitialHiddenEvent;
engine::Event<> AdsManager::OnInterstitialClickedEvent;
engine::Event<> AdsManager::OnRewardedAdLoadedEvent;
engine::Event<> AdsManager::OnRewardedAdLoadFailedEvent;
engine::Event<> AdsManager::OnRewardedAdDisplayedEvent;
engine::Event<> AdsManager::OnRewardedAdHiddenEvent;
engine::Event<> AdsManager::OnRewardedAdClickedEvent;
engine::Event<> AdsManager::OnRewardedAdReceivedRewardEvent;

namespace {

// The manager's state for the running App: a relaunch starts uninitialised, with the
// first interstitial's delay still to come and no callbacks recorded.
struct AdsState final : engine::AppModule {
  bool isInititalized = false;
  bool waitingForConsent = false;
  double lastInterstitialTime = 0.0;
  std::vector<std::pair<AdvertisingModules, AdvertisingHandler*>> advertisingLink;  // into the manager's handlers
  AdsManager::CallbackRecord callbacks;
};

AdsState& State() { return *engine::App::current()->GetOrAddModule<AdsState>(); }

double Now() { return Korvane::TimeUtils::GetCurrentUnixTimestamp(); }

bool SystemLogs() { return AdsManager::Settings() != nullptr && AdsManager::Settings()->systemLogs; }


}  // namespace

// --- readiness conditions --------------------------------------------------------------

engine::EventToken AdsManager::ReadyConditions::Add(IsAdsReadyCallback condition) {
  entries.emplace_back(++lastToken, std::move(condition));
  return lastToken;
}

engine::EventToken AdsManager::ReadyConditions::AddFirst(IsAdsReadyCallback condition) {
  entries.emplace(entries.begin(), ++lastToken, std::move(condition));
  return lastToken;
}

void AdsManager::ReadyConditions::Remove(engine::EventToken token) {
  std::erase_if(entries, [token](const auto& entry) { return entry.first == token; });
}

bool AdsManager::ReadyConditions::Check() const {
  // A condition may add or remove conditions; it works on the list as it was.
  const auto snapshot = entries;
  for (const auto& [token, condition] : snapshot)
    if (condition && !condition()) return false;
  return true;
}

// --- start-up --------------------------------------------------------------------------

AdsManager::AdsManager() {
  advertisingModules.push_back(std::make_unique<DummyHandler>(AdvertisingModules::Dummy));
  advertisingModules.push_back(std::make_unique<AdMobHandler>(AdvertisingModules::AdMob));
}

AdsManager::~AdsManager() {
  if (instance == this) Shutdown();
}

bool AdsManager::Init(AdsManagerInitModule* module) {
  if (instance != nullptr) {
    engine::Log::Warning("[AdsManager]: Module already exists!");
    return false;
  }
  instance = this;
  settings = module->settings;
  dummyCanvasPrefab = module->dummyCanvasPrefab;
  if (settings == nullptr) {
    engine::Log::Error("[AdsManager]: Settings don't exist!");
    return true;
  }

  InitDummy();
  State().lastInterstitialTime = Now() + settings->adsFrequency.insterstitialFirstDelay;

  for (engine::Event<>* gate : {&OnInterstitialDisplayedEvent, &OnInterstitialHiddenEvent, &OnRewardedAdHiddenEvent,
                                &OnRewardedAdReceivedRewardEvent})
    gate->Add([] { ResetInterstitialDelayTime(); });
  ExtraInterstitialReadyConditions.AddFirst([] { return CheckInterstitialTime(); });
  purchaseToken = IAPManager::OnPurchaseComplete().Add([this](ProductKeyType key) { OnPurchaseComplete(key); });

  if (settings->gdprContainer.enableGDPR && !GDPRController::IsGDPRStateExist()) {
    State().waitingForConsent = true;
    return true;
  }
  const bool state = settings->gdprContainer.enableGDPR && GDPRController::GetGDPRState();
  InitModules(state);
  return true;
}

void AdsManager::InitDummy() {
  if (!settings->IsDummyEnabled()) return;
  AdsDummyController* controller = nullptr;
  if (!dummyCanvasPrefab.empty() && engine::Templates::Has(dummyCanvasPrefab)) {
    engine::GameObject* canvas =
        engine::Instantiate(dummyCanvasPrefab, engine::Vector3{0.0f}, engine::kQuaternionIdentity, nullptr);
    if (canvas != nullptr) {
      canvas->transform()->SetLocalScale(engine::vec3::one);
      // The fake screens serve the whole run, whatever scene is shown.
      engine::SceneManager::DontDestroyOnLoad(canvas);
      controller = canvas->GetComponentInChildren<AdsDummyController>(true);
    }
  }
  if (controller == nullptr) {
    engine::Log::Error("[AdsManager]: Dummy controller can't be null!");
    return;
  }
  controller->Init(settings);
  for (auto& handler : advertisingModules) {
    if (handler->ModuleType() == AdvertisingModules::Dummy) {
      static_cast<DummyHandler*>(handler.get())->SetDummyController(controller);
      break;
    }
  }
}

void AdsManager::InitModules(bool state) {
  if (settings->systemLogs) engine::Log::Info("[AdsManager]: Init modules");
  State().advertisingLink.clear();
  for (auto& handler : advertisingModules) {
    handler->Init(settings);
    handler->SetGDPR(state);
    State().advertisingLink.emplace_back(handler->ModuleType(), handler.get());
  }
  State().waitingForConsent = false;
  State().isInititalized = true;
}

void AdsManager::SetGDPR(bool state) {
  if (instance == nullptr || instance->settings == nullptr) return;
  if (!State().isInititalized) {
    instance->InitModules(state);
    return;
  }
  for (auto& handler : instance->advertisingModules) handler->SetGDPR(state);
}

void AdsManager::OnPurchaseComplete(ProductKeyType productKeyType) {
  if (productKeyType != ProductKeyType::NoAds) return;
  engine::Log::Info("[IAP Manager]: Banners and interstitials are disabled!");
  Korvane::GameSettingsPrefs::Set("no_ads", true);
  DestroyBanner();
}

bool AdsManager::IsInititalized() { return State().isInititalized; }
double AdsManager::LastInterstitialTime() { return State().lastInterstitialTime; }
bool AdsManager::IsWaitingForConsent() {
  return instance != nullptr && !State().isInititalized && State().waitingForConsent;
}
const AdsManager::CallbackRecord& AdsManager::Callbacks() { return State().callbacks; }

void AdsManager::Shutdown() {
  // The purchase events may already be gone with an ending App: nothing is created here.
  PurchaseEvents* purchases = engine::App::Module<PurchaseEvents>();
  if (instance != nullptr && purchases != nullptr) purchases->complete.Remove(instance->purchaseToken);
  instance = nullptr;
  // The handlers the links point into go with the manager; the rest of the state ends
  // with the App (which may be ending: nothing is created here).
  if (AdsState* state = engine::App::Module<AdsState>()) {
    state->isInititalized = false;
    state->waitingForConsent = false;
    state->lastInterstitialTime = 0.0;
    state->advertisingLink.clear();
    state->callbacks = {};
  }
  ExtraInterstitialReadyConditions.Clear();
  ExtraBannerReadyConditions.Clear();
  OnAdsModuleInitializedEvent.Clear();
  for (engine::Event<>* event :
       {&OnBannerAdLoadedEvent, &OnBannerAdLoadFailedEvent, &OnBannerAdClickedEvent, &OnInterstitialLoadedEvent,
        &OnInterstitialLoadFailedEvent, &OnInterstitialDisplayedEvent, &OnInterstitialHiddenEvent,
        &OnInterstitialClickedEvent, &OnRewardedAdLoadedEvent, &OnRewardedAdLoadFailedEvent,
        &OnRewardedAdDisplayedEvent, &OnRewardedAdHiddenEvent, &OnRewardedAdClickedEvent,
        &OnRewardedAdReceivedRewardEvent})
    event->Clear();
}

// --- modules ---------------------------------------------------------------------------

bool AdsManager::IsModuleActive(AdvertisingModules module) { return ActiveHandler(module) != nullptr; }

AdvertisingHandler* AdsManager::ActiveHandler(AdvertisingModules module) {
  if (module == AdvertisingModules::Disable || !State().isInititalized) return nullptr;
  return GetHandler(module);
}

AdvertisingHandler* AdsManager::GetHandler(AdvertisingModules module) {
  for (const auto& [type, handler] : State().advertisingLink)
    if (type == module) return handler;
  return nullptr;
}

namespace {

AdvertisingModules Configured(AdvertisingModules AdsData::*format) {
  const AdsData* settings = AdsManager::Settings();
  return settings != nullptr ? settings->*format : AdvertisingModules::Disable;
}

}  // namespace

// --- callers' callbacks ----------------------------------------------------------------

// The caller's callback, recorded for the driver and guarded so that it runs at most
// once whatever a network reports.
AdsManager::InterstitialCallback AdsManager::RecordedInterstitial(InterstitialCallback callback) {
  auto called = std::make_shared<bool>(false);
  return [callback = std::move(callback), called](bool isDisplayed) {
    if (*called) {
      engine::Log::Error("[AdsManager]: an interstitial callback was reported twice; the second report is ignored");
      return;
    }
    *called = true;
    ++State().callbacks.interstitialCalls;
    State().callbacks.lastInterstitial = isDisplayed;
    if (callback) callback(isDisplayed);
  };
}

AdsManager::RewardedVideoCallback AdsManager::RecordedRewarded(RewardedVideoCallback callback) {
  auto called = std::make_shared<bool>(false);
  return [callback = std::move(callback), called](bool hasReward) {
    if (*called) {
      engine::Log::Error("[AdsManager]: a rewarded video callback was reported twice; the second report is ignored");
      return;
    }
    *called = true;
    ++State().callbacks.rewardedCalls;
    State().callbacks.lastRewarded = hasReward;
    if (callback) callback(hasReward);
  };
}

// --- interstitials ---------------------------------------------------------------------

bool AdsManager::IsInterstitialLoaded() { return IsInterstitialLoaded(Configured(&AdsData::interstitialType)); }

bool AdsManager::IsInterstitialLoaded(AdvertisingModules module) {
  AdvertisingHandler* handler = ActiveHandler(module);
  return handler != nullptr && handler->IsInterstitialLoaded();
}

void AdsManager::RequestInterstitial() { RequestInterstitial(Configured(&AdsData::interstitialType)); }

void AdsManager::RequestInterstitial(AdvertisingModules module) {
  AdvertisingHandler* handler = ActiveHandler(module);
  if (handler != nullptr && !handler->IsInterstitialLoaded()) handler->RequestInterstitial();
}

void AdsManager::ShowInterstitial(InterstitialCallback callback) {
  ShowInterstitial(Configured(&AdsData::interstitialType), std::move(callback));
}

void AdsManager::ShowInterstitial(AdvertisingModules module, InterstitialCallback callback) {
  InterstitialCallback recorded = RecordedInterstitial(std::move(callback));
  AdvertisingHandler* handler = ActiveHandler(module);
  if (handler == nullptr || !CheckExtraInterstitialCondition() || !handler->IsInterstitialLoaded()) {
    recorded(false);
    return;
  }
  handler->ShowInterstitial(std::move(recorded));
}

void AdsManager::ResetInterstitialDelayTime() {
  const AdsData* s = Settings();
  // Never earlier than it stands: a video closed inside the first delay must not bring
  // the first interstitial forward.
  double& last = State().lastInterstitialTime;
  if (s != nullptr) last = std::max(last, Now() + s->adsFrequency.interstitialShowingDelay);
}

bool AdsManager::CheckInterstitialTime() {
  const double now = Now();
  if (SystemLogs())
    engine::Log::Info("[AdsManager]: Interstitial Time: " + LogNumber(State().lastInterstitialTime) + "; Time: " + LogNumber(now));
  return State().lastInterstitialTime < now;
}

bool AdsManager::CheckExtraInterstitialCondition() {
  const bool state = ExtraInterstitialReadyConditions.Check();
  if (SystemLogs()) engine::Log::Info(std::string("[AdsManager]: Extra condition interstitial state: ") + LogBool(state));
  return state;
}

// --- rewarded videos -------------------------------------------------------------------

bool AdsManager::IsRewardBasedVideoLoaded() { return IsRewardBasedVideoLoaded(Configured(&AdsData::rewardedVideoType)); }

bool AdsManager::IsRewardBasedVideoLoaded(AdvertisingModules module) {
  AdvertisingHandler* handler = ActiveHandler(module);
  return handler != nullptr && handler->IsRewardedVideoLoaded();
}

void AdsManager::RequestRewardBasedVideo() { RequestRewardBasedVideo(Configured(&AdsData::rewardedVideoType)); }

void AdsManager::RequestRewardBasedVideo(AdvertisingModules module) {
  AdvertisingHandler* handler = ActiveHandler(module);
  if (handler != nullptr && !handler->IsRewardedVideoLoaded()) handler->RequestRewardedVideo();
}

bool AdsManager::ShowRewardBasedVideo(RewardedVideoCallback callback) {
  return ShowRewardBasedVideo(Configured(&AdsData::rewardedVideoType), std::move(callback));
}

bool AdsManager::ShowRewardBasedVideo(AdvertisingModules module, RewardedVideoCallback callback) {
  AdvertisingHandler* handler = ActiveHandler(module);
  if (handler == nullptr || !handler->IsRewardedVideoLoaded()) return false;
  handler->ShowRewardedVideo(RecordedRewarded(std::move(callback)));
  return true;
}

// --- banners ---------------------------------------------------------------------------

void AdsManager::ShowBanner() { ShowBanner(Configured(&AdsData::bannerType)); }

void AdsManager::ShowBanner(AdvertisingModules module) {
  AdvertisingHandler* handler = ActiveHandler(module);
  if (handler != nullptr && CheckExtraBannerCondition()) handler->ShowBanner();
}

void AdsManager::HideBanner() { HideBanner(Configured(&AdsData::bannerType)); }

void AdsManager::HideBanner(AdvertisingModules module) {
  if (AdvertisingHandler* handler = ActiveHandler(module)) handler->HideBanner();
}

void AdsManager::DestroyBanner() { DestroyBanner(Configured(&AdsData::bannerType)); }

void AdsManager::DestroyBanner(AdvertisingModules module) {
  if (AdvertisingHandler* handler = ActiveHandler(module)) handler->DestroyBanner();
}

engine::Rect AdsManager::BannerScreenRect() {
  const AdvertisingHandler* handler = ActiveHandler(Configured(&AdsData::bannerType));
  return handler != nullptr ? handler->BannerScreenRect() : engine::Rect{};
}

bool AdsManager::CheckExtraBannerCondition() {
  const bool state = ExtraBannerReadyConditions.Check();
  if (SystemLogs()) engine::Log::Info(std::string("[AdsManager]: Extra condition banner state: ") + LogBool(state));
  return state;
}
