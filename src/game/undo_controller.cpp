// UndoController: the snapshots before swipes and putting the cars back.
#include "game/undo_controller.h"

#include "board/board_occupancy.h"
#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "game/level_controller.h"
#include "platform/log.h"

std::vector<UndoController::Snapshot> UndoController::history_;

namespace {

// The car on the board placed from `data`, or null once it has left.
MovableController* OnBoard(const MovableObjectData& data) {
  for (MovableController* car : LevelObjectsSpawner::Movables())
    if (car->Data() == data) return LiveBoard::HasLeft(*car) ? nullptr : car;
  return nullptr;
}

}  // namespace

void UndoController::Awake() { history_.clear(); }

void UndoController::Clear() { history_.clear(); }

void UndoController::RecordSwipe() {
  if (!LevelController::IsPlaying() || !LiveBoard::AtRest()) return;
  // The last snapshot is spent when its swipe moved nothing on the board (a bump, a car
  // that drove off): this one takes its place, so such swipes never pile up.
  const bool spent = !history_.empty() && !Changes(history_.back());
  if (!spent && history_.size() >= kMaxSnapshots) history_.erase(history_.begin());
  Snapshot& snapshot = spent ? history_.back() : history_.emplace_back();
  snapshot.clear();
  snapshot.reserve(LevelObjectsSpawner::Movables().size());
  for (const MovableController* car : LevelObjectsSpawner::Movables())
    if (!LiveBoard::HasLeft(*car)) snapshot.emplace_back(car->Data(), car->CreateState());
}

bool UndoController::Changes(const Snapshot& snapshot) {
  for (const auto& [data, state] : snapshot) {
    const MovableController* car = OnBoard(data);
    if (car != nullptr && engine::Distance(car->Position(), state.position) > 1e-3f) return true;
  }
  return false;
}

bool UndoController::CanUndo() {
  if (!LevelController::IsPlaying() || !LiveBoard::AtRest()) return false;
  for (auto it = history_.rbegin(); it != history_.rend(); ++it)
    if (Changes(*it)) return true;
  return false;
}

bool UndoController::Undo() {
  if (!CanUndo()) return false;
  // Snapshots that would move nothing (their swipe drove a car off) are spent.
  while (!Changes(history_.back())) history_.pop_back();
  const Snapshot& snapshot = history_.back();
  for (const auto& [data, state] : snapshot) {
    const MovableController* car = OnBoard(data);
    if (car != nullptr && BoardOccupancy::ObstacleHolds(state.position, car->HalfExtents())) {
      engine::Log::Info("[UndoController]: a barrier is closed where a car stood; undo once it opens");
      return false;
    }
  }
  for (const auto& [data, state] : snapshot)
    if (MovableController* car = OnBoard(data)) car->Init(state, data);
  history_.pop_back();
  return true;
}
