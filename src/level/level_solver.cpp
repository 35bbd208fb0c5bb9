// A* over packed lane-board states with a bucket queue (f values are small integers) and
// last-in-first-out order inside a bucket, which favours deeper states on ties.
#include "level/level_solver.h"

#include <algorithm>

#include "level/lane_board.h"

namespace {

using Key = LaneBoard::Key;

std::uint64_t Hash(const Key& k, bool taken) {
  const std::uint64_t h = (k.w[0] ^ (k.w[1] * 0xC2B2AE3D27D4EB4FULL + taken)) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::uint8_t kClosed = 1, kBumped = 2, kTaken = 4;

struct Node {
  Key key;
  std::uint32_t parent;
  std::uint8_t car;
  std::uint8_t direction;
  std::uint8_t g;
  std::uint8_t h;
  // kClosed: expanded; kBumped: h already raised by one because no car could leave from
  // here; kTaken: a car has driven over the key on the way here (searches that must take it)
  std::uint8_t flags;
};

}  // namespace

struct BoardSearch::Impl {
  Impl(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options)
      : lanes(grid), options(options) {
    slots.assign(1u << 12, 0u);
    const Key k = lanes.Pack(start);
    const int remaining = lanes.Remaining(k);
    // A search that must take the key has nothing to find without one or without cars.
    if (options.takeKey && (!grid.HasKey() || remaining == 0)) {
      Finish(SolverResult::Status::Unsolvable);
      return;
    }
    if (remaining == 0) {
      Finish(SolverResult::Status::Solved);
      return;
    }
    for (int i = 0; i < grid.CarCount(); ++i) {
      // A car with obstacles on both sides of its lane ends every search unsolved.
      if (start.pos[static_cast<std::size_t>(i)] != BoardGrid::kGone && grid.WalledIn(i)) {
        Finish(SolverResult::Status::Unsolvable);
        return;
      }
    }
    const std::uint64_t hash = Hash(k, false);
    Insert(Node{k, kNone, 0, 0, 0, static_cast<std::uint8_t>(remaining), 0}, Find(k, false, hash), hash);
    if (remaining <= options.maxSwipes) Push(0, static_cast<std::size_t>(remaining));
  }

  void Finish(SolverResult::Status status) {
    done = true;
    result.status = status;
    result.stored = nodes.size();
  }

  bool Step(std::size_t budget) {
    const std::size_t until = budget > SIZE_MAX - result.expanded ? SIZE_MAX : result.expanded + budget;
    while (!done && result.expanded < until) {
      while (f < buckets.size() && buckets[f].empty()) ++f;
      if (f >= buckets.size()) {
        Finish(SolverResult::Status::Unsolvable);
        break;
      }
      const std::uint32_t index = buckets[f].back();
      buckets[f].pop_back();
      const Node& node = nodes[index];
      if ((node.flags & kClosed) != 0 || static_cast<std::size_t>(node.g) + node.h != f) continue;  // stale
      const std::uint32_t goal = Expand(index);
      if (done) break;  // gave up
      if (goal != kNone) {
        Finish(SolverResult::Status::Solved);
        for (std::uint32_t i = goal; nodes[i].parent != kNone; i = nodes[i].parent) {
          result.moves.push_back({nodes[i].car, static_cast<Direction>(nodes[i].direction)});
        }
        std::reverse(result.moves.begin(), result.moves.end());
      }
    }
    return done;
  }

