// LaneBoard: the lane masks of a grid, packing states and filling the occupancy.
#include "level/lane_board.h"

LaneBoard::LaneBoard(const BoardGrid& grid) : count_(grid.CarCount()) {
  const engine::Vector2Int size = grid.Size();
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      if (!grid.IsWall(x, y)) continue;
      walls_.rows[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(1u << x);
      walls_.cols[static_cast<std::size_t>(x)] |= static_cast<std::uint16_t>(1u << y);
    }
  }
  for (int i = 0; i < count_; ++i) {
    const BoardGrid::Car& car = grid.GetCar(i);
    Lane& lane = cars_[static_cast<std::size_t>(i)];
    lane.alongX = car.alongX;
    lane.length = static_cast<std::uint8_t>(car.length);
    lane.span = static_cast<std::uint8_t>(car.span);
    lane.across = static_cast<std::uint8_t>(car.alongX ? car.start.y : car.start.x);
    lane.extent = static_cast<std::uint8_t>(car.alongX ? size.x : size.y);
    for (int line = 0; line < lane.extent; ++line) {
      for (int j = lane.across; j < lane.across + lane.span; ++j) {
        const int x = car.alongX ? line : j, y = car.alongX ? j : line;
        if (grid.IsMovingWall(x, y)) lane.moving |= 1u << line;
        if (grid.HasKey() && grid.KeyCell() == engine::Vector2Int{x, y}) lane.key |= 1u << line;
      }
    }
  }
  bodies_.assign(static_cast<std::size_t>(count_) * 16, Occupancy{});
  for (int i = 0; i < count_; ++i) {
    const Lane& c = cars_[static_cast<std::size_t>(i)];
    for (int p = 0; p + c.length <= c.extent; ++p) {
      Occupancy& o = bodies_[static_cast<std::size_t>(i) * 16 + static_cast<std::size_t>(p)];
      std::uint16_t* along = c.alongX ? o.rows.data() : o.cols.data();
      std::uint16_t* across = c.alongX ? o.cols.data() : o.rows.data();
      const auto body = static_cast<std::uint16_t>(((1u << c.length) - 1u) << p);
      const auto width = static_cast<std::uint16_t>(((1u << c.span) - 1u) << c.across);
      for (int j = 0; j < c.span; ++j) along[c.across + j] |= body;
      for (int j = 0; j < c.length; ++j) across[p + j] |= width;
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
  s.pos.fill(BoardGrid::kGone);
  for (int i = 0; i < count_; ++i) s.pos[static_cast<std::size_t>(i)] = Get(k, i);
  return s;
}

int LaneBoard::Remaining(const Key& k) const {
  int n = 0;
  for (int i = 0; i < count_; ++i) n += Get(k, i) != BoardGrid::kGone;
  return n;
}
