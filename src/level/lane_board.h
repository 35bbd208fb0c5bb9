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
#include <cstring>
#include <vector>

#include "level/board_grid.h"

static_assert(std::endian::native == std::endian::little, "Occupancy::Line reads a line's two bytes");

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

  // Bit x of Line(y) (row y) and bit y of Line(16 + x) (column x) are set for every taken
  // cell (walls and cars): 32 lines of 16 bits, four to a word, so that adding a car is
  // eight word operations (LaneBoard::Fill).
  struct Occupancy {
    alignas(16) std::array<std::uint64_t, 8> words{};
    // Line i is the 16 bits at byte 2i on a little-endian machine: one short load.
    std::uint32_t Line(int i) const {
      std::uint16_t line;
      std::memcpy(&line, reinterpret_cast<const unsigned char*>(words.data()) + 2 * i, sizeof line);
      return line;
    }
    void Set(int line, int bit) { words[static_cast<std::size_t>(line) >> 2] |= std::uint64_t{1} << ((line & 3) * 16 + bit); }
  };

  // Two words side by side, one vector register where there are such (GCC and clang lower
  // it to word pairs elsewhere, as in the web build).
  using Pair = std::uint64_t __attribute__((vector_size(16), may_alias));

  explicit LaneBoard(const BoardGrid& grid);

  int CarCount() const { return count_; }
  bool AlongX(int car) const { return cars_[static_cast<std::size_t>(car)].alongX; }
  Key Pack(const BoardGrid::State& s) const;
  BoardGrid::State Unpack(const Key& k) const;
  int Remaining(const Key& k) const;
  // The walls and the cars of `k`, whose positions it leaves in `pos` (one byte each, the
  // inner loops' form): one prepared mask per car and position, no loop over cells.
  void Fill(const Key& k, Occupancy& o, std::uint8_t* pos) const {
    // The eight words summed as four pairs in locals, which stay in (vector) registers.
    const Pair* walls = reinterpret_cast<const Pair*>(walls_.words.data());
    Pair a0 = walls[0], a1 = walls[1], a2 = walls[2], a3 = walls[3];
    const Occupancy* body = bodies_.data();
    for (int word = 0; word < 2; ++word) {
      std::uint64_t w = k.w[word];
      const int end = count_ < 16 * (word + 1) ? count_ : 16 * (word + 1);
      for (int i = 16 * word; i < end; ++i, w >>= 4, body += 16) {
        const auto p = static_cast<std::uint8_t>(w & 15u);
        pos[i] = p;
        const Pair* b = reinterpret_cast<const Pair*>(body[p].words.data());
        a0 |= b[0], a1 |= b[1], a2 |= b[2], a3 |= b[3];
      }
    }
    Pair* out = reinterpret_cast<Pair*>(o.words.data());
    out[0] = a0, out[1] = a1, out[2] = a2, out[3] = a3;
  }
  void Fill(const Key& k, Occupancy& o) const {
    std::uint8_t pos[BoardGrid::kMaxCars];
    Fill(k, o, pos);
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

  // True when neither swipe can move `car` at position `p`: a taken or moving line right
  // behind and right ahead of it (or it has left). Two bit tests, for the many cars of a
  // jam that Probe would only find blocked; false does not promise a move (a moving
  // obstacle further on holds the car too: Probe tells).
  [[gnu::always_inline]] bool Stuck(int p, const Occupancy& o, int car) const {
    if (p == BoardGrid::kGone) return true;
    const Lane& c = cars_[static_cast<std::size_t>(car)];
    const std::uint32_t any = o.Line(c.line) | o.Line(c.lastLine) | c.moving;
    return p > 0 && (any >> (p - 1) & 1u) != 0 && (any >> (p + c.length) & 1u) != 0;
  }

  // Both swipes of `car` at position `p` at once ([0] towards the low end, [1] the high
  // end): one read of its lane, then a bit scan each way. Blocked for a car that left.
  [[gnu::always_inline]] void Probe(int p, const Occupancy& o, int car, Swipe (&out)[2]) const {
    const Lane& c = cars_[static_cast<std::size_t>(car)];
    if (p == BoardGrid::kGone) {
      out[0] = out[1] = Swipe{BoardGrid::Outcome::Blocked, 0, false};
      return;
    }
    // The lane's one or two lines (the same line twice for a car one cell wide).
    const std::uint32_t taken = o.Line(c.line) | o.Line(c.lastLine);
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
    out[0].passesKey = (c.key & swept[0]) != 0;
    out[1].passesKey = (c.key & swept[1]) != 0;
  }

 private:
  // A car that meets a taken line `cells` lines on; a moving obstacle makes it Timed.
  static Swipe Stop(std::uint32_t taken, int cells) {
    if (taken == 0) return {BoardGrid::Outcome::Timed, 0, false};
    return {cells == 0 ? BoardGrid::Outcome::Blocked : BoardGrid::Outcome::Slides, static_cast<std::uint8_t>(cells), false};
  }

  struct Lane {
    bool alongX = false;
    std::uint8_t length = 0, extent = 0;
    std::uint8_t line = 0, lastLine = 0;  // the first and last of its lines in Occupancy
    std::uint32_t moving = 0;  // lines of the lane a moving obstacle stands in
    std::uint32_t key = 0;     // the line of the lane the key lies on, if it lies in the lane
  };

  int count_ = 0;
  std::array<Lane, BoardGrid::kMaxCars> cars_{};
  Occupancy walls_;
  // The cells car i covers at position p, at [i * 16 + p] (none at kGone).
  std::vector<Occupancy> bodies_;
};
