// UndoController: takes back the last swipe. Before each swipe made on a board at rest it
// keeps a snapshot of every car on the board (their own CreateState records); an undo
// puts the cars back with Init(State, data), only while the board is at rest.
//
// What an undo never changes: cars that have left stay gone (the level's exit count and
// its finish are final), a key that was taken stays taken (it is not placed again and
// the count is kept), coins and counters are untouched. So an undo after a car drove off
// takes back the last swipe that moved a car still on the board. A swipe made while cars
// are still moving belongs to the swipe before it: one undo takes back both. A swipe that
// moved nothing on the board leaves no snapshot behind (the next one replaces it). The
// history is dropped whenever the level's cars are placed afresh (a new level, a replay).
#pragma once

#include <utility>
#include <vector>

#include "board/movable_controller.h"
#include "level/movable_object_data.h"
#include "platform/game_object.h"

class UndoController final : public engine::Behaviour {
 public:
  // Snapshots kept; the oldest go first beyond this.
  static constexpr std::size_t kMaxSnapshots = 200;

  // Called just before a swipe drives a car.
  static void RecordSwipe();
  // Whether an undo would put a car back now: in play, the board at rest, and some
  // snapshot differs from where the cars on the board stand.
  static bool CanUndo();
  // Puts the cars back as they stood before the last swipe that can be taken back;
  // false (nothing changes) when CanUndo is false or a car would land on a closed barrier.
  static bool Undo();
  static void Clear();
  static int SnapshotsCount();

  using Snapshot = std::vector<std::pair<MovableObjectData, MovableController::State>>;

 private:
  // Whether restoring `snapshot` would move a car that is still on the board.
  static bool Changes(const Snapshot& snapshot);
};
