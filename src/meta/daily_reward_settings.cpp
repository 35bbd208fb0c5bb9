// JSON to the daily reward's settings.
#include "meta/daily_reward_settings.h"

#include "level/json_reader.h"

using nlohmann::json;

namespace Korvane {

namespace {

constexpr const char* kModule = "Daily Reward";

// "Coin" or its number 0.
bool ReadRewardType(JsonReader& r, const json& v, const JsonPath& at, Reward& out) {
  const auto it = v.find("rewardType");
  if (it == v.end()) {
    r.Error(at, "a reward step needs a rewardType (\"Coin\"); step left out");
    return false;
  }
  if (*it == "Coin" || *it == 0) {
    out = Reward::Coin;
    return true;
  }
  r.Error(JsonReader::Child(at, "rewardType"), "expected \"Coin\" (0), found " + it->dump() + "; step left out");
  return false;
}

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
    if (const json* cases = r.Array(root, {}, "rewardCases", false)) {
      for (int i = 0; i < static_cast<int>(cases->size()); ++i) {
        const JsonPath at = JsonReader::Child({{"rewardCases"}}, i);
        const json& v = (*cases)[static_cast<std::size_t>(i)];
        Reward type = Reward::Coin;
        if (!r.IsObject(v, at) || !ReadRewardType(r, v, at, type)) continue;
        r.WarnUnknownKeys(v, at, {"rewardType", "coinsAmount"});
        auto coins = std::make_unique<CoinsDailyRewardCase>();
        coins->name = "Day " + std::to_string(i + 1);
        r.Int(v, at, "coinsAmount", coins->coinsAmount, true, 0);
        settings.rewardCases.push_back(std::move(coins));
      }
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

std::shared_ptr<DailyRewardSettings> DailyRewardSettings::Load(const std::string& path) {
  return LoadAssetFile<LoadResult>(kModule, path, Parse).settings;
}

}  // namespace Korvane
