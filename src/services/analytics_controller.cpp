// The analytics facade.
#include "services/analytics_controller.h"

#include "platform/app.h"
#include "platform/log.h"
#include "services/facebook_manager.h"

// Forwards level start and completion to FacebookManager after two checks: the release switch held
// by the running App, then the presence of a manager. The switch lives in an App module rather
// than in the controller, so events can be sent without a live controller, which supplies only the
// currency name.
AnalyticsController* AnalyticsController::instance = nullptr;

namespace {

// The running App's release switch: a new App reads off until its game controller hands
// its own over.
struct ReleaseSwitch final : engine::AppModule {
  std::function<bool()> isRelease;
};

}  // namespace

void AnalyticsController::Awake() { instance = this; }

void AnalyticsController::OnDestroy() {
  // If a newer controller has already taken over in Awake, destroying the older one leaves the
  // pointer alone.
  if (instance == this) instance = nullptr;
}

const std::string& AnalyticsController::Currency() {
  // Static, because the function returns a reference that must stay valid after the call.
  static const std::string fallback = "Coins";
  return instance != nullptr ? instance->currency : fallback;
}

void AnalyticsController::SetReleaseSwitch(std::function<bool()> isRelease) {
  // Without a current App the switch is dropped, and IsRelease keeps answering false.
  if (engine::App* app = engine::App::current()) app->GetOrAddModule<ReleaseSwitch>()->isRelease = std::move(isRelease);
}

bool AnalyticsController::IsRelease() {
  const ReleaseSwitch* state = engine::App::Module<ReleaseSwitch>();
  // An empty std::function throws when called, so it is tested first. The switch is asked again
  // for every event.
  return state != nullptr && state->isRelease && state->isRelease();
}

namespace {

// The social SDK's manager when there is one to report to.
FacebookManager* Reporter() {
  FacebookManager* manager = FacebookManager::Instance();
  if (manager == nullptr) engine::Log::Warning("[AnalyticsController]: FacebookManager doesn't exist; event not sent");
  return manager;
}

}  // namespace

void AnalyticsController::SendLevelStartEvent(int levelId) {
  // Tested before Reporter, so a run with the switch off logs no warning about a missing manager.
  if (!IsRelease()) return;
  if (FacebookManager* manager = Reporter()) manager->ReportStartLevel(levelId);
}

void AnalyticsController::SendLevelCompleteEvent(int levelId) {
  if (!IsRelease()) return;
  if (FacebookManager* manager = Reporter()) manager->ReportFinishLevel(levelId);
}

void AnalyticsController::SendLevelFailEvent(int) {}
void AnalyticsController::SendSourceEvent(float, const std::string&, const std::string&) {}
void AnalyticsController::SendSinkEvent(float, const std::string&, const std::string&) {}
