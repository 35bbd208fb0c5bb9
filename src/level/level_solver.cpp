// A* over packed lane-board states with a bucket queue (f values are small integers) and
// last-in-first-out order inside a bucket, which favours deeper states on ties.
#include "level/level_solver.h"

#include <algorithm>

#include "level/lane_board.h"
#include "level/state_table.h"

namespace {

using Key = LaneBoard::Key;

// A strong mix of the key and the key flag: the table takes its segment from the low bits
// and a slot's place from the high ones.
std::uint64_t Hash(const std::uint64_t (&w)[2], bool taken) {
  std::uint64_t h = (w[0] ^ (w[1] * 0xC2B2AE3D27D4EB4FULL + taken)) * 0x9E3779B97F4A7C15ULL;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ULL;
  return h ^ (h >> 32);
}

constexpr std::uint32_t kNone = UINT32_MAX;
// Searches of fewer states than this fit in a core's own cache, where the children made
// ahead would only cost the ones made in vain.
constexpr std::size_t kMakeAheadFrom = 1u << 15;
constexpr std::uint8_t kClosed = 1, kBumped = 2, kTaken = 4;

struct Node {
  Key key;
  std::uint32_t parent;
  std::uint8_t g;
  std::uint8_t h;
  // The swipe from the parent: the car, its Direction, and where the car stood before it.
  std::uint8_t car : 5;
  std::uint8_t direction : 2;
  std::uint8_t from : 4;
  // kClosed: expanded; kBumped: h already raised by one because no car could leave from
  // here; kTaken: a car has driven over the key on the way here (searches that must take it)
  std::uint8_t flags : 3;
};
static_assert(sizeof(Node) == 24);

// The nodes in blocks that never move once allocated, so the store grows without copying
// what it holds (a search slice never waits for a large copy).
class NodeStore {
 public:
  std::size_t size() const { return size_; }
  Node& operator[](std::uint32_t i) { return blocks_[i >> kBlockBits][i & kBlockMask]; }
  std::uint32_t Add(const Node& n) {
    if ((size_ & kBlockMask) == 0) blocks_.push_back(std::unique_ptr<Node[]>(new Node[kBlockMask + 1]));
    blocks_.back()[size_ & kBlockMask] = n;
    return static_cast<std::uint32_t>(size_++);
  }

