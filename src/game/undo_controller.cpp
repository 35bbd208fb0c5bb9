// UndoController: the snapshots before swipes and putting the cars back.
#include "game/undo_controller.h"

#include "board/board_occupancy.h"
#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "game/level_controller.h"
#include "platform/app.h"
#include "platform/log.h"

namespace {

// The snapshots of the running App; the cars placed afresh drop them (Clear).
struct History final : engine::AppModule {
  std::vector<UndoController::Snapshot> snapshots;
};

std::vector<UndoController::Snapshot>& Snapshots() {
  return engine::App::current()->GetOrAddModule<History>()->snapshots;
}

// The car on the board placed from `data`, or null once it has left.
MovableController* OnBoard(const MovableObjectData& data) {
  for (MovableController* car : LevelObjectsSpawner::Movables())
    if (car->Data() == data) return LiveBoard::HasLeft(*car) ? nullptr : car;
  return nullptr;
}

}  // namespace

void UndoController::Clear() { Snapshots().clear(); }

int UndoController::SnapshotsCount() { return static_cast<int>(Snapshots().size()); }

void UndoController::RecordSwipe() {
  if (!LevelController::IsPlaying() || !LiveBoard::AtRest()) return;
  std::vector<Snapshot>& history = Snapshots();
  // The last snapshot is spent when its swipe moved nothing on the board (a bump, a car
  // that drove off): this one takes its place, so such swipes never pile up.
  const bool spent = !history.empty() && !Changes(history.back());
  if (!spent && history.size() >= kMaxSnapshots) history.erase(history.begin());
  Snapshot& snapshot = spent ? history.back() : history.emplace_back();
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
  const std::vector<Snapshot>& history = Snapshots();
  for (auto it = history.rbegin(); it != history.rend(); ++it)
    if (Changes(*it)) return true;
  return false;
}

bool UndoController::Undo() {
  if (!CanUndo()) return false;
  std::vector<Snapshot>& history = Snapshots();
  // Snapshots that would move nothing (their swipe drove a car off) are spent.
  while (!Changes(history.back())) history.pop_back();
  const Snapshot& snapshot = history.back();
  for (const auto& [data, state] : snapshot) {
    const MovableController* car = OnBoard(data);
    if (car != nullptr && BoardOccupancy::ObstacleHolds(state.position, car->HalfExtents())) {
      engine::Log::Info("[UndoController]: a barrier is closed where a car stood; undo once it opens");
      return false;
    }
  }
  for (const auto& [data, state] : snapshot)
    if (MovableController* car = OnBoard(data)) car->Init(state, data);
  history.pop_back();
  return true;
}
