// The solver as it was before lane masks: the same A*, with every swipe probed cell by cell
// through BoardGrid::Probe. The benchmark's baseline, measured in the same run.
#include "probe_solver.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Key {
  std::uint64_t w[2] = {0, 0};
  friend bool operator==(const Key&, const Key&) = default;
};

std::uint8_t Get(const Key& k, int car) {
  return static_cast<std::uint8_t>((k.w[car >> 4] >> ((car & 15) * 4)) & 15u);
}

void Put(Key& k, int car, std::uint8_t v) {
  const int shift = (car & 15) * 4;
  k.w[car >> 4] = (k.w[car >> 4] & ~(std::uint64_t{15} << shift)) | (std::uint64_t{v} << shift);
}

std::uint64_t Hash(const Key& k) {
  std::uint64_t h = k.w[0] * 0x9E3779B97F4A7C15ULL ^ (k.w[1] + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 29);
}

struct Node {
  Key key;
  std::uint32_t parent;
  std::uint8_t car;
  std::uint8_t direction;
  std::uint8_t g;
  std::uint8_t h;
  bool closed;
  bool bumped;  // h already raised by one because no car could leave from here
  bool taken;   // a car has driven over the key on the way here (searches that must take it)
};

class Search {
 public:
  Search(const BoardGrid& grid, const SolverOptions& options) : grid_(grid), options_(options) {
    slots_.assign(1u << 12, 0u);
  }

  SolverResult Run(const BoardGrid::State& start) {
    SolverResult result;
    Key k;
    int remaining = 0;
    for (int i = 0; i < grid_.CarCount(); ++i) {
      Put(k, i, start.pos[static_cast<std::size_t>(i)]);
      remaining += start.pos[static_cast<std::size_t>(i)] != BoardGrid::kGone;
    }
    // A search that must take the key has nothing to find without one or without cars.
    if (options_.takeKey && (!grid_.HasKey() || remaining == 0)) return result;
    if (remaining == 0) {
      result.status = SolverResult::Status::Solved;
      return result;
    }
    for (int i = 0; i < grid_.CarCount(); ++i) {
      // A car with obstacles on both sides of its lane ends every search unsolved.
      if (start.pos[static_cast<std::size_t>(i)] != BoardGrid::kGone && grid_.WalledIn(i)) return result;
    }
    Insert(Node{k, UINT32_MAX, 0, 0, 0, static_cast<std::uint8_t>(remaining), false, false, false});
    Push(0, remaining);
    std::uint32_t goal = UINT32_MAX;
    for (std::size_t f = 0; f < buckets_.size() && goal == UINT32_MAX; ++f) {
      while (!buckets_[f].empty() && goal == UINT32_MAX) {
        const std::uint32_t index = buckets_[f].back();
        buckets_[f].pop_back();
        Node& node = nodes_[index];
        if (node.closed || static_cast<std::size_t>(node.g) + node.h != f) continue;  // stale entry
        goal = Expand(index, result);
        if (result.status == SolverResult::Status::GaveUp) {
          result.stored = nodes_.size();
          return result;
        }
      }
    }
    result.stored = nodes_.size();
    if (goal == UINT32_MAX) {
      result.status = SolverResult::Status::Unsolvable;
      return result;
    }
    result.status = SolverResult::Status::Solved;
    for (std::uint32_t i = goal; nodes_[i].parent != UINT32_MAX; i = nodes_[i].parent) {
      result.moves.push_back({nodes_[i].car, static_cast<Direction>(nodes_[i].direction)});
    }
    std::reverse(result.moves.begin(), result.moves.end());
    return result;
  }

