// HintController: the hint: the next swipe of an optimal solution from where the cars
// stand now. It reads the board into the grid model (LiveBoard), solves it, and keeps the
// solution, so that a player who follows it gets the next hint without a new search.
// While the level's key waits on the board, an optimal solution that takes it is
// preferred.
#pragma once

#include <string>
#include <vector>

#include "level/board_grid.h"
#include "platform/game_object.h"
#include "platform/object.h"

struct Level;
class MovableController;

class HintController final : public engine::Behaviour {
 public:
  // States the in-game search may store (about 40 bytes each) before it gives up.
  static constexpr std::size_t kMaxStates = 500000;

  // Find's reason while cars still move (a hint asked for now can wait for the rest).
  static constexpr const char* kNotAtRest = "the board is not at rest";

  struct Hint {
    engine::Ref<MovableController> car;  // weak: a hint kept for later may outlive its car
    int record = -1;  // the car's placement record in the level
    Direction direction = Direction::Up;
  };

  // The next swipe from the board as it stands; false with `why` set when there is none
  // now (not in play, the board not at rest, no solution within the search's budget).
  static bool Find(Hint& out, std::string& why);

  void Awake() override;

 private:
  static const Level* level_;
  static BoardGrid grid_;
  // The last solution found: the state before each of its swipes, and the swipes.
  static std::vector<BoardGrid::State> path_;
  static std::vector<BoardGrid::Move> moves_;
};
