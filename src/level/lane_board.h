// LaneBoard: the rules of a BoardGrid as bit masks, for the searches' inner loops. A state
// is a packed key (4 bits per car: its position along its axis, or BoardGrid::kGone), the
// taken cells are one 16-bit mask per row and one per column, and a swipe is a few mask
// operations on the car's lane (the rows or columns it covers): the nearest taken line
// ahead is the lowest or highest set bit, with no loop over cells and no allocation.
// It gives exactly BoardGrid::Probe's results (tests/level/lane_board_test.cpp).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "level/board_grid.h"

class LaneBoard {
 public:
  // 4 bits per car, cars 0..15 in w[0] and 16..31 in w[1].
  struct Key {
    std::uint64_t w[2] = {0, 0};
    friend bool operator==(const Key&, const Key&) = default;
  };
  static std::uint8_t Get(const Key& k, int car) {
    return static_cast<std::uint8_t>((k.w[car >> 4] >> ((car & 15) * 4)) & 15u);
  }
  static void Put(Key& k, int car, std::uint8_t v) {
    const int shift = (car & 15) * 4;
    k.w[car >> 4] = (k.w[car >> 4] & ~(std::uint64_t{15} << shift)) | (std::uint64_t{v} << shift);
  }

  // Bit x of rows[y] and bit y of cols[x] are set for every taken cell (walls and cars).
  struct Occupancy {
    std::array<std::uint16_t, 16> rows{};
    std::array<std::uint16_t, 16> cols{};
    void Add(const Occupancy& o) {
      for (std::size_t i = 0; i < 16; ++i) rows[i] = static_cast<std::uint16_t>(rows[i] | o.rows[i]);
      for (std::size_t i = 0; i < 16; ++i) cols[i] = static_cast<std::uint16_t>(cols[i] | o.cols[i]);
    }
  };

  explicit LaneBoard(const BoardGrid& grid);

  int CarCount() const { return count_; }
  bool AlongX(int car) const { return cars_[static_cast<std::size_t>(car)].alongX; }
  Key Pack(const BoardGrid::State& s) const;
  BoardGrid::State Unpack(const Key& k) const;
  int Remaining(const Key& k) const;
  // The positions of the first `cars` cars of a key, one byte each (the inner loops' form).
  static void Decode(const Key& k, int cars, std::uint8_t* pos) {
    for (int i = 0; i < cars; ++i) pos[i] = static_cast<std::uint8_t>((k.w[i >> 4] >> ((i & 15) * 4)) & 15u);
  }
  // The walls and the cars at `pos`: one prepared mask per car and position, no loop
  // over cells.
  void Fill(const std::uint8_t* pos, Occupancy& o) const {
    o = walls_;
    for (int i = 0; i < count_; ++i) o.Add(bodies_[static_cast<std::size_t>(i) * 16 + pos[i]]);
  }
  void Fill(const Key& k, Occupancy& o) const {
    std::uint8_t pos[BoardGrid::kMaxCars] = {};
    Decode(k, count_, pos);
    Fill(pos, o);
  }

  // One way of one car's swipe, packed for the inner loops.
  struct Swipe {
    BoardGrid::Outcome outcome;
    std::uint8_t cells;
    bool passesKey;
  };

  // What driving `car` towards its lane's low end (Up or Left) or high end (Down or Right)
  // does; the same Result BoardGrid::Probe gives for that swipe.
  BoardGrid::Result Probe(const Key& k, const Occupancy& o, int car, bool towardsLow) const {
    Swipe both[2];
    Probe(Get(k, car), o, car, both);
    const Swipe& w = both[towardsLow ? 0 : 1];
    return {w.outcome, w.cells, w.passesKey};
  }

  // Both swipes of `car` at position `p` at once ([0] towards the low end, [1] the high
  // end): one read of its lane, then a bit scan each way. Blocked for a car that left.
  [[gnu::always_inline]] void Probe(int p, const Occupancy& o, int car, Swipe (&out)[2]) const {
    const Lane& c = cars_[static_cast<std::size_t>(car)];
    if (p == BoardGrid::kGone) {
      out[0] = out[1] = Swipe{BoardGrid::Outcome::Blocked, 0, false};
      return;
    }
    const std::uint16_t* lines = c.alongX ? o.rows.data() : o.cols.data();
    std::uint32_t taken = lines[c.across];
    for (int j = 1; j < c.span; ++j) taken |= lines[c.across + j];
    const std::uint32_t any = taken | c.moving;
    const std::uint32_t below = (1u << p) - 1u;                    // lines before the car's back
    const std::uint32_t beyond = ~((1u << (p + c.length)) - 1u);  // lines past its front
    std::uint32_t swept[2];  // the lines the car's front drives through, each way
    const std::uint32_t low = any & below;
    if (low == 0) {
      out[0] = {BoardGrid::Outcome::Leaves, static_cast<std::uint8_t>(p), false};
      swept[0] = below;
    } else {
      const int b = 31 - std::countl_zero(low);
      out[0] = Stop(taken >> b & 1u, p - b - 1);
      swept[0] = below & ~((2u << b) - 1u);
    }
    const std::uint32_t high = any & beyond;
    if (high == 0) {
      out[1] = {BoardGrid::Outcome::Leaves, static_cast<std::uint8_t>(c.extent - p - c.length), false};
      swept[1] = beyond;
    } else {
      const int b = std::countr_zero(high);
      out[1] = Stop(taken >> b & 1u, b - p - c.length);
      swept[1] = beyond & ((1u << b) - 1u);
    }
    if (c.key != 0) {
      out[0].passesKey = (c.key & swept[0]) != 0;
      out[1].passesKey = (c.key & swept[1]) != 0;
    }
  }

 private:
  // A car that meets a taken line `cells` lines on; a moving obstacle makes it Timed.
  static Swipe Stop(std::uint32_t taken, int cells) {
    if (taken == 0) return {BoardGrid::Outcome::Timed, 0, false};
    return {cells == 0 ? BoardGrid::Outcome::Blocked : BoardGrid::Outcome::Slides, static_cast<std::uint8_t>(cells), false};
  }

  struct Lane {
    bool alongX = false;
    std::uint8_t length = 0, span = 0, across = 0, extent = 0;
    std::uint32_t moving = 0;  // lines of the lane a moving obstacle stands in
    std::uint32_t key = 0;     // the line of the lane the key lies on, if it lies in the lane
  };

  int count_ = 0;
  std::array<Lane, BoardGrid::kMaxCars> cars_{};
  Occupancy walls_;
  // The cells car i covers at position p, at [i * 16 + p] (none at kGone).
  std::vector<Occupancy> bodies_;
};
