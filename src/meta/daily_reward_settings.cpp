// JSON to the daily reward's settings.
#include "meta/daily_reward_settings.h"

#include "framework/data/data_reader.h"
#include "meta/typed_entries.h"
#include "services/loaded_asset.h"

namespace Korvane {

namespace {

// Builds the daily reward settings from JSON through a table that ties each key to a member and
// its reader. Parse applies the table to text, ReadFile hands Parse to the file loader, and Loaded
// gives access to the shared copy.
constexpr const char* kModule = "Daily Reward";
constexpr TypedEntries kCases = {"rewardType", "Coin", "coinsAmount", 0, 0, "Day"};

// A new setting needs its member in the class and a row here; Parse gets its keys from this table.
const DataField<DailyRewardSettings> kFields[] = {
    {"rewardCooldown", IntIn<&DailyRewardSettings::rewardCooldown, 1>},
    {"rewardOffset", IntIn<&DailyRewardSettings::rewardOffset, 0>},
    {"rewardCases", TypedList<&DailyRewardSettings::rewardCases, &CoinsDailyRewardCase::coinsAmount, kCases>},
};

}  // namespace

DailyRewardSettings::LoadResult DailyRewardSettings::Parse(std::string_view text, const std::string& fileName) {
  return ParseAsset<DailyRewardSettings>(text, fileName, kFields);
}

std::unique_ptr<DailyRewardSettings> DailyRewardSettings::ReadFile(const std::string& path) {
  // Only the settings leave this function, with ownership; the rest of the load result is dropped.
  return LoadDataFile<LoadResult>(kModule, path, Parse).settings;
}

DailyRewardSettings& DailyRewardSettings::Loaded() { return LoadedAsset<DailyRewardSettings>(); }

}  // namespace Korvane
