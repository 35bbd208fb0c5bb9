// The social SDK's starter and the game's app events.
#include "services/facebook_manager.h"

#include "platform/log.h"
#include "platform/time.h"
#include "sdk/social_sdk.h"
#include "services/analytics_controller.h"

namespace social = engine::social;

// Starts the social SDK and sends the game's events to it. Init publishes the instance, then
// either activates an SDK that is already running or starts it with two callbacks, one for the
// result and one for pausing. The report methods hold no state and send nothing unless the release
// switch is on.
FacebookManager* FacebookManager::instance = nullptr;

void FacebookManager::OnDestroy() {
  // A newer manager may have taken the slot in Init; its pointer must survive the end of this one.
  if (instance == this) instance = nullptr;
}

void FacebookManager::Init() {
  instance = this;
  if (social::SocialSdk::IsInitialized()) {
    social::SocialSdk::ActivateApp();
    return;
  }
  social::SocialSdk::Init([this] { InitCallback(); }, [this](bool isGameShown) { OnHideApp(isGameShown); });
}

void FacebookManager::InitCallback() {
  // The start callback also runs when the start failed, so the SDK is asked again before
  // activation.
  if (social::SocialSdk::IsInitialized()) social::SocialSdk::ActivateApp();
  else engine::Log::Info("[FacebookManager]: Failed to Initialize the Facebook SDK");
}

// Coming back sets the scale to 1, not to the value it had before the SDK covered the game.
void FacebookManager::OnHideApp(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookManager::ReportStartLevel(int level) {
  if (AnalyticsController::IsRelease()) social::SocialSdk::LogAppEvent("Level Started", std::nullopt, {{"Level Number", level}});
}

void FacebookManager::ReportFinishLevel(int level) {
  if (AnalyticsController::IsRelease())
    social::SocialSdk::LogAppEvent("Level Complete", std::nullopt, {{"Level Number", level}});
}

void FacebookManager::ReportSkinUnlock(int level, const std::string& type, int id, const std::string& productName) {
  if (!AnalyticsController::IsRelease()) return;
  social::SocialSdk::LogAppEvent(
      "Skin Unlock", std::nullopt,
      {{"Level Number", level}, {"Type", type}, {"Product Id", id}, {"Product Name", productName}});
}
