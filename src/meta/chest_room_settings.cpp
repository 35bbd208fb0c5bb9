// JSON to the chest room's tuning values.
#include "meta/chest_room_settings.h"

#include "level/json_reader.h"

using nlohmann::json;

namespace Korvane::UI {

ChestRoomSettingsLoad ParseChestRoomSettings(std::string_view text, const std::string& fileName) {
  ChestRoomSettingsLoad load;
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    ChestRoomSettings& s = load.settings;
    r.WarnUnknownKeys(root, {},
                      {"mainPrizeChance", "coinsRewardsList", "extraKeysAmount", "firstLaunchMainPrizeWinGuarantee",
                       "keyScaleTime", "maxKeyScale"});
    r.Float(root, {}, "mainPrizeChance", s.mainPrizeChance, false);
    r.Int(root, {}, "extraKeysAmount", s.extraKeysAmount, false, 0, 3);
    r.Bool(root, {}, "firstLaunchMainPrizeWinGuarantee", s.firstLaunchMainPrizeWinGuarantee, false);
    r.Float(root, {}, "keyScaleTime", s.keyScaleTime, false);
    r.Floats(root, {}, "maxKeyScale", &s.maxKeyScale.x, 3, false);
    if (const json* coins = root.contains("coinsRewardsList") ? r.Array(root, {}, "coinsRewardsList", false) : nullptr) {
      for (int i = 0; i < static_cast<int>(coins->size()); ++i) {
        const json& v = (*coins)[static_cast<std::size_t>(i)];
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1000000)
          s.coinsRewardsList.push_back(v.get<int>());
        else
          r.Error(JsonReader::Child({{"coinsRewardsList"}}, i), "expected a coin amount from 0 to 1000000, found " + v.dump());
      }
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

ChestRoomSettings LoadChestRoomSettings(const std::string& path) {
  return LoadAssetFile<ChestRoomSettingsLoad>("ChestRoom", path, ParseChestRoomSettings).settings;
}

}  // namespace Korvane::UI
