// The analytics facade.
#include "services/analytics_controller.h"

#include "platform/log.h"
#include "services/facebook_manager.h"

AnalyticsController* AnalyticsController::instance = nullptr;

namespace {

std::function<bool()>& ReleaseSwitch() {
  static std::function<bool()> isRelease;
  return isRelease;
}

}  // namespace

void AnalyticsController::Awake() { instance = this; }

void AnalyticsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

const std::string& AnalyticsController::Currency() {
  static const std::string fallback = "Coins";
  return instance != nullptr ? instance->currency : fallback;
}

void AnalyticsController::SetReleaseSwitch(std::function<bool()> isRelease) { ReleaseSwitch() = std::move(isRelease); }

bool AnalyticsController::IsRelease() { return ReleaseSwitch() && ReleaseSwitch()(); }

namespace {

// The social SDK's manager when there is one to report to.
FacebookManager* Reporter() {
  FacebookManager* manager = FacebookManager::Instance();
  if (manager == nullptr) engine::Log::Warning("[AnalyticsController]: FacebookManager doesn't exist; event not sent");
  return manager;
}

}  // namespace

void AnalyticsController::SendLevelStartEvent(int levelId) {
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