  // Expands one state; returns the goal node's index once a child empties the board.
  std::uint32_t Expand(std::uint32_t index) {
    const Key key = nodes[index].key;
    const int cars = lanes.CarCount();
    std::uint8_t pos[BoardGrid::kMaxCars] = {};
    LaneBoard::Decode(key, cars, pos);
    LaneBoard::Occupancy occupied;
    lanes.Fill(pos, occupied);
    LaneBoard::Swipe results[BoardGrid::kMaxCars][2];
    bool canLeave = false;
    for (int i = 0; i < cars; ++i) {
      lanes.Probe(pos[i], occupied, i, results[i]);
      canLeave |= results[i][0].outcome == BoardGrid::Outcome::Leaves || results[i][1].outcome == BoardGrid::Outcome::Leaves;
    }
    Node& node = nodes[index];
    if (!canLeave && (node.flags & kBumped) == 0) {
      // Some swipe must clear the way before any car can leave: one more than the count.
      node.flags |= kBumped;
      node.h = static_cast<std::uint8_t>(node.h + 1);
      if (node.g + node.h <= options.maxSwipes) Push(index, static_cast<std::size_t>(node.g) + node.h);
      return kNone;
    }
    node.flags |= kClosed;
    ++result.expanded;
    const int g = node.g + 1;
    const int h0 = (node.flags & kBumped) != 0 ? node.h - 1 : node.h;  // cars on the board here
    const bool takenHere = (node.flags & kTaken) != 0;
    // The children first, then their table slots fetched together, so that the cache
    // misses of one expansion overlap instead of following one another.
    struct Child {
      Key key;
      std::uint64_t hash;
      std::uint8_t car, direction, h;
      bool taken;
    };
    Child children[BoardGrid::kMaxCars * 2];
    int n = 0;
    for (int i = 0; i < cars; ++i) {
      const std::uint8_t p = pos[i];
      if (p == BoardGrid::kGone) continue;
      const int axis = lanes.AlongX(i) ? 2 : 0;
      for (int d = 0; d < 2; ++d) {
        const LaneBoard::Swipe& r = results[i][d];
        const bool leaves = r.outcome == BoardGrid::Outcome::Leaves;
        if (!leaves && r.outcome != BoardGrid::Outcome::Slides) continue;
        Child& c = children[n];
        c.key = key;
        LaneBoard::Put(c.key, i, leaves ? BoardGrid::kGone : static_cast<std::uint8_t>(d == 0 ? p - r.cells : p + r.cells));
        c.h = static_cast<std::uint8_t>(leaves ? h0 - 1 : h0);
        c.taken = options.takeKey && (takenHere || r.passesKey);
        // An empty board without the key is no goal of a search that must take it.
        if (c.h == 0 && options.takeKey && !c.taken) continue;
        c.car = static_cast<std::uint8_t>(i);
        c.direction = static_cast<std::uint8_t>(axis + d);
        c.hash = Hash(c.key, c.taken);
        __builtin_prefetch(&slots[static_cast<std::size_t>(c.hash) & (slots.size() - 1)]);
        ++n;
      }
    }
    for (int c = 0; c < n; ++c) {
      const std::uint64_t first = slots[static_cast<std::size_t>(children[c].hash) & (slots.size() - 1)];
      if (first != 0) __builtin_prefetch(&nodes[static_cast<std::uint32_t>(first) - 1]);
    }
    for (int c = 0; c < n; ++c) {
      const Child& child = children[c];
      std::uint64_t& slot = Find(child.key, child.taken, child.hash);
      if (slot != 0) {
        Node& seen = nodes[static_cast<std::uint32_t>(slot) - 1];
        if ((seen.flags & kClosed) != 0 || seen.g <= g) continue;
        seen.parent = index;
        seen.car = child.car;
        seen.direction = child.direction;
        seen.g = static_cast<std::uint8_t>(g);
        if (seen.g + seen.h <= options.maxSwipes) Push(static_cast<std::uint32_t>(slot) - 1, static_cast<std::size_t>(seen.g) + seen.h);
        continue;
      }
      if (nodes.size() >= options.maxStates) {
        Finish(SolverResult::Status::GaveUp);
        return kNone;
      }
      const std::uint32_t childIndex = Insert(
          Node{child.key, index, child.car, child.direction, static_cast<std::uint8_t>(g), child.h,
               child.taken ? kTaken : std::uint8_t{0}},
          slot, child.hash);
      if (child.h == 0) return childIndex;  // f = g here is the least f of the open states
      if (g + child.h <= options.maxSwipes) Push(childIndex, static_cast<std::size_t>(g + child.h));
    }
    return kNone;
  }

