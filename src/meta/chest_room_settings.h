// ChestRoomSettings: the chest room's tuning values as a data asset
// (assets/chest_room.json), copied into the room's fields by the scene builder:
//
//   { "mainPrizeChance": 0.1, "coinsRewardsList": [26, 51, ...], "extraKeysAmount": 3,
//     "firstLaunchMainPrizeWinGuarantee": true, "keyScaleTime": 1.0,
//     "maxKeyScale": [1.25, 1.25, 1.25] }
//
// Every field is optional (the room's defaults); a bad one is reported with file, line
// and field and keeps its default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "platform/math.h"

namespace Korvane::UI {

struct ChestRoomSettings {
  static constexpr const char* kFileName = "chest_room.json";

  float mainPrizeChance = 0.1f;  // chance per chest of the grand prize after the first visit
  std::vector<int> coinsRewardsList;
  int extraKeysAmount = 3;
  bool firstLaunchMainPrizeWinGuarantee = true;
  float keyScaleTime = 1.0f;  // half period of the key pulse, seconds
  engine::Vector3 maxKeyScale{1.25f, 1.25f, 1.25f};
};

struct ChestRoomSettingsLoad {
  ChestRoomSettings settings;
  std::vector<Korvane::DataIssue> issues;
  bool parsed = false;
};

ChestRoomSettingsLoad ParseChestRoomSettings(std::string_view text, const std::string& fileName);
// Reads the file and logs every issue as "[ChestRoom]: ...".
ChestRoomSettings LoadChestRoomSettings(const std::string& path);

}  // namespace Korvane::UI
