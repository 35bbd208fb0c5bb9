// FacebookManager: starts the social SDK (sdk/social_sdk.h), reports app
// activation, freezes the game while the SDK covers it, and logs the game's three custom
// app events, each only while the release switch (AnalyticsController::IsRelease) is on:
//   "Level Started"  {"Level Number": level}
//   "Level Complete" {"Level Number": level}
//   "Skin Unlock"    {"Level Number": level, "Type": type, "Product Id": id, "Product Name": name}
// Added to the bootstrap object by FacebookInitModule.
#pragma once

#include <string>

#include "platform/game_object.h"

class FacebookManager final : public engine::Behaviour {
 public:
  static FacebookManager* instance;
  // The live manager, or null before the bootstrap made one.
  static FacebookManager* Instance() { return instance; }

  void Init();
  void ReportStartLevel(int level);
  void ReportFinishLevel(int level);
  // From the store after a random unlock: the level id, "CarSkin" or "EnvSkin", the
  // product's id and name.
  void ReportSkinUnlock(int level, const std::string& type, int id, const std::string& productName);

  void OnDestroy() override;

 private:
  void InitCallback();
  void OnHideApp(bool isGameShown);
};
