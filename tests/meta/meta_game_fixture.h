// The store and chest room inside the whole game: the game fixture with the paths of
// their buttons, pressing through the event system, and the saved store state.
#pragma once

#include <string>

#include "framework/save/serializer.h"
#include "game/game_fixture.h"
#include "meta/store_controller.h"
#include "meta/store_save_data.h"
#include "services/ads_manager.h"

namespace meta_testing {

class MetaGameTest : public game_testing::GameTest {
 protected:
  static constexpr const char* kShop = "HudCanvas/Panel/Shop";
  static constexpr const char* kUnlock = "StoreCanvas/StorePanel/UnlockRandom";
  static constexpr const char* kGetCoins = "StoreCanvas/StorePanel/GetCoins";
  static constexpr const char* kClose = "StoreCanvas/SafeArea/CloseHolder/Close";
  static constexpr const char* kCarsTab = "StoreCanvas/StorePanel/Tabs/CarsTab";
  static constexpr const char* kPlacesTab = "StoreCanvas/StorePanel/Tabs/PlacesTab";
  static constexpr const char* kRoomClose = "ChestRoomCanvas/Panel/SafeArea/Holder/Close";
  static constexpr const char* kGetKeys = "ChestRoomCanvas/Panel/SafeArea/Holder/ExtraKeys/GetKeys";

  static std::string Tile(int page, int productId) {
    return "StoreCanvas/StorePanel/PagesHolder/Page" + std::to_string(page) + "/Item_" + std::to_string(productId);
  }
  static std::string Chest(int number) {
    return "ChestRoomCanvas/Panel/SafeArea/Holder/Chests/Chest_" + std::to_string(number);
  }

  // Presses a framework button and lets its release animation end and its click run.
  void Press(const std::string& name) {
    Cmd({{"cmd", "press"}, {"name", name}});
    sim->Step(4);
  }
  bool Listed(const std::string& name) {
    const nlohmann::json reply = Cmd({{"cmd", "ui"}});
    for (const nlohmann::json& button : reply["buttons"])
      if (button["name"] == name) return true;
    return false;
  }
  // From launch to the store open on its first tab, the opening animation over.
  void OpenStore() {
    Wait(2.2f);
    Press(kShop);
    Wait(0.8f);
  }
  // A rewarded video ready on the game's fake ad network (the consent is answered by the
  // game fixture; the launch and every next level request videos too).
  static void LoadVideo() { AdsManager::RequestRewardBasedVideo(); }
  // The fake video on screen: watched to its reward (its countdown is 3 s), or closed.
  void EndVideo(bool watched) {
    Wait(watched ? 3.1f : 0.1f);
    Press(watched ? "AdsDummyCanvas/RewardedVideo/GetRewardButton" : "AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton");
  }
  nlohmann::json Store() { return State()["store"]; }
  nlohmann::json Room() { return State()["chestRoom"]; }
  static Korvane::UI::StoreSaveData OnDisk() {
    return Korvane::Serializer::DeserializeFromPDP<Korvane::UI::StoreSaveData>(
        Korvane::UI::StoreController::SAVE_FILE_NAME, Korvane::Serializer::Binary, "", false);
  }
};

}  // namespace meta_testing
