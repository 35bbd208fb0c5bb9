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

// Stands between the game and the ad networks' handlers. A call without a network takes the one
// configured for its format, and ActiveHandler then finds the handler, or null while advertising
// is off or not started. Init sets up the gates and either starts the handlers or waits for the
// consent answer, which arrives through SetGDPR. Interstitials pass a list of conditions led by a
// time gate; banners have a list of their own. Events, conditions and the callback record belong
// to the running App, so they outlast a single manager.
AdsManager* AdsManager::instance = nullptr;

namespace {

// The running App's part: the registration points, the events and what callers were
// told, whichever manager served them.
struct AdsState final : engine::AppModule {
  AdsManager::ReadyConditions extraInterstitialReadyConditions;
  AdsManager::ReadyConditions extraBannerReadyConditions;
  engine::Event<AdvertisingModules> onAdsModuleInitialized;
  engine::Event<> onBannerAdLoaded;
  engine::Event<> onBannerAdLoadFailed;
  engine::Event<> onBannerAdClicked;
  engine::Event<> onInterstitialLoaded;
  engine::Event<> onInterstitialLoadFailed;
  engine::Event<> onInterstitialDisplayed;
  engine::Event<> onInterstitialHidden;
  engine::Event<> onInterstitialClicked;
  engine::Event<> onRewardedAdLoaded;
  engine::Event<> onRewardedAdLoadFailed;
  engine::Event<> onRewardedAdDisplayed;
  engine::Event<> onRewardedAdHidden;
  engine::Event<> onRewardedAdClicked;
  engine::Event<> onRewardedAdReceivedReward;
  AdsManager::CallbackRecord callbacks;
};

// Creates the module when it is absent, which is why the destructor looks it up in another way.
AdsState& State() { return *engine::App::current()->GetOrAddModule<AdsState>(); }

// The showings after which the interstitial gate moves on (ResetInterstitialDelayTime).
constexpr engine::Event<> AdsState::*kGateEvents[] = {&AdsState::onInterstitialDisplayed,
                                                      &AdsState::onInterstitialHidden, &AdsState::onRewardedAdHidden,
                                                      &AdsState::onRewardedAdReceivedReward};

// Unix time is in seconds, so the asset's delays can be added to it directly.
double Now() { return Korvane::TimeUtils::GetCurrentUnixTimestamp(); }

bool SystemLogs() { return AdsManager::Settings() != nullptr && AdsManager::Settings()->systemLogs; }


}  // namespace

// --- the App's registration points and events -----------------------------------------

AdsManager::ReadyConditions& AdsManager::ExtraInterstitialReadyConditions() {
  return State().extraInterstitialReadyConditions;
}
AdsManager::ReadyConditions& AdsManager::ExtraBannerReadyConditions() { return State().extraBannerReadyConditions; }
engine::Event<AdvertisingModules>& AdsManager::OnAdsModuleInitializedEvent() { return State().onAdsModuleInitialized; }
engine::Event<>& AdsManager::OnBannerAdLoadedEvent() { return State().onBannerAdLoaded; }
engine::Event<>& AdsManager::OnBannerAdLoadFailedEvent() { return State().onBannerAdLoadFailed; }
engine::Event<>& AdsManager::OnBannerAdClickedEvent() { return State().onBannerAdClicked; }
engine::Event<>& AdsManager::OnInterstitialLoadedEvent() { return State().onInterstitialLoaded; }
engine::Event<>& AdsManager::OnInterstitialLoadFailedEvent() { return State().onInterstitialLoadFailed; }
engine::Event<>& AdsManager::OnInterstitialDisplayedEvent() { return State().onInterstitialDisplayed; }
engine::Event<>& AdsManager::OnInterstitialHiddenEvent() { return State().onInterstitialHidden; }
engine::Event<>& AdsManager::OnInterstitialClickedEvent() { return State().onInterstitialClicked; }
engine::Event<>& AdsManager::OnRewardedAdLoadedEvent() { return State().onRewardedAdLoaded; }
engine::Event<>& AdsManager::OnRewardedAdLoadFailedEvent() { return State().onRewardedAdLoadFailed; }
engine::Event<>& AdsManager::OnRewardedAdDisplayedEvent() { return State().onRewardedAdDisplayed; }
engine::Event<>& AdsManager::OnRewardedAdHiddenEvent() { return State().onRewardedAdHidden; }
engine::Event<>& AdsManager::OnRewardedAdClickedEvent() { return State().onRewardedAdClicked; }
engine::Event<>& AdsManager::OnRewardedAdReceivedRewardEvent() { return State().onRewardedAdReceivedReward; }

// --- readiness conditions --------------------------------------------------------------

