// The social SDK stand-in: start-up with a delay, events to the journal.
#include "sdk/social_sdk.h"

#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/time.h"

namespace engine::social {

namespace {

// Simulates a social SDK's start-up and event sending. Init arms a countdown that ProcessInput
// runs down each frame; when it ends, the stage becomes Ready or Failed, and the events logged so
// far are written to the journal or discarded. The settings are one object for the whole process,
// while the stage, callbacks and waiting events live in a module of the current App, so calls that
// go through Sdk() need a current App.
SocialSdkSettings& ProcessSettings() {
  static SocialSdkSettings settings;
  return settings;
}

// The App's SDK: start-up, the callbacks it was given and events waiting for the start.
class SdkState final : public AppModule {
 public:
  enum class Stage { NotStarted, Starting, Ready, Failed };
  Stage stage = Stage::NotStarted;
  double remaining = 0.0;  // seconds until the start answers
  SocialSdk::InitDelegate onInit;
  SocialSdk::HideUnityDelegate onHide;
  struct Waiting {
    std::string name;
    EventParameters parameters;
  };
  std::vector<Waiting> waiting;

  void ProcessInput() override {
    if (stage != Stage::Starting) return;
    remaining -= Time::unscaledDeltaTime();
    if (remaining > 0.0) return;
    stage = ProcessSettings().initFails ? Stage::Failed : Stage::Ready;
    if (stage == Stage::Ready)
      for (const Waiting& event : waiting) EventJournal::Append("social", event.name, event.parameters);
    waiting.clear();
    // Runs after a failed start too, so the callback must ask IsInitialized for the outcome. The
    // waiting events are already in the journal by now, so whatever the callback logs lands after
    // them.
    if (onInit) onInit();
  }
};

SdkState& Sdk() { return *App::current()->GetOrAddModule<SdkState>(); }

}  // namespace

bool SocialSdk::IsInitialized() { return Sdk().stage == SdkState::Stage::Ready; }

void SocialSdk::Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity) {
  SdkState& sdk = Sdk();
  if (sdk.stage != SdkState::Stage::NotStarted) return;
  sdk.stage = SdkState::Stage::Starting;
  // The delay is read once, here, but initFails is read when the countdown ends, so a Configure
  // call in between can still change the outcome.
  sdk.remaining = ProcessSettings().initDelay;
  sdk.onInit = std::move(onInitComplete);
  sdk.onHide = std::move(onHideUnity);
}

void SocialSdk::ActivateApp() { LogAppEvent("Activate App"); }

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const EventParameters& parameters) {
  EventParameters sent = parameters;
  if (valueToSum) sent.emplace_back("_valueToSum", static_cast<double>(*valueToSum));
  SdkState& sdk = Sdk();
  switch (sdk.stage) {
    case SdkState::Stage::Ready: EventJournal::Append("social", name, sent); break;
    case SdkState::Stage::NotStarted:
    case SdkState::Stage::Starting: sdk.waiting.push_back({name, std::move(sent)}); break;
    case SdkState::Stage::Failed: break;
  }
}

void SocialSdk::Configure(const SocialSdkSettings& settings) { ProcessSettings() = settings; }
const SocialSdkSettings& SocialSdk::Settings() { return ProcessSettings(); }

bool SocialSdk::SimulateCover(bool covered) {
  SdkState& sdk = Sdk();
  if (sdk.stage != SdkState::Stage::Ready || !sdk.onHide) return false;
  // The delegate takes "is the game shown", the opposite of covered: SimulateCover(true) calls
  // onHide(false).
  sdk.onHide(!covered);
  return true;
}

}  // namespace engine::social