  // A slot holds the node's index + 1 in its low half and the key's hash in its high
  // half, so most mismatches are told without reading the node.
  std::uint64_t& Find(const Key& k, bool taken, std::uint64_t hash) {
    const std::uint64_t tag = hash & 0xFFFFFFFF00000000ULL;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
      std::uint64_t& slot = slots[i];
      if (slot == 0) return slot;
      if ((slot & 0xFFFFFFFF00000000ULL) != tag) continue;
      const Node& n = nodes[static_cast<std::uint32_t>(slot) - 1];
      if (n.key == k && ((n.flags & kTaken) != 0) == taken) return slot;
    }
  }

  // Adds a node into its empty slot from Find, growing the table past half full.
  std::uint32_t Insert(const Node& n, std::uint64_t& slot, std::uint64_t hash) {
    nodes.push_back(n);
    const auto index = static_cast<std::uint32_t>(nodes.size() - 1);
    slot = (hash & 0xFFFFFFFF00000000ULL) | (index + 1u);
    if (nodes.size() * 2 > slots.size()) Grow();
    return index;
  }

  void Grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots);
    slots.assign(old.size() * 2, 0u);
    const std::size_t mask = slots.size() - 1;
    for (std::uint64_t s : old) {
      if (s == 0) continue;
      const Node& n = nodes[static_cast<std::uint32_t>(s) - 1];
      std::size_t i = static_cast<std::size_t>(Hash(n.key, (n.flags & kTaken) != 0)) & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = s;
    }
  }

  void Push(std::uint32_t index, std::size_t value) {
    if (value >= buckets.size()) buckets.resize(value + 1);
    buckets[value].push_back(index);
    f = std::min(f, value);
  }

  LaneBoard lanes;
  SolverOptions options;
  std::vector<Node> nodes;
  std::vector<std::uint64_t> slots;
  std::vector<std::vector<std::uint32_t>> buckets;
  std::size_t f = 0;  // the least f that may hold open states
  bool done = false;
  SolverResult result;
};

BoardSearch::BoardSearch(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options)
    : impl_(std::make_unique<Impl>(grid, start, options)) {}
BoardSearch::~BoardSearch() = default;
BoardSearch::BoardSearch(BoardSearch&&) noexcept = default;
BoardSearch& BoardSearch::operator=(BoardSearch&&) noexcept = default;
bool BoardSearch::Step(std::size_t states) { return impl_->Step(states); }
bool BoardSearch::Done() const { return impl_->done; }
const SolverResult& BoardSearch::Result() const { return impl_->result; }

namespace {

SolverOptions Plain(SolverOptions o) {
  o.takeKey = false;
  return o;
}

}  // namespace

KeyPreferringSearch::KeyPreferringSearch(const BoardGrid& grid, const BoardGrid::State& start, bool keyWaiting,
                                         const SolverOptions& options)
    : grid_(&grid), start_(start), keyWaiting_(keyWaiting && grid.HasKey()), options_(Plain(options)),
      search_(grid, start, options_) {}

bool KeyPreferringSearch::Step(std::size_t states) {
  if (done_) return true;
  const std::size_t before = search_.Result().expanded;
  if (!search_.Step(states)) return false;
  const SolverResult& found = search_.Result();
  if (keyPhase_) {
    if (found.Solved() && found.Swipes() == result_.Swipes()) {
      const std::size_t plain = result_.expanded;
      result_ = found;
      result_.expanded += plain;
    }
    return done_ = true;
  }
  result_ = found;
  if (!keyWaiting_ || !found.Solved()) return done_ = true;
  // The key's search goes on in what is left of this slice.
  SolverOptions withKey = options_;
  withKey.takeKey = true;
  search_ = BoardSearch(*grid_, start_, withKey);
  keyPhase_ = true;
  const std::size_t used = found.expanded - before;
  return used < states && Step(states - used);
}

SolverResult SolveBoard(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options) {
  BoardSearch search(grid, start, options);
  search.Step(SIZE_MAX);
  return search.Result();
}

SolverResult SolveBoardPreferringKey(const BoardGrid& grid, const BoardGrid::State& start, bool keyWaiting,
                                     const SolverOptions& options) {
  KeyPreferringSearch search(grid, start, keyWaiting, options);
  while (!search.Step(SIZE_MAX)) {
  }
  return search.Result();
}
