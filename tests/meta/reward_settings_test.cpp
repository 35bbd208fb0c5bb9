// The daily-reward and lucky-wheel settings assets: the shipped values, the rules for
// bad entries, missing and broken files, and the lucky wheel's module that makes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/bootstrap/init_module_registry.h"
#include "framework/bootstrap/project_init_settings.h"
#include "framework/bootstrap/initialiser.h"
#include "meta/daily_reward.h"
#include "meta/lucky_wheel_settings.h"
#include "meta/reward_init_modules.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace Korvane {
namespace {

// Builds the path from the place of this source file, two folders up and into assets.
// lexically_normal folds the dots as text, without looking at the disk.
std::string Shipped(const char* file) {
  return (std::filesystem::path(__FILE__).parent_path() / "../../assets" / file).lexically_normal().string();
}

// Turns the issues into plain strings, so that a test can compare whole lists and print them when
// they differ.
std::vector<std::string> Texts(const std::vector<Korvane::DataIssue>& issues) {
  std::vector<std::string> out;
  for (const Korvane::DataIssue& issue : issues) out.push_back(issue.Text());
  return out;
}

using RewardSettingsTest = engine::testing::EngineTest;

TEST_F(RewardSettingsTest, TheShippedSettingsHoldAWeekOfRisingCoinsAndAWheelOfBonuses) {
  const auto daily = DailyRewardSettings::ReadFile(Shipped("daily_reward_settings.json"));
  const auto wheel = LuckyWheelSettings::ReadFile(Shipped("lucky_wheel_settings.json"));
  // Problems found while reading go to the log, so an empty log means both shipped files were read
  // without one.
  EXPECT_TRUE(engine::Log::Take().empty());
  EXPECT_EQ(daily->RewardCooldown(), 86400);
  EXPECT_EQ(daily->RewardOffset(), 600);
  ASSERT_EQ(daily->RewardCases().size(), 7u);
  // Starting from 0 makes the first step pay at least one coin too.
  int previous = 0;
  for (const auto& step : daily->RewardCases()) {
    // The type is asserted before the static_cast, which checks nothing itself; a step of another
    // type ends the test here.
    ASSERT_EQ(step->RewardType(), Reward::Coin);
    const int coins = static_cast<const CoinsDailyRewardCase&>(*step).CoinsAmount();
    EXPECT_GT(coins, previous);
    previous = coins;
  }
  EXPECT_EQ(wheel->TestVariable(), 13);
  ASSERT_EQ(wheel->LuckyWheelSlices().size(), 8u);
  for (const auto& slice : wheel->LuckyWheelSlices()) {
    ASSERT_EQ(slice->SliceType(), LuckyWheelSlice::Slice::Multiplier);
    // Stricter than the parser, which accepts 1: a shipped slice has to raise the reward.
    EXPECT_GE(static_cast<const MultiplierLuckyWheelSlice&>(*slice).Multiplier(), 2);
  }
}

TEST_F(RewardSettingsTest, BadDailyRewardValuesKeepTheirDefaultsAndUnknownStepsAreLeftOut) {
  const char* text = R"({
  "rewardCooldown": 0,
  "rewardOffset": -5,
  "rewardCases": [
    {"rewardType": "Coin", "coinsAmount": 25},
    {"rewardType": "Gem", "coinsAmount": 5},
    {"coinsAmount": 5},
    {"rewardType": 0, "coinsAmount": -3},
    {"rewardType": "Coin"}
  ]
})";
  const auto load = DailyRewardSettings::Parse(text, "daily.json");
  ASSERT_TRUE(load.parsed);
  EXPECT_EQ(load.settings->rewardCooldown, 86400);
  EXPECT_EQ(load.settings->rewardOffset, 600);
  // The kept steps close up, so their indexes differ from those in the text: entries 0, 3 and 4
  // become steps 0, 1 and 2. The issues keep the index of the text.
  ASSERT_EQ(load.settings->rewardCases.size(), 3u) << "the Gem step and the untyped one are left out";
  const auto coins = [&](std::size_t i) {
    return static_cast<const CoinsDailyRewardCase&>(*load.settings->rewardCases[i]).coinsAmount;
  };
  EXPECT_EQ(coins(0), 25);
  // Entry 3 names its type by the number 0, which is accepted as Coin. Its amount of -3 becomes 0
  // and is reported, but the step stays, so the later steps keep their places.
  EXPECT_EQ(coins(1), 0);
  EXPECT_EQ(coins(2), 0);
  const std::vector<std::string> issues = Texts(load.issues);
  // There is one issue for each bad value, in the order of the text; the good entry with 25 coins
  // adds none.
  ASSERT_EQ(issues.size(), 6u);
  EXPECT_NE(issues[0].find("daily.json:2: rewardCooldown"), std::string::npos) << issues[0];
  EXPECT_NE(issues[1].find("daily.json:3: rewardOffset"), std::string::npos) << issues[1];
  EXPECT_EQ(issues[2], "daily.json:6: rewardCases[1].rewardType: expected \"Coin\" (0), found \"Gem\"; left out");
  EXPECT_EQ(issues[3], "daily.json:7: rewardCases[2]: an entry needs a rewardType (\"Coin\"); left out");
  EXPECT_NE(issues[4].find("daily.json:8: rewardCases[3].coinsAmount"), std::string::npos) << issues[4];
  EXPECT_NE(issues[5].find("daily.json:9: rewardCases[4]"), std::string::npos) << issues[5];
}

