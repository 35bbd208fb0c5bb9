// JSON to the daily reward's settings.
#include "meta/daily_reward_settings.h"

#include "framework/data/data_reader.h"
#include "meta/typed_entries.h"
#include "services/loaded_asset.h"

namespace Korvane {

namespace {

constexpr const char* kModule = "Daily Reward";
const TypedEntries kCases = {"rewardType", "Coin", "coinsAmount", 0, 0};

const DataField<DailyRewardSettings> kFields[] = {
    {"rewardCooldown", IntIn<&DailyRewardSettings::rewardCooldown, 1>},
    {"rewardOffset", IntIn<&DailyRewardSettings::rewardOffset, 0>},
    {"rewardCases",
     [](DataReader& r, const Json& v, const JsonPath& at, DailyRewardSettings& settings) {
       for (const int coins : ReadTypedEntries(r, v, at, kCases)) {
         auto step = std::make_unique<CoinsDailyRewardCase>();
         step->name = "Day " + std::to_string(settings.rewardCases.size() + 1);
         step->coinsAmount = coins;
         settings.rewardCases.push_back(std::move(step));
       }
       return true;
     }},
};

}  // namespace

DailyRewardSettings::LoadResult DailyRewardSettings::Parse(std::string_view text, const std::string& fileName) {
  LoadResult load;
  load.settings->name = "DailyRewardSettings";
  load.parsed = ParseDataObject<DailyRewardSettings>(text, fileName, kFields, *load.settings, load.issues);
  return load;
}

std::unique_ptr<DailyRewardSettings> DailyRewardSettings::ReadFile(const std::string& path) {
  return LoadDataFile<LoadResult>(kModule, path, Parse).settings;
}

DailyRewardSettings& DailyRewardSettings::Loaded() { return LoadedAsset<DailyRewardSettings>(); }

}  // namespace Korvane
