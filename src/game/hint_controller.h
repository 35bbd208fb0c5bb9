// HintController: the hint: the next swipe of an optimal solution from where the cars
// stand now. It reads the board into the grid model (LiveBoard), solves it, and keeps the
// solution, so that a player who follows it gets the next hint without a new search.
// While the level's key waits on the board, an optimal solution that takes it is
// preferred. A search that does not end at once goes on in slices, one each frame
// (Update), so a hint never stalls a frame; meanwhile Find answers kThinking and
// Thinking() is true. A slice is bounded by time in a player's frame and by states in a
// driver's (SearchSlice). The search and the solution are fields of the scene
// component, which the scene recreates on a reload (a search under way goes with it);
// the static calls forward to the live instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/board_grid.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/time.h"

struct Level;
class MovableController;
class KeyPreferringSearch;

class HintController final : public engine::Behaviour {
 public:
  // States the in-game search may store (40 to 56 bytes each) before it gives up.
  static constexpr std::size_t kMaxStates = 500000;
  // In a player's frame (engine::Time::wallClockFrame) a slice runs chunks of
  // kChunkStates expanded states until kSliceSeconds have passed on `clock`: about as long
  // on a slow phone as on a desktop, at most one chunk over the budget, and a slow phone
  // takes more frames instead (bench/solver_bench.cpp HintSlicesAtDeepestLevel; the
  // browser's figures: docs/levels.md).
  static constexpr double kSliceSeconds = 0.001;
  static constexpr std::size_t kChunkStates = 32;
  // In a frame a driver or a test gives, a slice is kSliceStates states: the frame a hint
  // lands on is then the same on every machine (part of a replay's hashes).
  static constexpr std::size_t kSliceStates = 1000;
  // Seconds on a steady clock; a test may put one of its own.
  using Clock = engine::SteadyClock;
  static Clock clock;
  // One slice of `search`, bounded by time when `wallClock`; true once it has ended.
  static bool SearchSlice(KeyPreferringSearch& search, bool wallClock);

  // Find's reasons while cars still move and while the search runs (a hint asked for
  // now can wait for either).
  static constexpr const char* kNotAtRest = "the board is not at rest";
  static constexpr const char* kThinking = "the hint is thinking";

  struct Hint {
    engine::Ref<MovableController> car;  // weak: a hint kept for later may outlive its car
    int record = -1;  // the car's placement record in the level
    Direction direction = Direction::Up;
  };

  // The next swipe from the board as it stands; false with `why` set when there is none
  // now (not in play, the board not at rest, still thinking, no solution within the
  // search's budget). A position already searched without a solution answers at once.
  static bool Find(Hint& out, std::string& why);
  static bool Thinking() { return instance != nullptr && instance->search_ != nullptr; }

  static HintController* instance;

  HintController();
  ~HintController() override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool FindHint(Hint& out, std::string& why);
  void Forget();
  void Finish();
  // Runs one slice of the search: at most one a frame, whether Find or Update runs it.
  bool Slice();

  const Level* level_ = nullptr;
  // Declared before the search, which reads it and so goes first.
  BoardGrid grid_;
  // The last solution found: the state before each of its swipes, and the swipes.
  std::vector<BoardGrid::State> path_;
  std::vector<BoardGrid::Move> moves_;
  // The search under way, from `from_`; the position last found without a hint and why.
  std::unique_ptr<KeyPreferringSearch> search_;
  int slicedFrame_ = -1;  // the frame of the last slice
  BoardGrid::State from_;
  bool failed_ = false;
  BoardGrid::State failedAt_;
  std::string failure_;
};
