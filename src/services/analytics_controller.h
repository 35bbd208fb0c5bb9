// AnalyticsController: the game's analytics facade. Level start and completion go to
// the social SDK's app events (through FacebookManager); level failure and the coin
// source and sink events are accepted and send nothing. Nothing is sent unless the
// release switch is on: the game controller hands its IsRelease over with
// SetReleaseSwitch (until then, and in every new App, the switch reads off).
#pragma once

#include <functional>
#include <string>

#include "platform/game_object.h"

class AnalyticsController final : public engine::Behaviour {
 public:
  static AnalyticsController* instance;
  std::string currency = "Coins";

  static const std::string& Currency();

  // The game controller's release switch (GameController.IsRelease).
  static void SetReleaseSwitch(std::function<bool()> isRelease);
  static bool IsRelease();

  static void SendLevelStartEvent(int levelId);
  static void SendLevelCompleteEvent(int levelId);
  static void SendLevelFailEvent(int levelId);
  static void SendSourceEvent(float amount, const std::string& itemType, const std::string& itemId);
  static void SendSinkEvent(float amount, const std::string& itemType, const std::string& itemId);

  void Awake() override;
  void OnDestroy() override;
};
