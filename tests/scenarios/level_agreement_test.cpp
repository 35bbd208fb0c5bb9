// The grid model agrees with the game: every shipped level is played through the whole
// headless game, swipe by swipe as the solver solves it, and after every swipe the cars
// stand where the model says, the key is taken when the model drives over it, and the
// win stage comes with exactly par swipes. The levels are dealt out over a few CTest
// cases so that `ctest -j` plays them side by side. By default every hand-made level and
// every fifth generated one is played (each band and board size among them), which keeps
// the run short; UNPARK_ALL_LEVELS=1 plays every level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "board/movable_controller.h"
#include "game/game_controller.h"
#include "game/game_fixture.h"
#include "game/level_controller.h"
#include "level/board_grid.h"
#include "level/level_solver.h"

namespace {

using game_testing::GameTest;

constexpr int kShards = 8;

std::string Describe(const BoardGrid& grid, const BoardGrid::State& model, const BoardGrid::State& live) {
  std::ostringstream out;
  for (int i = 0; i < grid.CarCount(); ++i) {
    const int m = model.pos[static_cast<std::size_t>(i)], l = live.pos[static_cast<std::size_t>(i)];
    if (m != l)
      out << " car " << i << (grid.GetCar(i).alongX ? " column " : " row ") << "model " << (m == BoardGrid::kGone ? "gone" : std::to_string(m))
          << ", game " << (l == BoardGrid::kGone ? "gone" : std::to_string(l)) << ";";
  }
  return out.str();
}

class LevelAgreement : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  // Starts level `index` of the database at the same level counter, through a relaunch.
  void Start(int index) {
    GameController::SetActualLevelId(index);
    GameController::SetCurrentLevelId(index);
    sim->Step(1);  // the prefs reach the disk at the end of the frame
    Cmd({{"cmd", "relaunch"}});
    StartPlaying();
  }

  // Plays the solver's solution of the current level and checks the game against the
  // model after every swipe.
  void PlayAgainstModel(int index) {
    const Level& level = *LevelController::CurrentLevel();
    SCOPED_TRACE("level " + std::to_string(index) + " \"" + level.name + "\"");
    BoardGrid grid;
    ASSERT_TRUE(BoardGrid::FromLevel(level, grid));
    bool keyWaiting = LevelController::KeyOffered(level);
    // The key's way when it is offered, so that the game's key pickup is played too.
    const SolverResult solution = SolveBoardPreferringKey(grid, grid.Initial(), keyWaiting);
    ASSERT_TRUE(solution.Solved());
    EXPECT_EQ(solution.Swipes(), level.par);
    BoardGrid::State model = grid.Initial(), live;
    ASSERT_TRUE(LiveBoard::Read(level, grid, live));
    ASSERT_EQ(live, model) << Describe(grid, model, live);
    EXPECT_EQ(State()["level"]["key"]["active"], keyWaiting);
    int keys = GameController::KeysCount();
    for (std::size_t k = 0; k < solution.moves.size(); ++k) {
      const BoardGrid::Move move = solution.moves[k];
      const std::string what = "swipe " + std::to_string(k + 1) + " of " + std::to_string(solution.moves.size()) +
                               ": car " + std::to_string(move.car) + " " + ToString(move.direction);
      ASSERT_FALSE(GameController::WinStage()) << what << ": the level ended early";
      const int listIndex = ListIndexOf(move.car);
      ASSERT_GE(listIndex, 0) << what << ": the car is not on the board";
      const BoardGrid::Result expected = grid.Apply(model, move);
      Swipe(listIndex, ToString(move.direction));
      if (k + 1 < solution.moves.size()) {
        ASSERT_TRUE(WaitUntil([&] { return LiveBoard::Read(level, grid, live); }, 6.0f))
            << what << ": the board never came to rest " << State()["level"]["cars"].dump();
        ASSERT_EQ(live, model) << what << ":" << Describe(grid, model, live);
      } else {
        ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 8.0f))
            << what << ": no win " << State()["level"]["cars"].dump();
      }
      if (expected.passesKey && keyWaiting) {
        ++keys;
        keyWaiting = false;
      }
      ASSERT_EQ(GameController::KeysCount(), keys) << what << (expected.passesKey ? ": the key was not taken" : ": a key was taken");
    }
    EXPECT_FALSE(keyWaiting) << "an offered key that the solution drives over stays on the board";
    EXPECT_EQ(State()["invariants"], "");
  }
};

TEST_P(LevelAgreement, EveryShippedLevelSolvedByTheModelWinsInTheGameWithExactlyPar) {
  WithoutTutorials();  // the solver's swipes, not the tutorials' scripts
  Launch();
  const int count = GameController::LevelDatabase().LevelsCount();
  ASSERT_GE(count, 200);
  const char* all = std::getenv("UNPARK_ALL_LEVELS");
  const bool every = all != nullptr && std::string(all) == "1";
  const int handMade = 23;  // assets/levels_handmade.json
  int played = 0;
  for (int index = GetParam(); index < count; index += kShards) {
    if (!every && index >= handMade && (index / kShards) % 5 != 0) continue;
    Start(index);
    ASSERT_EQ(GameController::ActualLevelId(), index);
    PlayAgainstModel(index);
    if (HasFatalFailure()) return;
    ++played;
  }
  RecordProperty("levels", played);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelAgreement, ::testing::Range(0, kShards));

}  // namespace
