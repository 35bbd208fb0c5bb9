// LaneBoard: the lane masks of a grid, packing states and filling the occupancy.
#include "level/lane_board.h"

// Turns a grid's walls and cars into bit masks once, in the constructor, so that searches only
// combine ready masks. Each car gets its lane and, for every position where it fits, a mask of the
// cells it covers, which Fill lays over the walls. Pack and Unpack convert between the grid's
// state and the packed key, and Remaining counts the cars that have not left.
LaneBoard::LaneBoard(const BoardGrid& grid) : count_(grid.CarCount()) {
  const engine::Vector2Int size = grid.Size();
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      if (!grid.IsWall(x, y)) continue;
      walls_.Set(y, x);
      walls_.Set(16 + x, y);
    }
  }
  for (int i = 0; i < count_; ++i) {
    const BoardGrid::Car& car = grid.GetCar(i);
    Lane& lane = cars_[static_cast<std::size_t>(i)];
    lane.alongX = car.alongX;
    lane.length = static_cast<std::uint8_t>(car.length);
    const int across = car.alongX ? car.start.y : car.start.x;
    lane.line = static_cast<std::uint8_t>((car.alongX ? 0 : 16) + across);
    lane.lastLine = static_cast<std::uint8_t>(lane.line + car.span - 1);
    lane.extent = static_cast<std::uint8_t>(car.alongX ? size.x : size.y);
    for (int line = 0; line < lane.extent; ++line) {
      for (int j = across; j < across + car.span; ++j) {
        const int x = car.alongX ? line : j, y = car.alongX ? j : line;
        if (grid.IsMovingWall(x, y)) lane.moving |= 1u << line;
        if (grid.HasKey() && grid.KeyCell() == engine::Vector2Int{x, y}) lane.key |= 1u << line;
      }
    }
  }
  bodies_.assign(static_cast<std::size_t>(count_) * 16, Occupancy{});
  for (int i = 0; i < count_; ++i) {
    const Lane& c = cars_[static_cast<std::size_t>(i)];
    const int across = (c.line & 15), span = c.lastLine - c.line + 1;
    // Extent 15 and length 2 give positions 0..13. The slots after them stay empty, so a car at
    // kGone adds no cells in Fill.
    for (int p = 0; p + c.length <= c.extent; ++p) {
      Occupancy& o = bodies_[static_cast<std::size_t>(i) * 16 + static_cast<std::size_t>(p)];
      const int along = c.alongX ? 0 : 16, crossing = c.alongX ? 16 : 0;
      for (int j = 0; j < span; ++j) {
        for (int k = 0; k < c.length; ++k) {
          // Each cell is set in its row and in its column, so cars of both axes meet it.
          o.Set(along + across + j, p + k);
          o.Set(crossing + p + k, across + j);
        }
      }
    }
  }
}

LaneBoard::Key LaneBoard::Pack(const BoardGrid::State& s) const {
  Key k;
  for (int i = 0; i < count_; ++i) Put(k, i, s.pos[static_cast<std::size_t>(i)]);
  return k;
}

BoardGrid::State LaneBoard::Unpack(const Key& k) const {
  BoardGrid::State s;
  // Slots past the last car hold kGone too.
  s.pos.fill(BoardGrid::kGone);
  for (int i = 0; i < count_; ++i) s.pos[static_cast<std::size_t>(i)] = Get(k, i);
  return s;
}

int LaneBoard::Remaining(const Key& k) const {
  int n = 0;
  for (int i = 0; i < count_; ++i) n += Get(k, i) != BoardGrid::kGone;
  return n;
}