engine::EventToken AdsManager::ReadyConditions::Add(IsAdsReadyCallback condition) {
  // Tokens count up per list and say nothing about position: AddFirst gives a later number to an
  // earlier place.
  entries.emplace_back(++lastToken, std::move(condition));
  return lastToken;
}

engine::EventToken AdsManager::ReadyConditions::AddFirst(IsAdsReadyCallback condition) {
  // Placed in front of what is there now; a later AddFirst goes in front of this one.
  entries.emplace(entries.begin(), ++lastToken, std::move(condition));
  return lastToken;
}

void AdsManager::ReadyConditions::Remove(engine::EventToken token) {
  std::erase_if(entries, [token](const auto& entry) { return entry.first == token; });
}

bool AdsManager::ReadyConditions::Check() const {
  // A condition may add or remove conditions; it works on the list as it was.
  const auto snapshot = entries;
  // Stops at the first condition that says no, so later ones may not run. Empty functions are
  // skipped, and an empty list counts as ready. A condition removed during the pass is still
  // asked, because the copy holds it.
  for (const auto& [token, condition] : snapshot)
    if (condition && !condition()) return false;
  return true;
}

// --- start-up --------------------------------------------------------------------------

AdsManager::AdsManager() {
  // The manager owns the handlers for its whole life. InitDummy relies on the entry of type Dummy
  // being a DummyHandler.
  advertisingModules.push_back(std::make_unique<DummyHandler>(AdvertisingModules::Dummy));
  advertisingModules.push_back(std::make_unique<AdMobHandler>(AdvertisingModules::AdMob));
}

AdsManager::~AdsManager() {
  // A second manager, refused by Init, must not clear the pointer to the first or remove its
  // subscriptions.
  if (instance != this) return;
  instance = nullptr;
  // Take back what Init subscribed; with an ending App its modules may already be gone,
  // and nothing is created here.
  if (AdsState* state = engine::App::Module<AdsState>()) {
    // Token i belongs to event i of kGateEvents, the same pairing Init uses.
    for (std::size_t i = 0; i < gateTokens.size(); ++i) (state->*kGateEvents[i]).Remove(gateTokens[i]);
    state->extraInterstitialReadyConditions.Remove(timeConditionToken);
  }
  if (PurchaseEvents* purchases = engine::App::Module<PurchaseEvents>()) purchases->complete.Remove(purchaseToken);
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
    // The manager stays registered but never starts its handlers: Configured answers Disable, so
    // interstitials are refused and the other requests do nothing.
    engine::Log::Error("[AdsManager]: Settings don't exist!");
    return true;
  }

  // Comes before InitModules, so the dummy handler already has its controller when its own Init
  // runs.
  InitDummy();
  // The value is the moment the gate opens, not the last showing: a start at 1000 with a first
  // delay of 40 gives 1040.
  lastInterstitialTime = Now() + settings->adsFrequency.insterstitialFirstDelay;

  // An event added to kGateEvents needs a token slot as well, or the build stops here.
  static_assert(std::size(kGateEvents) == std::tuple_size_v<decltype(gateTokens)>);
  for (std::size_t i = 0; i < gateTokens.size(); ++i)
    gateTokens[i] = (State().*kGateEvents[i]).Add([] { ResetInterstitialDelayTime(); });
  // Put first, so the game's conditions already in the list are not asked while the time gate is
  // closed.
  timeConditionToken = ExtraInterstitialReadyConditions().AddFirst([] { return CheckInterstitialTime(); });
  // Captures this manager, so the destructor has to remove it.
  purchaseToken = IAPManager::OnPurchaseComplete().Add([this](ProductKeyType key) { OnPurchaseComplete(key); });

  // Consent is required and no answer is stored, so no handler is initialised yet. ActiveHandler
  // returns null until SetGDPR brings the answer and finishes the start.
  if (settings->gdprContainer.enableGDPR && !GDPRController::IsGDPRStateExist()) {
    waitingForConsent = true;
    return true;
  }
  // With enableGDPR off the stored answer is not read, and the handlers are given false.
  const bool state = settings->gdprContainer.enableGDPR && GDPRController::GetGDPRState();
  InitModules(state);
  return true;
}

