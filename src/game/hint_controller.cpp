// HintController: reading the board, solving it and following the last solution.
#include "game/hint_controller.h"

#include "board/live_board.h"
#include "game/level_controller.h"
#include "level/level.h"
#include "level/level_solver.h"
#include "platform/log.h"

const Level* HintController::level_ = nullptr;
BoardGrid HintController::grid_;
std::vector<BoardGrid::State> HintController::path_;
std::vector<BoardGrid::Move> HintController::moves_;

void HintController::Awake() {
  level_ = nullptr;
  path_.clear();
  moves_.clear();
}

bool HintController::Find(Hint& out, std::string& why) {
  const auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  const Level* level = LevelController::CurrentLevel();
  if (!LevelController::IsPlaying()) return fail("no level is being played");
  if (level != level_) {
    path_.clear();
    moves_.clear();
    level_ = nullptr;
    std::string error;
    if (!BoardGrid::FromLevel(*level, grid_, &error)) return fail(error);
    level_ = level;
  }
  if (!LiveBoard::AtRest()) return fail(kNotAtRest);
  BoardGrid::State now;
  if (!LiveBoard::Read(*level, grid_, now)) return fail("a car stands off the board's cells");
  if (grid_.Empty(now)) return fail("every car has left");
  std::size_t step = 0;
  while (step < path_.size() && !(path_[step] == now)) ++step;
  if (step == path_.size()) {
    SolverOptions options;
    options.maxStates = kMaxStates;
    const SolverResult r = SolveBoardPreferringKey(grid_, now, LevelController::KeyOffered(*level), options);
    path_.clear();
    moves_.clear();
    if (!r.Solved() || r.moves.empty()) {
      const std::string reason = r.status == SolverResult::Status::GaveUp ? "the search gave up" : "no solution from here";
      engine::Log::Info("[HintController]: no hint: " + reason);
      return fail(reason);
    }
    BoardGrid::State s = now;
    for (const BoardGrid::Move& m : r.moves) {
      path_.push_back(s);
      grid_.Apply(s, m);
    }
    moves_ = r.moves;
    step = 0;
  }
  out.record = moves_[step].car;
  out.direction = moves_[step].direction;
  out.car = LiveBoard::CarOfRecord(*level, out.record);
  if (out.car == nullptr) return fail("the car is not on the board");
  return true;
}
