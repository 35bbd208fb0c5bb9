// The settings store: defaults, text forms through the prefs, relaunch, unknown keys,
// wrong types and stored texts that do not convert.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/settings/game_settings_prefs.h"
#include "platform/engine_fixture.h"
#include "platform/prefs.h"

namespace Korvane {
namespace {

using GS = GameSettingsPrefs;

class GameSettingsPrefsTest : public engine::testing::EngineTest {
 protected:
  // The keys a game declares besides the framework's audio switches (the shipped game's).
  void SetUp() override {
    EngineTest::SetUp();
    GS::Declare({{"current_level_id", 0, 0}, {"actual_level_id", 0, 0}, {"car_skin_id", 0}, {"environment_skin_id", 9},
                 {"coins_count_id", 0, 0}, {"keys_count_id", 0, 0}, {"last_key_pickup_level_id", 0}, {"no_ads", false}});
  }
  // Ends the run as a quit app would (prefs written) and starts again on the same data.
  void Relaunch() {
    app.reset();
    engine::AppConfig config;
    config.dataPath = dataDir;
    app = std::make_unique<engine::App>(config);
  }
};

TEST_F(GameSettingsPrefsTest, FirstLaunchHoldsEveryDefault) {
  EXPECT_EQ(GS::Get<int>("coins_count_id"), 0);
  EXPECT_EQ(GS::Get<int>("environment_skin_id"), 9);
  EXPECT_EQ(GS::Get<float>("music"), 1.0f);
  EXPECT_EQ(GS::Get<float>("sound"), 1.0f);
  EXPECT_TRUE(GS::Get<bool>("vibration"));
  EXPECT_FALSE(GS::Get<bool>("no_ads"));
  EXPECT_TRUE(engine::Log::Take().empty());
}

// A key declared while the store is already loaded reads its stored text at once; a key
// declared again keeps its first default and its value.
TEST_F(GameSettingsPrefsTest, LateDeclarationsLoadTheirTextAndRepeatsChangeNothing) {
  // Declarations last for the process: a key of its own each time the case runs in it.
  static int runs = 0;
  const std::string late = "late_key_" + std::to_string(++runs);
  GS::Set("coins_count_id", 4);
  engine::Prefs::SetString(GS::PrefsKey(late), "7");
  EXPECT_EQ(GS::GetDefault<int>(late, -1), -1);
  GS::Declare({{late, 0}, {"coins_count_id", 100}, {"sound", false}});
  EXPECT_EQ(GS::Get<int>(late), 7);
  EXPECT_EQ(GS::Get<int>("coins_count_id"), 4);
  EXPECT_EQ(GS::Get<float>("sound"), 1.0f);
  EXPECT_TRUE(engine::Log::Take().empty());
  Relaunch();
  EXPECT_EQ(GS::Get<int>(late), 7);
  EXPECT_EQ(GS::Get<int>("environment_skin_id"), 9);
}

TEST_F(GameSettingsPrefsTest, SetWritesTextFormsThatSurviveARelaunch) {
  GS::Set("coins_count_id", 250);
  GS::Set("last_key_pickup_level_id", -1);
  GS::Set("sound", 0.0f);
  GS::Set("music", 0.5f);
  GS::Set("vibration", false);
  GS::Set("no_ads", true);
  EXPECT_EQ(engine::Prefs::GetString("settings_coins_count_id"), "250");
  EXPECT_EQ(engine::Prefs::GetString("settings_last_key_pickup_level_id"), "-1");
  EXPECT_EQ(engine::Prefs::GetString("settings_sound"), "0");
  EXPECT_EQ(engine::Prefs::GetString("settings_music"), "0.5");
  EXPECT_EQ(engine::Prefs::GetString("settings_vibration"), "False");
  EXPECT_EQ(engine::Prefs::GetString("settings_no_ads"), "True");
  EXPECT_EQ(GS::ToText(0.1f), "0.1");
  EXPECT_EQ(GS::ToText(1.0f), "1");

  Relaunch();
  EXPECT_EQ(GS::Get<int>("coins_count_id"), 250);
  EXPECT_EQ(GS::Get<int>("last_key_pickup_level_id"), -1);
  EXPECT_EQ(GS::Get<float>("sound"), 0.0f);
  EXPECT_EQ(GS::Get<float>("music"), 0.5f);
  EXPECT_FALSE(GS::Get<bool>("vibration"));
  EXPECT_TRUE(GS::Get<bool>("no_ads"));
}

TEST_F(GameSettingsPrefsTest, UnknownKeysAndWrongTypesChangeNothing) {
  GS::Set("gems", 5);
  EXPECT_TRUE(engine::Log::Contains("[GameSettings]: Unknown setting key!"));
  EXPECT_FALSE(engine::Prefs::HasKey("settings_gems"));
  engine::Log::Take();
  EXPECT_EQ(GS::Get<int>("gems"), 0);
  EXPECT_EQ(engine::Log::CountOf("[GameSettings]: Unknown setting key!"), 1u);
  engine::Log::Take();
  EXPECT_EQ(GS::GetDefault<int>("gems", 7), 7);
  EXPECT_TRUE(engine::Log::Take().empty()) << "GetDefault of an unknown key logs nothing";

  GS::Set("sound", 0);  // an int for a float key
  EXPECT_EQ(GS::Get<float>("sound"), 1.0f);
  EXPECT_FALSE(engine::Prefs::HasKey("settings_sound"));
  EXPECT_EQ(GS::Get<int>("sound"), 0) << "read as the wrong type";
  EXPECT_EQ(engine::Log::Take().size(), 2u);
}

struct StoredText {
  const char* key;
  const char* text;
  GS::Value expected;
  bool logged;
};

TEST_F(GameSettingsPrefsTest, StoredTextsLoadOrKeepTheDefault) {
  const StoredText cases[] = {
      {"coins_count_id", "", 0, false},          {"keys_count_id", " 12 ", 12, false},
      {"car_skin_id", "abc", 0, true},           {"environment_skin_id", "1.5", 9, true},
      {"actual_level_id", "99999999999", 0, true}, {"music", "0.25", 0.25f, false},
      {"sound", "loud", 1.0f, true},             {"vibration", "false", false, false},
      {"no_ads", "yes", false, true},
  };
  for (const StoredText& c : cases) engine::Prefs::SetString(GS::PrefsKey(c.key), c.text);
  engine::Log::Take();
  for (const StoredText& c : cases) {
    SCOPED_TRACE(c.key);
    std::visit([&](auto expected) { EXPECT_EQ(GS::Get<decltype(expected)>(c.key), expected); }, c.expected);
    if (c.logged) {
      EXPECT_TRUE(engine::Log::Contains(std::string("[GameSettings]: stored text \"") + c.text + "\" of \"settings_" +
                                        c.key + "\" is not a " +
                                        (c.expected.index() == 0 ? "int" : c.expected.index() == 1 ? "float" : "bool") +
                                        "; keeping the default " + GS::ToText(c.expected)));
      EXPECT_EQ(engine::Prefs::GetString(GS::PrefsKey(c.key)), c.text) << "the stored text is left as it was";
    }
  }
  EXPECT_EQ(engine::Log::Take().size(), 5u);
}

// A counter never reads or becomes negative, whatever the file says or a caller asks.
TEST_F(GameSettingsPrefsTest, CountersStayInTheirRange) {
  engine::Prefs::SetString(GS::PrefsKey("coins_count_id"), "-500");
  engine::Prefs::SetString(GS::PrefsKey("car_skin_id"), "-2");  // no range: kept
  Relaunch();
  engine::Log::Take();
  EXPECT_EQ(GS::Get<int>("coins_count_id"), 0);
  EXPECT_EQ(GS::Get<int>("coins_count_id"), 0);
  EXPECT_EQ(GS::Get<int>("car_skin_id"), -2);
  const std::vector<engine::LogLine> lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u) << "told once";
  EXPECT_EQ(lines[0].text,
            "[GameSettings]: stored value -500 of \"settings_coins_count_id\" is outside its range (from 0); using 0");
  GS::Set("keys_count_id", -3);
  EXPECT_EQ(GS::Get<int>("keys_count_id"), 0);
  EXPECT_EQ(engine::Prefs::GetString(GS::PrefsKey("keys_count_id")), "0");
  EXPECT_EQ(engine::Log::Take().size(), 1u);
}

}  // namespace
}  // namespace Korvane
