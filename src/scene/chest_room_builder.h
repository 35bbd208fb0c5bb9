// Builds the chest room screen of the game scene in code (closed): the dimmed panel,
// the grand prize with its shine, nine chests, the key slots, the extra-keys offer and
// the close button, with the tuning of assets/chest_room.json.
//
// Object paths the driver presses (UI::PressButton):
//   ChestRoomCanvas/Panel/SafeArea/Holder/Chests/Chest_1 .. Chest_9,
//   ChestRoomCanvas/Panel/SafeArea/Holder/ExtraKeys/GetKeys,
//   ChestRoomCanvas/Panel/SafeArea/Holder/Close.
#pragma once

namespace Korvane::UI {
class ChestRoomController;
}

namespace ChestRoomBuilder {

inline constexpr int kChestCount = 9;

Korvane::UI::ChestRoomController* BuildChestRoom();

}  // namespace ChestRoomBuilder