void AdsManager::InitDummy() {
  if (!settings->IsDummyEnabled()) return;
  AdsDummyController* controller = nullptr;
  // An unregistered template leaves the controller null and ends in the error below.
  if (!dummyCanvasPrefab.empty() && engine::Templates::Has(dummyCanvasPrefab)) {
    engine::GameObject* canvas =
        engine::Instantiate(dummyCanvasPrefab, engine::Vector3{0.0f}, engine::kQuaternionIdentity, nullptr);
    if (canvas != nullptr) {
      canvas->transform()->SetLocalScale(engine::vec3::one);
      // The fake screens serve the whole run, whatever scene is shown.
      engine::SceneManager::DontDestroyOnLoad(canvas);
      // The true argument includes inactive objects in the search.
      controller = canvas->GetComponentInChildren<AdsDummyController>(true);
    }
  }
  if (controller == nullptr) {
    engine::Log::Error("[AdsManager]: Dummy controller can't be null!");
    return;
  }
  controller->Init(settings);
  // The controller goes to the first Dummy handler; the cast is sound because the constructor
  // pairs that type with DummyHandler.
  for (auto& handler : advertisingModules) {
    if (handler->ModuleType() == AdvertisingModules::Dummy) {
      static_cast<DummyHandler*>(handler.get())->SetDummyController(controller);
      break;
    }
  }
}

void AdsManager::InitModules(bool state) {
  if (settings->systemLogs) engine::Log::Info("[AdsManager]: Init modules");
  // Emptied first, so a repeated start does not list a handler twice.
  advertisingLink.clear();
  for (auto& handler : advertisingModules) {
    // Every handler is initialised, not just those a format is configured for, and each gets its
    // settings before the consent answer.
    handler->Init(settings);
    handler->SetGDPR(state);
    // Plain pointers to handlers that advertisingModules owns; that list must not drop one while
    // the link exists.
    advertisingLink.emplace_back(handler->ModuleType(), handler.get());
  }
  waitingForConsent = false;
  // Set last, because this flag is what lets ActiveHandler return handlers.
  isInititalized = true;
}

void AdsManager::SetGDPR(bool state) {
  if (instance == nullptr || instance->settings == nullptr) return;
  // The first answer starts the handlers and carries the consent with it; later answers are only
  // passed on to handlers already running.
  if (!instance->isInititalized) {
    instance->InitModules(state);
    return;
  }
  for (auto& handler : instance->advertisingModules) handler->SetGDPR(state);
}

void AdsManager::OnPurchaseComplete(ProductKeyType productKeyType) {
  // Other products do not concern advertising.
  if (productKeyType != ProductKeyType::NoAds) return;
  engine::Log::Info("[IAP Manager]: Banners and interstitials are disabled!");
  Korvane::GameSettingsPrefs::Set("no_ads", true);
  // Removes a banner already up. While consent is still awaited there is no active handler, and
  // the call does nothing.
  DestroyBanner();
}

bool AdsManager::IsInititalized() { return instance != nullptr && instance->isInititalized; }
double AdsManager::LastInterstitialTime() { return instance != nullptr ? instance->lastInterstitialTime : 0.0; }
bool AdsManager::IsWaitingForConsent() {
  return instance != nullptr && !instance->isInititalized && instance->waitingForConsent;
}
const AdsManager::CallbackRecord& AdsManager::Callbacks() { return State().callbacks; }

// --- modules ---------------------------------------------------------------------------

bool AdsManager::IsModuleActive(AdvertisingModules module) { return ActiveHandler(module) != nullptr; }

AdvertisingHandler* AdsManager::ActiveHandler(AdvertisingModules module) {
  // The common gate of the calls below: they need no check of their own for a missing manager or
  // an unfinished start.
  if (module == AdvertisingModules::Disable || !IsInititalized()) return nullptr;
  return GetHandler(module);
}

AdvertisingHandler* AdsManager::GetHandler(AdvertisingModules module) {
  if (instance == nullptr) return nullptr;
  // A type without a handler, such as SecondNetwork, falls through to null and is treated like a
  // network switched off.
  for (const auto& [type, handler] : instance->advertisingLink)
    if (type == module) return handler;
  return nullptr;
}

namespace {

// The pointer to member picks the format, so one function serves the banner, interstitial and
// rewarded video settings.
AdvertisingModules Configured(AdvertisingModules AdsData::*format) {
  const AdsData* settings = AdsManager::Settings();
  return settings != nullptr ? settings->*format : AdvertisingModules::Disable;
}

}  // namespace

// --- callers' callbacks ----------------------------------------------------------------

// The caller's callback, recorded for the driver and guarded so that it runs at most
// once whatever a network reports.
AdsManager::InterstitialCallback AdsManager::RecordedInterstitial(InterstitialCallback callback) {
  // The flag is shared because a std::function can be copied: a report through one copy also
  // blocks the others.
  auto called = std::make_shared<bool>(false);
  return [callback = std::move(callback), called](bool isDisplayed) {
    if (*called) {
      engine::Log::Error("[AdsManager]: an interstitial callback was reported twice; the second report is ignored");
      return;
    }
    *called = true;
    // The flag and the record are updated before the caller's function runs, so it sees its own
    // call counted, and a report made from inside it is ignored.
    ++State().callbacks.interstitialCalls;
    State().callbacks.lastInterstitial = isDisplayed;
    if (callback) callback(isDisplayed);
  };
}