 private:
  static constexpr int kBlockBits = 15;
  static constexpr std::size_t kBlockMask = (std::size_t{1} << kBlockBits) - 1u;
  std::vector<std::unique_ptr<Node[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace

struct BoardSearch::Impl {
  Impl(const BoardGrid& grid, const BoardGrid::State& start, const SolverOptions& options)
      : lanes(grid), options(options) {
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
    const std::uint64_t hash = Hash(k.w, false);
    Insert(Node{k, kNone, 0, static_cast<std::uint8_t>(remaining), 0, 0, 0, 0}, Find(k, false, hash), hash);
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
      std::vector<std::uint32_t>& bucket = buckets[f];
      const std::uint32_t index = bucket.back();
      bucket.pop_back();
      // The node after this one is most likely the next expanded: fetch it meanwhile.
      if (!bucket.empty()) __builtin_prefetch(&nodes[bucket.back()]);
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

  // A state's children: the swipes that slide or leave, their keys and hashes, with
  // their table slots fetched as they come. Plain words, not Keys, so that the array is not
  // cleared each time. They follow from the key (which never changes) and the parent (whose
  // swipe back is left out), so they may be made ahead of the expansion; g and h are
  // applied when it is expanded.
  struct Child {
    std::uint64_t w[2];
    std::uint64_t hash;
    std::uint8_t car, direction, from, to;
    bool leaves, taken;
  };
  struct Children {
    std::uint32_t node = kNone;    // whose they are
    std::uint32_t parent = kNone;  // the node's parent then, whose swipe back is left out
    int count = 0;
    bool canLeave = false;
    Child list[BoardGrid::kMaxCars * 2];
  };

  void Generate(std::uint32_t index, Children& out) {
    const Node& node = nodes[index];
    const Key key = node.key;
    const bool takenHere = (node.flags & kTaken) != 0;
    // Driving the last car back to where it came from gives the parent, which is closed.
    const int backCar = node.parent == kNone ? -1 : node.car;
    const int backWay = (node.direction & 1) ^ 1;
    const int backTo = node.from;
    std::uint8_t pos[BoardGrid::kMaxCars];
    LaneBoard::Occupancy occupied;
    lanes.Fill(key, occupied, pos);
    const int cars = lanes.CarCount();
    int n = 0;
    bool canLeave = false;
    for (int i = 0; i < cars; ++i) {
      const std::uint8_t p = pos[i];
      if (lanes.Stuck(p, occupied, i)) continue;
      LaneBoard::Swipe both[2];
      lanes.Probe(p, occupied, i, both);
      const int axis = lanes.AlongX(i) ? 2 : 0;
      const int word = i >> 4, shift = (i & 15) * 4;
      for (int d = 0; d < 2; ++d) {
        const LaneBoard::Swipe& r = both[d];
        const bool leaves = r.outcome == BoardGrid::Outcome::Leaves;
        if (!leaves && r.outcome != BoardGrid::Outcome::Slides) continue;
        canLeave |= leaves;
        Child& c = out.list[n];
        c.to = leaves ? BoardGrid::kGone : static_cast<std::uint8_t>(d == 0 ? p - r.cells : p + r.cells);
        c.leaves = leaves;
        c.taken = options.takeKey && (takenHere || r.passesKey);
        if (i == backCar && d == backWay && c.to == backTo && !c.taken) continue;
        c.w[0] = key.w[0];
        c.w[1] = key.w[1];
        c.w[word] ^= std::uint64_t{static_cast<unsigned>(p ^ c.to)} << shift;
        c.car = static_cast<std::uint8_t>(i);
        c.direction = static_cast<std::uint8_t>(axis + d);
        c.from = p;
        c.hash = Hash(c.w, c.taken);
        table.Prefetch(c.hash);
        ++n;
      }
    }
    out.node = index;
    out.parent = node.parent;
    out.count = n;
    out.canLeave = canLeave;
  }

  // The state most likely expanded after the one being expanded: the next in its bucket,
  // unless the expansion puts a child there first (or it turns out stale).
  std::uint32_t Likely() const {
    for (std::size_t b = f; b < buckets.size(); ++b) {
      if (!buckets[b].empty()) return buckets[b].back();
    }
    return kNone;
  }

  // Expands one state; returns the goal node's index once a child empties the board. The
  // children of the state likely next are made while the fetches of this one's seen
  // children are under way, so that their misses overlap with work instead of stalling it.
  std::uint32_t Expand(std::uint32_t index) {
    Children& mine = made[current];
    Node& node = nodes[index];
    // Made ahead for this node, unless a shorter path has given it another parent since.
    if (mine.node != index || mine.parent != node.parent) Generate(index, mine);
    if (!mine.canLeave && (node.flags & kBumped) == 0) {
      // Some swipe must clear the way before any car can leave: one more than the count.
      node.flags |= kBumped;
      node.h = static_cast<std::uint8_t>(node.h + 1);
      if (node.g + node.h <= options.maxSwipes) Push(index, static_cast<std::size_t>(node.g) + node.h);
      return kNone;
    }
    node.flags |= kClosed;
    ++result.expanded;
    for (int c = 0; c < mine.count; ++c) {
      const std::uint64_t first = table.First(mine.list[c].hash);
      if (!StateTable::Empty(first)) __builtin_prefetch(&nodes[StateTable::Index(first)]);
    }
    if (nodes.size() >= kMakeAheadFrom) {
      const std::uint32_t next = Likely();
      if (next != kNone) Generate(next, made[current ^ 1]);
      current ^= 1;
    }
    const int g = node.g + 1;
    const int h0 = (node.flags & kBumped) != 0 ? node.h - 1 : node.h;  // cars on the board here
    for (int c = 0; c < mine.count; ++c) {
      const Child& child = mine.list[c];
      const int h = child.leaves ? h0 - 1 : h0;
      // An empty board without the key is no goal of a search that must take it.
      if (h == 0 && options.takeKey && !child.taken) continue;
      Key childKey;
      childKey.w[0] = child.w[0];
      childKey.w[1] = child.w[1];
      std::uint64_t& slot = Find(childKey, child.taken, child.hash);
      if (!StateTable::Empty(slot)) {
        const std::uint32_t at = StateTable::Index(slot);
        Node& seen = nodes[at];
        if ((seen.flags & kClosed) != 0 || seen.g <= g) continue;
        seen.parent = index;
        seen.car = child.car & 31u;
        seen.direction = child.direction & 3u;
        seen.from = child.from & 15u;
        seen.g = static_cast<std::uint8_t>(g);
        if (seen.g + seen.h <= options.maxSwipes) Push(at, static_cast<std::size_t>(seen.g) + seen.h);
        continue;
      }
      if (nodes.size() >= options.maxStates) {
        Finish(SolverResult::Status::GaveUp);
        return kNone;
      }
      const std::uint32_t childIndex = Insert(
          Node{childKey, index, static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(h),
               static_cast<std::uint8_t>(child.car & 31u), static_cast<std::uint8_t>(child.direction & 3u),
               static_cast<std::uint8_t>(child.from & 15u), child.taken ? kTaken : std::uint8_t{0}},
          slot, child.hash);
      if (h == 0) return childIndex;  // f = g here is the least f of the open states
      if (g + h <= options.maxSwipes) Push(childIndex, static_cast<std::size_t>(g + h));
    }
    return kNone;
  }

  std::uint64_t& Find(const Key& k, bool taken, std::uint64_t hash) {
    return table.Find(hash, [&](std::uint32_t i) {
      const Node& n = nodes[i];
      return n.key == k && ((n.flags & kTaken) != 0) == taken;
    });
  }

  std::uint32_t Insert(const Node& n, std::uint64_t& slot, std::uint64_t hash) {
    const std::uint32_t index = nodes.Add(n);
    table.Put(slot, hash, index);
    return index;
  }

  void Push(std::uint32_t index, std::size_t value) {
    if (value >= buckets.size()) buckets.resize(value + 1);
    buckets[value].push_back(index);
    f = std::min(f, value);
  }

  LaneBoard lanes;
  SolverOptions options;
  Children made[2];  // [current]: made ahead for the state expanded next, most likely
  int current = 0;
  NodeStore nodes;
  StateTable table;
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
  // Counted before the key's search replaces the search that `found` belongs to.
  const std::size_t used = found.expanded - before;
  // The key's search goes on in what is left of this slice.
  SolverOptions withKey = options_;
  withKey.takeKey = true;
  search_ = BoardSearch(*grid_, start_, withKey);
  keyPhase_ = true;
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
