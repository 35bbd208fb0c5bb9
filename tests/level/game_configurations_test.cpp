// The game configuration: palette lookups and the tilt steps read from JSON.
#include "level/game_configurations_loader.h"

#include <gtest/gtest.h>

namespace {

TEST(GameConfigurations, PaletteLookupsFallBackToOpaqueWhite) {
  const GameConfigurationsLoad load = ParseGameConfigurations(R"({
    "maxSpeed": 18, "acceleration": 55,
    "bodyColors": ["#FF6B6B", [0, 0.5, 1, 1]],
    "collisionData": [{"easeFunction": "SineOut", "duration": 0.1, "offset": 8},
                      {"easeFunction": "BounceOut", "duration": 0.2, "offset": 0}]})",
                                                              "config.json");
  // The streamed text is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(load.issues.empty()) << load.issues.front().Text();
  const GameConfigurations& c = load.configurations;
  EXPECT_EQ(c.MaxSpeed(), 18.0f);
  EXPECT_EQ(c.ColorsCount(), 2);
  EXPECT_EQ(c.GetMovableBodyColor(1), engine::Color(0, 0.5f, 1, 1));
  // With two colours, index 2 is the first one past the end.
  EXPECT_EQ(c.GetMovableBodyColor(c.ColorsCount()), engine::Color::White());
  EXPECT_EQ(c.GetMovableBodyColor(-1), engine::Color::White());
  // The draw is random, so either palette entry is accepted.
  const engine::Color drawn = c.GetRandomMovableBodyColor();
  EXPECT_TRUE(drawn == c.bodyColors[0] || drawn == c.bodyColors[1]);
  ASSERT_EQ(c.CollisionData().size(), 2u);
  EXPECT_EQ(c.CollisionData()[1].EaseFunction(), Korvane::Ease::Type::BounceOut);
  EXPECT_EQ(c.CollisionData()[0].Offset(), 8.0f);
  // A default configuration has no colours to draw from, and the draw must still return one.
  EXPECT_EQ(GameConfigurations{}.GetRandomMovableBodyColor(), engine::Color::White());
}

// A bad entry costs just itself: the valid ones after it move up, so QuadIn, at index 1 in the
// file, loads as index 0.
TEST(GameConfigurations, ABadStepOrColourIsReportedAndSkipped) {
  const GameConfigurationsLoad load = ParseGameConfigurations(R"({
    "bodyColors": ["#FF6B6B", "coral"],
    "collisionData": [
      {"easeFunction": "SineWobble", "duration": 0.1, "offset": 8},
      {"easeFunction": "QuadIn", "duration": 0.1, "offset": 3}]})",
                                                              "config.json");
  ASSERT_EQ(load.issues.size(), 2u);
  EXPECT_EQ(load.issues[0].Text().rfind("config.json:2: bodyColors[1]: expected", 0), 0u) << load.issues[0].Text();
  EXPECT_EQ(load.issues[1].Text(), "config.json:4: collisionData[0].easeFunction: no ease type named \"SineWobble\"");
  EXPECT_EQ(load.configurations.ColorsCount(), 1);
  ASSERT_EQ(load.configurations.CollisionData().size(), 1u);
  EXPECT_EQ(load.configurations.CollisionData()[0].EaseFunction(), Korvane::Ease::Type::QuadIn);
}

}  // namespace
