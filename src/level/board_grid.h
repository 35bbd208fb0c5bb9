// The board rules on a grid, without engine objects, for the solver, the validator, the
// generator and the in-game hint: a swipe drives one car forwards or backwards along its
// axis until the next cell ahead is taken (it stops on the last free cell, which is where
// the physics snap puts a car that touched a blocker) or until it leaves the board onto
// the road around it. Every edge cell of every side opens onto a road.
//
// Moving obstacles (barrier arms) block their footprint at all times, and a swipe whose
// first blocker would be one is not a move of the model: whether the car stops there or
// drives through depends on the barrier's phase, so a solution never relies on it.
// Key cells never block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/placement.h"
#include "platform/math.h"

struct Level;

// Directions in world terms: Up = +z (towards the far edge, grid y - 1), Down = -z,
// Right = +x, Left = -x. A finger moving up the screen drives a car Up.
enum class Direction : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };
const char* ToString(Direction d);

class BoardGrid {
 public:
  static constexpr int kMaxSide = 15;  // cells per side the grid (and the state key) hold
  static constexpr int kMaxCars = 32;
  static constexpr std::uint8_t kGone = 15;  // position value of a car that left the board

  struct Car {
    CellRect start;    // cells at the level's start
    bool alongX;       // drives along world x (Left/Right), else along z (Up/Down)
    int length;        // cells along the axis
    int span;          // cells across the axis
    int travel;        // number of positions along the axis: board extent - length + 1
  };

  // Positions of the cars along their own axis (the lowest column or row they cover), or
  // kGone. The same layout the solver packs into its keys.
  struct State {
    std::array<std::uint8_t, kMaxCars> pos{};
    friend bool operator==(const State&, const State&) = default;
  };

  struct Move {
    int car = 0;
    Direction direction = Direction::Up;
  };

  enum class Outcome : std::uint8_t {
    Blocked,  // the cell ahead is taken: the car does not move
    Slides,   // the car moves and stops on the last free cell
    Leaves,   // the car drives off the board onto the road
    Timed,    // the first blocker is a moving obstacle: depends on its phase, no move
  };
  struct Result {
    Outcome outcome = Outcome::Blocked;
    int cells = 0;            // cells travelled on the board (before leaving)
    bool passesKey = false;   // the car drives over the key cell
  };

  // A grid for `level`, whose records must be valid (level_validator.h); false with
  // `error` set when the board or the car count is beyond what the grid holds.
  static bool FromLevel(const Level& level, BoardGrid& out, std::string* error = nullptr);

  BoardGrid() = default;
  BoardGrid(engine::Vector2Int size, std::vector<Car> cars, std::vector<CellRect> walls,
            std::vector<CellRect> movingWalls, bool hasKey, engine::Vector2Int key);

  engine::Vector2Int Size() const { return size_; }
  int CarCount() const { return static_cast<int>(cars_.size()); }
  const Car& GetCar(int i) const { return cars_[static_cast<std::size_t>(i)]; }
  bool HasKey() const { return hasKey_; }
  engine::Vector2Int KeyCell() const { return key_; }
  State Initial() const;
  bool Empty(const State& s) const;
  int Remaining(const State& s) const;
  // Cells of car `i` in `s` (meaningless for a car that left).
  CellRect CellsOf(const State& s, int i) const;

  // What a swipe does in `s`; `Apply` also performs it (Slides or Leaves).
  Result Probe(const State& s, Move m) const;
  Result Apply(State& s, Move m) const;

  bool IsWall(int x, int y) const { return Test(walls_, x, y); }
  bool IsMovingWall(int x, int y) const { return Test(moving_, x, y); }

  // True when car `i` can never leave: obstacles stand in its lane on both sides.
  bool WalledIn(int i) const;

  // Occupancy: bit y * 16 + x set for every taken cell (walls and cars).
  using Bits = std::array<std::uint64_t, 4>;
  Bits Occupancy(const State& s) const;
  // The same swipe against a prepared occupancy (the solver's fast path).
  Result Probe(const State& s, const Bits& occupied, Move m) const;
  static bool Test(const Bits& b, int x, int y) { return (b[static_cast<std::size_t>(y) >> 2] >> (((y & 3) << 4) + x)) & 1u; }
  static void Set(Bits& b, int x, int y) { b[static_cast<std::size_t>(y) >> 2] |= std::uint64_t{1} << (((y & 3) << 4) + x); }

 private:
  engine::Vector2Int size_{0};
  std::vector<Car> cars_;
  Bits walls_{};
  Bits moving_{};
  bool hasKey_ = false;
  engine::Vector2Int key_{0};
};
