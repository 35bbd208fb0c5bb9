// The game's settings table: every key the game keeps, with its default on a first launch.
#include <gtest/gtest.h>

#include "framework/settings/game_settings_prefs.h"
#include "game/game_settings_keys.h"
#include "platform/engine_fixture.h"
#include "platform/log.h"

namespace {

using GS = Korvane::GameSettingsPrefs;

// Adds nothing to the engine fixture; it only gives these tests a suite name of their own.
class GameSettingsKeysTest : public engine::testing::EngineTest {};

TEST_F(GameSettingsKeysTest, FirstLaunchHoldsEveryDefault) {
  // The keys must be declared before they are read, since the defaults come from their
  // declaration.
  GameSettingsKeys::Declare();
  for (const char* key : {"current_level_id", "actual_level_id", "car_skin_id", "coins_count_id", "keys_count_id",
                          "last_key_pickup_level_id"})
    EXPECT_EQ(GS::Get<int>(key), 0) << key;
  EXPECT_EQ(GS::Get<int>("environment_skin_id"), 9);
  EXPECT_EQ(GS::Get<float>("music"), 1.0f);
  EXPECT_EQ(GS::Get<float>("sound"), 1.0f);
  EXPECT_TRUE(GS::Get<bool>("vibration"));
  EXPECT_FALSE(GS::Get<bool>("no_ads"));
  // Neither declaring the keys nor reading them with these types may log anything.
  EXPECT_TRUE(engine::Log::Take().empty());
}

}  // namespace
