// HintController: reading the board, solving it in slices and following the last solution.
#include "game/hint_controller.h"

#include "board/live_board.h"
#include "board/movable_controller.h"
#include "game/level_controller.h"
#include "level/level.h"
#include "level/level_solver.h"
#include "platform/log.h"
#include "platform/time.h"

// Answers with the next swipe of a solution found from the live board. FindHint reads the cars
// into a grid state and looks for it in path_, the states before each swipe of the last solution;
// a miss starts a search from that state. Slice advances the search from FindHint or Update, and
// Finish turns its result into path_ and moves_ or into a remembered failure.
HintController* HintController::instance = nullptr;
HintController::Clock HintController::clock = &engine::SteadySeconds;

bool HintController::SearchSlice(KeyPreferringSearch& search, bool wallClock) {
  if (!wallClock) return search.Step(kSliceStates);
  return engine::StepFor(kSliceSeconds, [&search] { return search.Step(kChunkStates); }, clock);
}

// Out of line: the search's type is complete only here.
HintController::HintController() = default;
HintController::~HintController() = default;

void HintController::Awake() { instance = this; }

void HintController::OnDestroy() {
  // A newer component may already have put itself here in Awake; its pointer must stay.
  if (instance == this) instance = nullptr;
}

void HintController::Forget() {
  path_.clear();
  moves_.clear();
  search_.reset();
  failed_ = false;
}

void HintController::Update() {
  if (search_ == nullptr) return;
  if (!LevelController::IsPlaying() || LevelController::CurrentLevel() != level_) {
    search_.reset();  // the level it was for is over
    return;
  }
  if (slicedFrame_ == engine::Time::frameCount()) return;  // Find ran this frame's slice
  if (Slice()) Finish();
}

bool HintController::Slice() {
  slicedFrame_ = engine::Time::frameCount();
  return SearchSlice(*search_, engine::Time::wallClockFrame());
}

// Keeps the ended search's solution, or the position it found none from and why.
void HintController::Finish() {
  const SolverResult& r = search_->Result();
  path_.clear();
  moves_.clear();
  // Solved without moves counts as a failure too, since there is no swipe to show.
  if (!r.Solved() || r.moves.empty()) {
    failed_ = true;
    failedAt_ = from_;
    failure_ = r.status == SolverResult::Status::GaveUp ? "the search gave up" : "no solution from here";
    engine::Log::Info("[HintController]: no hint: " + failure_);
  } else {
    // Replays the solution so that path_[i] is the state before moves_[i]. Three swipes store
    // three states; the state after the last one is not kept.
    BoardGrid::State s = from_;
    for (const BoardGrid::Move& m : r.moves) {
      path_.push_back(s);
      grid_.Apply(s, m);
    }
    moves_ = r.moves;
  }
  search_.reset();
}

bool HintController::Find(Hint& out, std::string& why) {
  if (instance != nullptr) return instance->FindHint(out, why);
  why = "no level is being played";
  return false;
}

bool HintController::FindHint(Hint& out, std::string& why) {
  const auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  const Level* level = LevelController::CurrentLevel();
  if (!LevelController::IsPlaying()) return fail("no level is being played");
  if (level != level_) {
    Forget();
    // Stays null if the level cannot be read into the grid, so the next call tries again instead
    // of using that grid.
    level_ = nullptr;
    std::string error;
    if (!BoardGrid::FromLevel(*level, grid_, &error)) return fail(error);
    level_ = level;
  }
  if (!LiveBoard::AtRest()) return fail(kNotAtRest);
  BoardGrid::State now;
  if (!LiveBoard::Read(*level, grid_, now)) return fail("a car stands off the board's cells");
  if (grid_.Empty(now)) return fail("every car has left");
  if (failed_ && failedAt_ == now) return fail(failure_);
  // The index of the state is the index of its swipe: after following two swipes the board equals
  // path_[2], and the hint is moves_[2].
  std::size_t step = 0;
  while (step < path_.size() && !(path_[step] == now)) ++step;
  if (step == path_.size()) {
    // A search from another position is not waited for; the new one below replaces it.
    if (search_ != nullptr && from_ == now) return fail(kThinking);
    SolverOptions options;
    options.maxStates = kMaxStates;
    // The first slice now: most searches end in it and the hint shows this frame.
    search_ = std::make_unique<KeyPreferringSearch>(grid_, now, LevelController::KeyOffered(*level), options);
    // Set before the slice, because Finish replays the solution from from_.
    from_ = now;
    if (!Slice()) return fail(kThinking);
    Finish();
    if (failed_) return fail(failure_);
    step = 0;
  }
  out.record = moves_[step].car;
  out.direction = moves_[step].direction;
  out.car = LiveBoard::CarOfRecord(*level, out.record);
  if (out.car == nullptr) return fail("the car is not on the board");
  return true;
}