TEST_F(RewardSettingsTest, WheelSlicesNeedTheirTypeAndAMultiplierOfAtLeastOne) {
  const char* text = R"({
  "luckyWheelSlices": [
    {"sliceType": "Multiplier", "multiplier": 3},
    {"sliceType": "Multiplier", "multiplier": 0},
    {"sliceType": "Jackpot", "multiplier": 50},
    {"sliceType": 0, "multiplier": -2},
    "x2"
  ]
})";
  const auto load = LuckyWheelSettings::Parse(text, "wheel.json");
  EXPECT_EQ(load.settings->testVariable, 13) << "the default when the asset does not set it";
  // A slice of unknown type and an entry that is no object are dropped, while one with a bad
  // multiplier is kept and corrected. That leaves entries 0, 1 and 3.
  ASSERT_EQ(load.settings->luckyWheelSlices.size(), 3u);
  const auto multiplier = [&](std::size_t i) {
    return static_cast<const MultiplierLuckyWheelSlice&>(*load.settings->luckyWheelSlices[i]).multiplier;
  };
  EXPECT_EQ(multiplier(0), 3);
  EXPECT_EQ(multiplier(1), 1) << "a slice never takes the reward away";
  // This is entry 3 of the text, raised from -2 to 1.
  EXPECT_EQ(multiplier(2), 1);
  const std::vector<std::string> issues = Texts(load.issues);
  ASSERT_EQ(issues.size(), 4u);
  EXPECT_NE(issues[0].find("wheel.json:4: luckyWheelSlices[1].multiplier"), std::string::npos) << issues[0];
  EXPECT_EQ(issues[1], "wheel.json:5: luckyWheelSlices[2].sliceType: expected \"Multiplier\" (0), found \"Jackpot\"; left out");
  EXPECT_NE(issues[2].find("wheel.json:6: luckyWheelSlices[3].multiplier"), std::string::npos) << issues[2];
  EXPECT_NE(issues[3].find("wheel.json:7: luckyWheelSlices[4]"), std::string::npos) << issues[3];
}

TEST_F(RewardSettingsTest, AMissingOrBrokenFileGivesTheDefaultsAndABrokenOneStays) {
  const auto missing = DailyRewardSettings::ReadFile(dataDir + "/none.json");
  EXPECT_EQ(missing->rewardCooldown, 86400);
  EXPECT_TRUE(missing->rewardCases.empty());
  const auto lines = engine::Log::Take();
  // A missing file gives one log line and still returns usable settings, so the caller gets no
  // null pointer.
  ASSERT_EQ(lines.size(), 1u);
  // With a start position of 0, rfind can match only at the beginning, so this tests for a prefix.
  EXPECT_EQ(lines[0].text.rfind("[Daily Reward]: " + dataDir + "/none.json", 0), 0u) << lines[0].text;

  const std::string broken = dataDir + "/wheel.json";
  ASSERT_TRUE(engine::Files::WriteAtomic(broken, "{\"luckyWheelSlices\": [\n"));
  EXPECT_TRUE(LuckyWheelSettings::ReadFile(broken)->luckyWheelSlices.empty());
  EXPECT_TRUE(engine::Files::Exists(broken)) << "a shipped asset is never moved";
  bool reported = false;
  for (const engine::LogLine& line : engine::Log::Take())
    reported |= line.text.rfind("[Lucky Wheel]: " + broken + ":2", 0) == 0;
  EXPECT_TRUE(reported) << "the syntax error with its line";
}

TEST_F(RewardSettingsTest, TheModulesAreRegisteredUnderTheirTypeNamesAndTheWheelMakesNothing) {
  // The names have to be registered before the parse, which looks up the modules of the asset by
  // them.
  RegisterRewardInitModules();
  ASSERT_TRUE(InitModuleRegistry::Has("DailyRewardInitModule"));
  ASSERT_TRUE(InitModuleRegistry::Has("LuckyWheelInitModule"));
  // Modules named in the bootstrap asset; a settings name of another kind of asset is
  // reported and leaves the module without settings.
  const ProjectInitSettings::LoadResult load = ProjectInitSettings::Parse(
      R"({"initModules": [{"module": "LuckyWheelInitModule"},
                          {"module": "DailyRewardInitModule", "settings": "LuckyWheelSettings"}]})",
      "init.json");
  // Only the wrong settings name is an issue. The first module names no settings at all, and that
  // is allowed.
  EXPECT_EQ(Texts(load.issues),
            std::vector<std::string>{
                "init.json:2: initModules[1].settings: no data asset named \"LuckyWheelSettings\" of the right kind"});
  ASSERT_EQ(load.settings->initModules.size(), 2u);
  // The settings object owns the module; the pointer is good for as long as load lives.
  InitModule* wheel = load.settings->initModules[0].get();
  EXPECT_EQ(wheel->moduleName, "Lucky Wheel");
  EXPECT_EQ(static_cast<LuckyWheelInitModule&>(*wheel).settings, nullptr);
  // The module itself is still made after the bad settings name, so the list keeps both entries in
  // their order.
  EXPECT_EQ(load.settings->initModules[1]->moduleName, "Daily Reward");
  EXPECT_EQ(static_cast<DailyRewardInitModule&>(*load.settings->initModules[1]).settings, nullptr);

  auto* bootstrap = engine::GameObject::Create("Bootstrap");
  auto* initialiser = bootstrap->AddComponent<Initialiser>();  // no settings: it only logs
  // Counted after the Initialiser was added, so an equal count at the end shows that
  // CreateComponent put nothing on the object.
  const std::size_t before = bootstrap->components().size();
  wheel->CreateComponent(initialiser);
  EXPECT_EQ(bootstrap->components().size(), before);
}

}  // namespace
}  // namespace Korvane
