// The simulated ad network behind the mobile ad SDK's calls.
#include "sdk/ad_sdk.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/app.h"
#include "platform/application.h"
#include "platform/detail/timer_queue.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "sdk/detail/ad_sdk_view.h"

namespace engine::mobile_ads {

namespace {

// The process-wide part: the network's settings, generator and request record.
struct Network {
  AdNetworkSettings settings;
  // Starts from 1, the default of AdNetworkSettings::seed, so draws made before Configure match
  // those after Reset.
  Pcg32 generator{1};
  std::vector<AdRequestRecord> requests;
  int initializeCount = 0;
};

// The function-local static is built on first use and lives as long as the process, while SdkState
// is held by the App.
Network& Net() {
  static Network network;
  return network;
}

// "publisher id/ten-digit unit number", the form the network's ad-unit ids take.
bool ValidAdUnitId(std::string_view id) {
  // The first slash splits the id, and exactly ten digits must follow it: "pub/1234567890" passes,
  // while "pub/123", "/1234567890" and an id with a second slash fail.
  const std::size_t slash = id.find('/');
  if (slash == std::string_view::npos || slash == 0) return false;
  const std::string_view unit = id.substr(slash + 1);
  return unit.size() == 10 && std::all_of(unit.begin(), unit.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ShownFormat returns these names and RewardCountdown compares against "rewarded", so a changed
// name must be changed there too.
const char* FormatName(AdObject::Kind kind) {
  switch (kind) {
    case AdObject::Kind::Banner: return "banner";
    case AdObject::Kind::Interstitial: return "interstitial";
    case AdObject::Kind::Rewarded: return "rewarded";
  }
  return "";
}

}  // namespace

// The App's SDK: initialisation, live ad objects, pending events and the ad on screen.
// Everything runs in the modules' input step of each frame.
class SdkState final : public AppModule {
 public:
  // Both are released in the body, while the other members still live, because the rewarded
  // video's destructor goes back through SdkIfAny to leave the object list.
  ~SdkState() override {
    view.reset();
    rewarded.reset();
  }

  engine::detail::TimerQueue timers;  // its clock: unscaled seconds this SDK has run
  bool initialized = false;
  bool pauseOnBackground = false;
  RequestConfiguration configuration;
  std::vector<std::function<void()>> nextUpdate;
  // Not owned: ad objects add themselves when constructed and remove themselves when destroyed.
  std::vector<AdObject*> objects;
  // Ids start at 1, so a shownId of 0 means that no full-screen ad is up.
  std::uint32_t nextId = 1;
  std::unique_ptr<RewardedVideoAd> rewarded;

  // The full-screen ad on screen.
  std::uint32_t shownId = 0;
  // Set when the ad is opened and again when its opening event is raised; viewing time counts from
  // the event.
  double shownAt = 0.0;
  bool opened = false;  // its opening event was raised
  bool rewardEarned = false;
  std::unique_ptr<detail::AdSdkView> view;

  double now() const { return timers.now(); }
  void After(double seconds, std::function<void()> action) { timers.After(seconds, std::move(action)); }

  // Returns null for 0 and for destroyed objects, which is how callers notice that an ad has gone.
  AdObject* Find(std::uint32_t id) const {
    for (AdObject* object : objects)
      if (object->id_ == id) return object;
    return nullptr;
  }

  void ProcessInput() override;
  void SyncView();
};

namespace {

// Creates the module on first use and needs a current App. Destructors and queries use SdkIfAny
// instead, which creates nothing and accepts that there is no App.
SdkState& Sdk() { return *App::current()->GetOrAddModule<SdkState>(); }
SdkState* SdkIfAny() { return App::current() != nullptr ? App::current()->GetModule<SdkState>() : nullptr; }

}  // namespace

// Privileged access of the network to the ad objects' state and events.
struct NetworkAccess {
  // The events are members of each concrete class, not of AdObject, hence the casts by kind. The
  // callable is compiled for all three types, so it may use only events they all have; OnAdStarted
  // and OnAdRewarded are therefore raised separately.
  template <class F>
  static void Raise(AdObject* object, F&& f) {
    switch (object->kind_) {
      case AdObject::Kind::Banner: f(*static_cast<BannerView*>(object)); break;
      case AdObject::Kind::Interstitial: f(*static_cast<InterstitialAd*>(object)); break;
      case AdObject::Kind::Rewarded: f(*static_cast<RewardedVideoAd*>(object)); break;
    }
  }

  static void Register(AdObject* object) {
    SdkState& sdk = Sdk();
    object->id_ = sdk.nextId++;
    sdk.objects.push_back(object);
  }

  // Runs in the base destructor, when the derived part holding the events is already gone, so
  // nothing here may raise an event.
  static void Unregister(AdObject* object) {
    TakeDown(object);
    if (SdkState* sdk = SdkIfAny()) std::erase(sdk->objects, object);
  }

  // Removes the object's ad from the screen, without events.
  static void TakeDown(AdObject* object) {
    SdkState* sdk = SdkIfAny();
    if (sdk == nullptr || sdk->shownId != object->id_) return;
    sdk->shownId = 0;
    sdk->SyncView();
  }

  static void Load(AdObject* object, const AdRequest& request) {
    SdkState& sdk = Sdk();
    Network& net = Net();
    AdRequestRecord record;
    record.serial = static_cast<int>(net.requests.size()) + 1;
    record.format = FormatName(object->kind_);
    record.adUnitId = object->adUnitId_;
    record.request = request;
    record.configuration = sdk.configuration;
    record.time = sdk.now();
    // The checks run in order, and the first failure is the one recorded. A load that fails here
    // never reaches the generator, so it does not shift later draws.
    if (!sdk.initialized) {
      record.failure = "Mobile Ads SDK is not initialized";
    } else if (!ValidAdUnitId(object->adUnitId_)) {
      record.failure = "Invalid ad unit id: " + object->adUnitId_;
    } else {
      const float rate = net.settings.fillRate;
      // At a rate of 1 or more, or of 0, no number is drawn. At 0.25, a draw of 0.1 fills the
      // request and a draw of 0.6 fails it with the configured message.
      record.filled = rate >= 1.0f || (rate > 0.0f && net.generator.Value() < rate);
      if (!record.filled) record.failure = net.settings.failureMessage;
    }
    // The outcome is settled and recorded now; the timer only delivers it, so a Configure during
    // the delay does not change it.
    net.requests.push_back(record);

    // An ad that was already loaded is given up here: IsLoaded stays false until the new load
    // succeeds.
    object->state_ = AdObject::State::Loading;
    // The timer keeps the id and not the pointer, because the object may be destroyed during the
    // delay.
    const std::uint32_t id = object->id_;
    const std::uint32_t serial = ++object->loadSerial_;
    sdk.After(net.settings.loadDelay, [id, serial, filled = record.filled, failure = record.failure] {
      SdkState& s = Sdk();
      AdObject* target = s.Find(id);
      // Drops results for objects that are gone, destroyed or loading anew. With two loads in
      // quick succession the serials are 1 and 2; the first timer finds 2 and stops, so only the
      // second load raises an event.
      if (target == nullptr || target->loadSerial_ != serial || target->state_ != AdObject::State::Loading) return;
      // Set before the event, so a handler sees the right IsLoaded and can show the ad at once.
      target->state_ = filled ? AdObject::State::Loaded : AdObject::State::Idle;
      Raise(target, [&](auto& ad) {
        if (filled) ad.OnAdLoaded.Invoke();
        else ad.OnAdFailedToLoad.Invoke(failure);
      });
      if (target->kind_ == AdObject::Kind::Banner) s.SyncView();
    });
  }

  static void Open(AdObject* object) {
    SdkState& sdk = Sdk();
    // Ignores an ad that is not loaded, and a second one while another is on screen.
    if (object->state_ != AdObject::State::Loaded || sdk.shownId != 0) return;
    object->state_ = AdObject::State::Showing;
    sdk.shownId = object->id_;
    sdk.shownAt = sdk.now();
    // No event is raised here; the next Step does that through RaiseOpened.
    sdk.opened = false;
    sdk.rewardEarned = false;
    sdk.SyncView();
  }

  // Raises the opening (and started) events of the ad on screen once.
  static void RaiseOpened(SdkState& sdk, AdObject* object) {
    if (sdk.opened) return;
    // Marked before the events, so a handler that calls ClickThrough does not raise them again.
    sdk.opened = true;
    sdk.shownAt = sdk.now();
    Raise(object, [](auto& ad) { ad.OnAdOpening.Invoke(); });
    if (object->kind_ == AdObject::Kind::Rewarded) static_cast<RewardedVideoAd*>(object)->OnAdStarted.Invoke();
  }

  static void EarnReward(SdkState& sdk, AdObject* object) {
    // Set before the event, so a handler already reads a countdown of 0.
    sdk.rewardEarned = true;
    static_cast<RewardedVideoAd*>(object)->OnAdRewarded.Invoke(Reward{"coins", 1.0});
    sdk.SyncView();
  }

  static void CloseShown(SdkState& sdk) {
    AdObject* object = sdk.Find(sdk.shownId);
    if (object == nullptr) return;
    // An ad closed before its first Step still gets its opening event, so OnAdClosed never comes
    // without one.
    RaiseOpened(sdk, object);
    // The screen is freed and the ad set idle before OnAdClosed, so its handler can load again or
    // show another ad.
    sdk.shownId = 0;
    object->state_ = AdObject::State::Idle;
    sdk.SyncView();
    Raise(object, [](auto& ad) { ad.OnAdClosed.Invoke(); });
    if (object->kind_ == AdObject::Kind::Rewarded) {
      auto* video = static_cast<RewardedVideoAd*>(object);
      // Runs after OnAdClosed, so a load started by that handler is superseded by this deferred
      // one. The ad is idle by now, so LoadAd does not defer it again.
      if (video->deferred_) {
        auto [request, unit] = std::move(*video->deferred_);
        video->deferred_.reset();
        video->LoadAd(request, unit);
      }
    }
  }

  // Advances the ad on screen by one frame: opening, reward, then closing. Handlers may close the
  // ad, so it is looked up again after each event before going on.
  static void Step(SdkState& sdk) {
    AdObject* object = sdk.Find(sdk.shownId);
    if (object == nullptr) return;
    RaiseOpened(sdk, object);
    if (sdk.Find(sdk.shownId) != object) return;  // a handler closed it
    const AdNetworkSettings& s = Net().settings;
    const double elapsed = sdk.now() - sdk.shownAt;
    const bool rewarded = object->kind_ == AdObject::Kind::Rewarded;
    // The player as viewer also earns the reward once the duration has passed; only CloseEarly
    // never does.
    if (rewarded && !sdk.rewardEarned && s.viewer != AdViewer::CloseEarly && elapsed >= s.videoDuration)
      EarnReward(sdk, object);
    if (sdk.Find(sdk.shownId) != object) return;
    // With the default times, WatchToEnd closes an interstitial after 1 second and a rewarded
    // video after 5, in the same step as its reward. CloseEarly closes either after 1 second. For
    // the player this stays false, and the ad waits for Close.
    const bool done = (s.viewer == AdViewer::WatchToEnd && (rewarded ? sdk.rewardEarned : elapsed >= s.viewTime)) ||
                      (s.viewer == AdViewer::CloseEarly && elapsed >= s.viewTime);
    // A rewarded video left open is redrawn on each step because its countdown changes.
    if (done) CloseShown(sdk);
    else if (rewarded) sdk.SyncView();
  }
};

void SdkState::ProcessInput() {
  // Actions queued before this frame, then the timers due; anything queued or set while
  // these run waits for a later frame.
  std::vector<std::function<void()>> actions;
  actions.swap(nextUpdate);
  for (auto& action : actions) action();
  timers.Advance(Time::unscaledDeltaTime());
  // Comes last, so an ad shown by an action or a load handler above gets its opening event in this
  // same pass.
  NetworkAccess::Step(*this);
}

void SdkState::SyncView() {
  const AdObject* shown = Find(shownId);
  const bool banner = SimulatedAdNetwork::BannerVisible();
  // The view is built only when there is something to show. Once built it is kept and also told
  // when nothing is left, so that the old picture goes.
  if (shown == nullptr && !banner && !view) return;
  if (!view) view = std::make_unique<detail::AdSdkView>();
  detail::AdSdkView::Shown full;
  if (shown != nullptr) {
    full.format = FormatName(shown->kind_);
    full.countdown = SimulatedAdNetwork::RewardCountdown();
    full.rewardEarned = rewardEarned;
  }
  view->Show(full, SimulatedAdNetwork::BannerScreenRect(), banner);
}

// --- requests --------------------------------------------------------------------------

std::string AdRequest::Extra(std::string_view key) const {
  // The first match wins. AddExtra appends without replacing, so a repeated key keeps answering
  // with its earliest value; a missing key and an empty value look alike.
  for (const auto& [k, v] : extras)
    if (k == key) return v;
  return {};
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
  request_.testDevices.push_back(std::move(deviceId));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
  request_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

Rect BannerFrame(const AdSize& size, AdPosition position, const Rect& safeArea, float dpi) {
  // A dpi of zero or less counts as 160, one pixel per dp. At 320 dpi a 320 x 50 banner becomes
  // 640 x 100 pixels.
  const float pixelsPerDp = (dpi > 0.0f ? dpi : 160.0f) / 160.0f;
  float width = static_cast<float>(size.width) * pixelsPerDp;
  float height = static_cast<float>(size.height) * pixelsPerDp;
  if (size.fullWidth) {
    // The height class is chosen in dp, not pixels: a safe area 1920 pixels high at 480 dpi is 640
    // dp, so the banner is 50 dp, or 150 pixels.
    const float heightDp = safeArea.height / pixelsPerDp;
    width = safeArea.width;
    height = (heightDp <= 400.0f ? 32.0f : heightDp <= 720.0f ? 50.0f : 90.0f) * pixelsPerDp;
  }
  const float x = safeArea.x + (safeArea.width - width) * 0.5f;
  // y grows upwards, so a top banner starts one banner height below the upper edge.
  const float y = position == AdPosition::Top ? safeArea.yMax() - height : safeArea.y;
  return {x, y, width, height};
}

// --- the SDK ---------------------------------------------------------------------------

void MobileAds::SetAppPauseOnBackground(bool pause) { Sdk().pauseOnBackground = pause; }
void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) { Sdk().configuration = configuration; }
const RequestConfiguration& MobileAds::GetRequestConfiguration() { return Sdk().configuration; }

void MobileAds::Initialize(std::function<void()> onComplete) {
  // Counts calls, not completions; each call also queues its own timer and callback.
  ++Net().initializeCount;
  Sdk().After(Net().settings.initDelay, [onComplete = std::move(onComplete)] {
    // Set before the callback, so loads made inside it are accepted.
    Sdk().initialized = true;
    if (onComplete) onComplete();
  });
}

bool MobileAds::IsInitialized() { return Sdk().initialized; }

void AdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
  // Empty actions are dropped here, because ProcessInput calls each entry without testing it.
  if (action) Sdk().nextUpdate.push_back(std::move(action));
}

// --- ad objects ------------------------------------------------------------------------

AdObject::AdObject(Kind kind, std::string adUnitId) : kind_(kind), adUnitId_(std::move(adUnitId)) {
  NetworkAccess::Register(this);
}

AdObject::~AdObject() { NetworkAccess::Unregister(this); }

void AdObject::Load(const AdRequest& request) {
  // Destroyed is final: a later load is neither recorded nor answered with an event.
  if (state_ == State::Destroyed) return;
  NetworkAccess::Load(this, request);
}

void AdObject::Open() { NetworkAccess::Open(this); }

InterstitialAd::InterstitialAd(std::string adUnitId) : AdObject(Kind::Interstitial, std::move(adUnitId)) {}
InterstitialAd::~InterstitialAd() = default;
void InterstitialAd::LoadAd(const AdRequest& request) {
  // A load asked for while the ad is on screen is dropped, unlike the rewarded video's, which is
  // deferred.
  if (state_ != State::Showing) Load(request);
}
void InterstitialAd::Show() { Open(); }

void InterstitialAd::Destroy() {
  if (state_ == State::Destroyed) return;
  // Leaving the Loading state also silences a load in flight, since its timer delivers only to an
  // ad still loading.
  state_ = State::Destroyed;
  NetworkAccess::TakeDown(this);
}

RewardedVideoAd::RewardedVideoAd() : AdObject(Kind::Rewarded, "") {}
RewardedVideoAd::~RewardedVideoAd() = default;

RewardedVideoAd& RewardedVideoAd::Instance() {
  SdkState& sdk = Sdk();
  // Uses new because the constructor is private and out of reach of std::make_unique. SdkState
  // owns the object, so a reference to it must not outlive the App's module.
  if (!sdk.rewarded) sdk.rewarded.reset(new RewardedVideoAd());
  return *sdk.rewarded;
}

void RewardedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  // The SDK keeps one video; a load asked for while it is on screen starts when it closes.
  if (state_ == State::Showing) {
    // Replaces any request deferred earlier, so only the latest one is loaded.
    deferred_.emplace(request, adUnitId);
    return;
  }
  adUnitId_ = adUnitId;
  Load(request);
}

void RewardedVideoAd::Show() { Open(); }

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdObject(Kind::Banner, std::move(adUnitId)), size_(size), position_(position) {}
BannerView::~BannerView() {
  // The banner is still listed at this point; the Destroyed state makes IsVisible false, so the
  // sync takes it off the screen before the base destructor unregisters it.
  state_ = State::Destroyed;
  if (SdkState* sdk = SdkIfAny()) sdk->SyncView();
}
void BannerView::LoadAd(const AdRequest& request) { Load(request); }

void BannerView::Show() {
  if (state_ == State::Destroyed) return;
  // Only records the wish. A banner shown before it has loaded appears when its load timer syncs
  // the view.
  shown_ = true;
  Sdk().SyncView();
}

void BannerView::Hide() {
  shown_ = false;
  Sdk().SyncView();
}

void BannerView::Destroy() {
  if (state_ == State::Destroyed) return;
  state_ = State::Destroyed;
  shown_ = false;
  Sdk().SyncView();
}

// --- the network's controls ------------------------------------------------------------

void SimulatedAdNetwork::Configure(const AdNetworkSettings& given) {
  // An impossible value (a negative or endless delay, a chance outside 0..1) would stall
  // or break the network: it takes the field's default, and says so.
  AdNetworkSettings settings = given;
  const AdNetworkSettings defaults;
  constexpr float kLongest = 1e6f;  // seconds, about eleven days
  auto check = [](float& value, float fallback, const char* field, bool chance) {
    // Written as a test for the valid range so that NaN, which fails both comparisons, is replaced
    // too. A fillRate of 1.5 is logged and becomes 1.
    if (value >= 0.0f && value <= (chance ? 1.0f : kLongest)) return;
    Log::Error(std::string("[AdNetwork]: ") + field + " " + std::to_string(value) + " is not " +
               (chance ? "a chance from 0 to 1" : "a time from 0 to 1000000 seconds") + "; using " +
               std::to_string(fallback));
    value = fallback;
  };
  check(settings.initDelay, defaults.initDelay, "initDelay", false);
  check(settings.fillRate, defaults.fillRate, "fillRate", true);
  check(settings.loadDelay, defaults.loadDelay, "loadDelay", false);
  check(settings.viewTime, defaults.viewTime, "viewTime", false);
  check(settings.videoDuration, defaults.videoDuration, "videoDuration", false);
  Net().settings = settings;
  // Restarting the generator makes the same seed and the same loads give the same fills. The
  // request record is kept.
  Net().generator = Pcg32(settings.seed);
}

const AdNetworkSettings& SimulatedAdNetwork::Settings() { return Net().settings; }

void SimulatedAdNetwork::Reset() {
  // Clears the process-wide part only: the App's SDK stays initialised, and its ads keep their
  // states.
  Net() = Network{};
  Net().generator = Pcg32(Net().settings.seed);
}

const std::vector<AdRequestRecord>& SimulatedAdNetwork::Requests() { return Net().requests; }
void SimulatedAdNetwork::ClearRequests() { Net().requests.clear(); }
int SimulatedAdNetwork::InitializeCount() { return Net().initializeCount; }

std::string SimulatedAdNetwork::ShownFormat() {
  SdkState* sdk = SdkIfAny();
  const AdObject* shown = sdk != nullptr ? sdk->Find(sdk->shownId) : nullptr;
  return shown != nullptr ? FormatName(shown->kind_) : "";
}

float SimulatedAdNetwork::RewardCountdown() {
  SdkState* sdk = SdkIfAny();
  if (sdk == nullptr || sdk->rewardEarned || ShownFormat() != "rewarded") return 0.0f;
  // Until the opening event the full duration is reported. With a 5 second video opened 1.5
  // seconds ago, 3.5 are left.
  const double left = Net().settings.videoDuration - (sdk->opened ? sdk->now() - sdk->shownAt : 0.0);
  return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

bool SimulatedAdNetwork::Close() {
  SdkState* sdk = SdkIfAny();
  if (sdk == nullptr || sdk->Find(sdk->shownId) == nullptr) return false;
  // Raises the closing event inside this call, not in a later frame.
  NetworkAccess::CloseShown(*sdk);
  return true;
}

bool SimulatedAdNetwork::ClickThrough() {
  SdkState* sdk = SdkIfAny();
  AdObject* shown = sdk != nullptr ? sdk->Find(sdk->shownId) : nullptr;
  if (shown == nullptr) return false;
  // Makes sure that the opening event comes before the leaving one, even when the click precedes
  // the first Step.
  NetworkAccess::RaiseOpened(*sdk, shown);
  NetworkAccess::Raise(shown, [](auto& ad) { ad.OnAdLeavingApplication.Invoke(); });
  return true;
}

bool SimulatedAdNetwork::ClickBanner() {
  SdkState* sdk = SdkIfAny();
  if (sdk == nullptr) return false;
  for (AdObject* object : sdk->objects) {
    // Takes the first visible banner in order of creation, the same one whose place
    // BannerScreenRect reports.
    if (object->kind_ != AdObject::Kind::Banner || !static_cast<BannerView*>(object)->IsVisible()) continue;
    auto* banner = static_cast<BannerView*>(object);
    banner->OnAdOpening.Invoke();
    banner->OnAdLeavingApplication.Invoke();
    return true;
  }
  return false;
}

bool SimulatedAdNetwork::BannerVisible() {
  SdkState* sdk = SdkIfAny();
  if (sdk == nullptr) return false;
  for (const AdObject* object : sdk->objects)
    if (object->kind_ == AdObject::Kind::Banner && static_cast<const BannerView*>(object)->IsVisible()) return true;
  return false;
}

Rect SimulatedAdNetwork::BannerScreenRect() {
  SdkState* sdk = SdkIfAny();
  // An empty rectangle stands for no banner, so callers can tell by BannerVisible whether the
  // place means anything.
  if (sdk == nullptr) return {};
  for (const AdObject* object : sdk->objects) {
    if (object->kind_ != AdObject::Kind::Banner) continue;
    const auto* banner = static_cast<const BannerView*>(object);
    if (banner->IsVisible())
      return BannerFrame(banner->size(), banner->position(), Screen::safeArea(), Screen::dpi());
  }
  return {};
}

}  // namespace engine::mobile_ads
