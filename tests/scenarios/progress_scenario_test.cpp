// Scenarios of a kill between a finished level and the next one: whatever comes up after
// the reward (an interstitial, the chest room), the relaunched game stands on the next
// level with the reward paid once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/game_fixture.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

// What comes up after the reward: with three keys the chest room, else an interstitial.
struct Interruption {
  const char* what;
  int keys;  // keys held when the level ends
};

// The case's name in test listings; without it the listing shows the bytes of the
// pointer, a new test name on every build.
void PrintTo(const Interruption& i, std::ostream* os) { *os << i.what; }

class ProgressScenario : public GameTest, public ::testing::WithParamInterface<Interruption> {
 protected:
  bool Up() {
    const json s = State();
    return GetParam().keys >= 3 ? s["chestRoom"]["open"].get<bool>() : s["ads"]["interstitialShowing"].get<bool>();
  }
};

TEST_P(ProgressScenario, AKillAfterTheRewardNeitherReplaysTheLevelNorPaysItTwice) {
  Launch();
  GameController::SetKeysCount(GetParam().keys);
  StartPlaying();
  Cmd({{"cmd", "clock"}, {"advance", 600}});  // past the first interstitial's time gate
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(ContinueFromWinStage());
  ASSERT_TRUE(WaitUntil([this] { return Up(); }, 3.0f)) << GetParam().what << " did not come up";
  const int paid = State()["coins"];
  EXPECT_GE(paid, 14) << "the reward is paid as the player goes on";

  Cmd({{"cmd", "relaunch"}});
  const json state = State();
  EXPECT_EQ(state["currentLevelId"], 1) << "the finished level is not played again";
  EXPECT_EQ(state["actualLevelId"], 1);
  EXPECT_EQ(state["coins"], paid) << "and its reward is not paid again";
}

INSTANTIATE_TEST_SUITE_P(AfterTheReward, ProgressScenario,
                         ::testing::Values(Interruption{"Interstitial", 0}, Interruption{"ChestRoom", 3}),
                         [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.what); });

}  // namespace