 private:
  // Expands one state; returns the goal node's index once a child empties the board.
  std::uint32_t Expand(std::uint32_t index, SolverResult& result) {
    const Key key = nodes_[index].key;
    BoardGrid::State s;
    for (int i = 0; i < grid_.CarCount(); ++i) s.pos[static_cast<std::size_t>(i)] = Get(key, i);
    const BoardGrid::Bits occupied = grid_.Occupancy(s);
    BoardGrid::Result results[BoardGrid::kMaxCars][2];
    bool canLeave = false;
    for (int i = 0; i < grid_.CarCount(); ++i) {
      if (s.pos[static_cast<std::size_t>(i)] == BoardGrid::kGone) continue;
      const bool alongX = grid_.GetCar(i).alongX;
      for (int d = 0; d < 2; ++d) {
        const Direction dir = static_cast<Direction>((alongX ? 2 : 0) + d);
        results[i][d] = grid_.Probe(s, occupied, {i, dir});
        canLeave |= results[i][d].outcome == BoardGrid::Outcome::Leaves;
      }
    }
    Node& node = nodes_[index];
    if (!canLeave && !node.bumped) {
      // Some swipe must clear the way before any car can leave: one more than the count.
      node.bumped = true;
      node.h = static_cast<std::uint8_t>(node.h + 1);
      Push(index, node.g + node.h);
      return UINT32_MAX;
    }
    node.closed = true;
    ++result.expanded;
    const int g = node.g + 1;
    const int h0 = node.bumped ? node.h - 1 : node.h;  // cars on the board here
    const bool takenHere = node.taken;
    for (int i = 0; i < grid_.CarCount(); ++i) {
      if (s.pos[static_cast<std::size_t>(i)] == BoardGrid::kGone) continue;
      const bool alongX = grid_.GetCar(i).alongX;
      for (int d = 0; d < 2; ++d) {
        const BoardGrid::Result& r = results[i][d];
        const bool leaves = r.outcome == BoardGrid::Outcome::Leaves;
        if (!leaves && r.outcome != BoardGrid::Outcome::Slides) continue;
        const bool towardsLow = d == 0;
        const std::uint8_t p = s.pos[static_cast<std::size_t>(i)];
        Key child = key;
        Put(child, i, leaves ? BoardGrid::kGone : static_cast<std::uint8_t>(towardsLow ? p - r.cells : p + r.cells));
        const int h = leaves ? h0 - 1 : h0;
        const bool taken = options_.takeKey && (takenHere || r.passesKey);
        // An empty board without the key is no goal of a search that must take it.
        if (h == 0 && options_.takeKey && !taken) continue;
        const Node fresh{child, index, static_cast<std::uint8_t>(i),
                         static_cast<std::uint8_t>((alongX ? 2 : 0) + d), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(h), false, false, taken};
        std::uint32_t& slot = Find(child, taken);
        if (slot != 0) {
          Node& seen = nodes_[slot - 1];
          if (seen.closed || seen.g <= g) continue;
          seen.parent = index;
          seen.car = fresh.car;
          seen.direction = fresh.direction;
          seen.g = fresh.g;
          Push(slot - 1, seen.g + seen.h);
          continue;
        }
        if (nodes_.size() >= options_.maxStates) {
          result.status = SolverResult::Status::GaveUp;
          return UINT32_MAX;
        }
        const std::uint32_t childIndex = Insert(fresh, &slot);
        if (h == 0) return childIndex;  // f = g here is the least f of the open states
        Push(childIndex, g + h);
      }
    }
    return UINT32_MAX;
  }

  std::uint32_t& Find(const Key& k, bool taken) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (Hash(k) + (taken ? 0x9E3779B9u : 0u)) & mask;; i = (i + 1) & mask) {
      std::uint32_t& slot = slots_[i];
      if (slot == 0 || (nodes_[slot - 1].key == k && nodes_[slot - 1].taken == taken)) return slot;
    }
  }

  // Adds a node, growing the table past half full; `slot` is its empty slot from Find.
  std::uint32_t Insert(const Node& n, std::uint32_t* slot = nullptr) {
    nodes_.push_back(n);
    const auto index = static_cast<std::uint32_t>(nodes_.size() - 1);
    if (nodes_.size() * 2 > slots_.size()) {
      Grow();
      Find(n.key, n.taken) = index + 1;
    } else {
      (slot != nullptr ? *slot : Find(n.key, n.taken)) = index + 1;
    }
    return index;
  }

  void Grow() {
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, 0u);
    for (std::uint32_t s : old) {
      if (s != 0) Find(nodes_[s - 1].key, nodes_[s - 1].taken) = s;
    }
  }

  void Push(std::uint32_t index, std::size_t f) {
    if (f >= buckets_.size()) buckets_.resize(f + 1);
    buckets_[f].push_back(index);
  }

  const BoardGrid& grid_;
  const SolverOptions& options_;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> slots_;
  std::vector<std::vector<std::uint32_t>> buckets_;
};

}  // namespace

SolverResult SolveBoardByProbe(const BoardGrid& grid) { return Search(grid, SolverOptions{}).Run(grid.Initial()); }
