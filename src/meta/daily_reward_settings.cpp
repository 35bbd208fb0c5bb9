// JSON to the daily reward's settings.
#include "meta/daily_reward_settings.h"

#include "meta/typed_entries.h"
#include "services/loaded_asset.h"

using nlohmann::json;

namespace Korvane {

namespace {

constexpr const char* kModule = "Daily Reward";

}  // namespace

DailyRewardSettings::LoadResult DailyRewardSettings::Parse(std::string_view text, const std::string& fileName) {
  LoadResult load;
  DailyRewardSettings& settings = *load.settings;
  settings.name = "DailyRewardSettings";
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    r.WarnUnknownKeys(root, {}, {"rewardCooldown", "rewardOffset", "rewardCases"});
    r.Int(root, {}, "rewardCooldown", settings.rewardCooldown, false, 1);
    r.Int(root, {}, "rewardOffset", settings.rewardOffset, false, 0);
    const std::vector<int> coins =
        ReadTypedEntries(r, root, {"rewardCases", "rewardType", "Coin", "coinsAmount", 0, 0});
    for (std::size_t i = 0; i < coins.size(); ++i) {
      auto step = std::make_unique<CoinsDailyRewardCase>();
      step->name = "Day " + std::to_string(i + 1);
      step->coinsAmount = coins[i];
      settings.rewardCases.push_back(std::move(step));
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

std::unique_ptr<DailyRewardSettings> DailyRewardSettings::ReadFile(const std::string& path) {
  return LoadAssetFile<LoadResult>(kModule, path, Parse).settings;
}

DailyRewardSettings& DailyRewardSettings::Loaded() { return LoadedAsset<DailyRewardSettings>(); }

}  // namespace Korvane
