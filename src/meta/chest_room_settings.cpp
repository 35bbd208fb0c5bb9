// JSON to the chest room's tuning values.
#include "meta/chest_room_settings.h"

#include "framework/data/data_reader.h"

namespace Korvane::UI {

namespace {

// Pairs each JSON key with the reader that fills its field; a new setting needs a row here and a
// line in ChestRoomController::ApplySettings. extraKeysAmount is limited to 0 to 3, the number of
// key slots.
const DataField<ChestRoomSettings> kFields[] = {
    {"mainPrizeChance", Into<&ChestRoomSettings::mainPrizeChance>},
    {"extraKeysAmount", IntIn<&ChestRoomSettings::extraKeysAmount, 0, 3>},
    {"firstLaunchMainPrizeWinGuarantee", Into<&ChestRoomSettings::firstLaunchMainPrizeWinGuarantee>},
    {"keyScaleTime", Into<&ChestRoomSettings::keyScaleTime>},
    {"maxKeyScale", Into<&ChestRoomSettings::maxKeyScale>},
    {"coinsRewardsList",
     [](DataReader& r, const Json& v, const JsonPath& at, ChestRoomSettings& s) {
       return r.Elements(v, at, [&](const Json& coin, const JsonPath& coinAt) {
         int amount = 0;
         // An amount joins the list only when it reads as an integer within the bounds, so a
         // rejected one leaves no zero behind.
         if (r.Int(coin, coinAt, amount, 0, 1000000)) s.coinsRewardsList.push_back(amount);
       });
     }},
};

}  // namespace

// Hands back settings, issues and the parsed flag together, so a caller can inspect problems
// itself; LoadChestRoomSettings passes on the settings alone.
ChestRoomSettingsLoad ParseChestRoomSettings(std::string_view text, const std::string& fileName) {
  ChestRoomSettingsLoad load;
  load.parsed = ParseDataObject<ChestRoomSettings>(text, fileName, kFields, load.settings, load.issues);
  return load;
}

ChestRoomSettings LoadChestRoomSettings(const std::string& path) {
  return LoadDataFile<ChestRoomSettingsLoad>("ChestRoom", path, ParseChestRoomSettings).settings;
}

}  // namespace Korvane::UI