AdsManager::RewardedVideoCallback AdsManager::RecordedRewarded(RewardedVideoCallback callback) {
  // Each request has its own flag, so one video's report does not block the next.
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
  // An interstitial already loaded is kept and not requested again.
  if (handler != nullptr && !handler->IsInterstitialLoaded()) handler->RequestInterstitial();
}

void AdsManager::ShowInterstitial(InterstitialCallback callback) {
  ShowInterstitial(Configured(&AdsData::interstitialType), std::move(callback));
}

void AdsManager::ShowInterstitial(AdvertisingModules module, InterstitialCallback callback) {
  // Wrapped before the checks, so a refusal is recorded too and the caller gets exactly one false.
  InterstitialCallback recorded = RecordedInterstitial(std::move(callback));
  AdvertisingHandler* handler = ActiveHandler(module);
  // The conditions are asked before the handler, so the time gate can refuse a showing even when
  // an advertisement is loaded. The refusal is reported at once, before this call returns.
  if (handler == nullptr || !CheckExtraInterstitialCondition() || !handler->IsInterstitialLoaded()) {
    recorded(false);
    return;
  }
  handler->ShowInterstitial(std::move(recorded));
}

void AdsManager::ResetInterstitialDelayTime() {
  const AdsData* s = Settings();
  if (s == nullptr) return;
  // Never earlier than it stands: a video closed inside the first delay must not bring
  // the first interstitial forward.
  double& last = instance->lastInterstitialTime;
  // With the gate at 1040 and a showing delay of 30, a video closed at 1005 gives 1035 and the
  // gate stays at 1040; one closed at 1020 moves it to 1050.
  last = std::max(last, Now() + s->adsFrequency.interstitialShowingDelay);
}

bool AdsManager::CheckInterstitialTime() {
  const double now = Now();
  if (SystemLogs())
    engine::Log::Info("[AdsManager]: Interstitial Time: " + LogNumber(LastInterstitialTime()) + "; Time: " + LogNumber(now));
  // Strictly later: with the gate at 1040, the time 1040 is still too early.
  return LastInterstitialTime() < now;
}

bool AdsManager::CheckExtraInterstitialCondition() {
  const bool state = ExtraInterstitialReadyConditions().Check();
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
  // Unlike an interstitial, a refused video does not run or record the callback; the false
  // returned is the only answer. The interstitial conditions are not asked, so a video can be
  // shown while that gate is closed.
  if (handler == nullptr || !handler->IsRewardedVideoLoaded()) return false;
  handler->ShowRewardedVideo(RecordedRewarded(std::move(callback)));
  // True means the request was handed to the handler; whether the reward was earned comes through
  // the callback.
  return true;
}

// --- banners ---------------------------------------------------------------------------

void AdsManager::ShowBanner() { ShowBanner(Configured(&AdsData::bannerType)); }

void AdsManager::ShowBanner(AdvertisingModules module) {
  AdvertisingHandler* handler = ActiveHandler(module);
  // A refused banner is dropped without a report, and nothing here tries again when the conditions
  // change.
  if (handler != nullptr && CheckExtraBannerCondition()) handler->ShowBanner();
}

void AdsManager::HideBanner() { HideBanner(Configured(&AdsData::bannerType)); }

void AdsManager::HideBanner(AdvertisingModules module) {
  // Hiding does not ask the conditions, so a banner can be taken down even when showing it would
  // now be refused.
  if (AdvertisingHandler* handler = ActiveHandler(module)) handler->HideBanner();
}

void AdsManager::DestroyBanner() { DestroyBanner(Configured(&AdsData::bannerType)); }

void AdsManager::DestroyBanner(AdvertisingModules module) {
  if (AdvertisingHandler* handler = ActiveHandler(module)) handler->DestroyBanner();
}

engine::Rect AdsManager::BannerScreenRect() {
  const AdvertisingHandler* handler = ActiveHandler(Configured(&AdsData::bannerType));
  // Empty when no banner network is active, so callers can use the result without checking first.
  return handler != nullptr ? handler->BannerScreenRect() : engine::Rect{};
}

bool AdsManager::CheckExtraBannerCondition() {
  // Init adds no time condition to this list; without conditions from elsewhere, a banner is
  // ready.
  const bool state = ExtraBannerReadyConditions().Check();
  if (SystemLogs()) engine::Log::Info(std::string("[AdsManager]: Extra condition banner state: ") + LogBool(state));
  return state;
}
