// The store animation asset: stages read with their values, the closing time taken from
// the longest closing track, bad stages left out, and the shipped asset clean.
#include <gtest/gtest.h>

#include "meta/store_animation_config_loader.h"
#include "platform/files.h"

namespace Korvane::UI {
namespace {

// Feeds JSON text to the parser and checks both halves of what it returns: the issue list and the
// config built from the stages that passed. Inline text with known numbers pins the reading of
// values and the timing sums, a second text mixes bad stages with a good one, and the last test
// parses the asset the game ships. Issues are checked before the config is used, so a parse
// problem shows up as its own message.
TEST(StoreAnimationConfigTest, ReadsStagesAndTakesTheClosingTimeFromTheLongestClosingTrack) {
  StoreAnimationConfigLoad load = ParseStoreAnimationConfig(R"({
    "circleScale": [{"delay": 0, "duration": 0.3, "ease": "BackOut", "minValue": [0, 0, 1], "maxValue": [1, 1, 1]}],
    "circleColorBack": [{"delay": 0.1, "duration": 0.2, "minValue": "#FFFFFF"},
                        {"delay": 0.25, "duration": 0.25}],
    "panelFadeBack": [{"delay": 0.5, "duration": 0.4, "minValue": 1, "maxValue": 0}],
    "previewPositionBack": [{"duration": 0.3, "minValue": [0, 0], "maxValue": [0, 500]}]
  })", "anim.json");
  // The text after << is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(load.issues.empty()) << load.issues.front().Text();
  const StoreAnimationConfig& c = *load.config;
  ASSERT_EQ(c.circleScale.size(), 1u);
  EXPECT_EQ(c.circleScale[0].Ease(), Ease::Type::BackOut);
  EXPECT_EQ(c.circleScale[0].MaxValue(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(c.circleColorBack[0].MinValue(), engine::Color::White());
  EXPECT_TRUE(c.panelPosition.empty());
  // Stages play one after another, so delays and durations add up: 0.1 + 0.2 + 0.25 + 0.25 = 0.8.
  EXPECT_FLOAT_EQ(StoreAnimationConfig::GetListDuration(c.circleColorBack), 0.8f);
  EXPECT_EQ(StoreAnimationConfig::GetListDuration(c.panelPositionBack), 0.0f);
  // The largest closing total wins: 0.5 + 0.4 = 0.9 beats 0.8 for the circle colour and 0.3 for
  // the preview position, whose omitted delay counts as 0.
  EXPECT_FLOAT_EQ(c.BackDuration(), 0.9f);  // panelFadeBack
}

TEST(StoreAnimationConfigTest, ABadStageIsReportedAndLeftOut) {
  StoreAnimationConfigLoad load = ParseStoreAnimationConfig(R"({
    "panelPosition": [{"duration": 0.3, "minValue": [0, 0, 0]},
                      {"duration": 0.2, "ease": "Wobbly"},
                      {"duration": -1},
                      {"duration": 0.4}]
  })", "anim.json");
  ASSERT_EQ(load.issues.size(), 3u);
  EXPECT_EQ(load.issues[0].line, 2);
  EXPECT_EQ(load.issues[1].line, 3);
  // Only the fourth stage is left; a duration alone is enough for a valid stage.
  ASSERT_EQ(load.config->panelPosition.size(), 1u);
  EXPECT_EQ(load.config->panelPosition[0].duration, 0.4f);
}

TEST(StoreAnimationConfigTest, TheShippedAssetHasEveryTrackAndNoIssue) {
  std::string text;
  ASSERT_TRUE(engine::Files::Read(engine::Files::Join(UNPARK_SOURCE_ASSETS, StoreAnimationConfig::kFileName), text));
  StoreAnimationConfigLoad load = ParseStoreAnimationConfig(text, StoreAnimationConfig::kFileName);
  EXPECT_TRUE(load.issues.empty()) << load.issues.front().Text();
  const StoreAnimationConfig& c = *load.config;
  // An empty issue list does not prove a track is there: the first test leaves out panelPosition
  // and gets no issue. Hence the size check on the six opening and six closing tracks.
  for (std::size_t n : {c.circleScale.size(), c.circleColor.size(), c.panelPosition.size(), c.panelFade.size(),
                        c.previewPosition.size(), c.previewFade.size(), c.circleScaleBack.size(),
                        c.circleColorBack.size(), c.panelPositionBack.size(), c.panelFadeBack.size(),
                        c.previewPositionBack.size(), c.previewFadeBack.size()})
    EXPECT_GT(n, 0u);
  // Opening blooms from white; closing returns to white (a stage not starting at white).
  EXPECT_EQ(c.circleColor[0].MinValue(), engine::Color::White());
  EXPECT_NE(c.circleColorBack[0].MinValue(), engine::Color::White());
  EXPECT_GT(c.BackDuration(), 0.2f);
  EXPECT_LT(c.BackDuration(), 1.0f);
}

}  // namespace
}  // namespace Korvane::UI
