// The depth rating: the optimal solution's asides and free cars, two simulated players and
// the losing swipes at the stuck positions.
#include "level/level_rating.h"

#include "level/lane_board.h"
#include "platform/math.h"
#include "platform/random.h"

namespace {

struct Swipe {
  int car;
  int direction;  // 0 towards the lane's low end, 1 towards its high end
  bool leaves;
};

// The legal swipes (a car moves or leaves) of a position, without allocation.
int LegalSwipes(const LaneBoard& lanes, const LaneBoard::Key& k, Swipe (&out)[BoardGrid::kMaxCars * 2],
                int* leaving = nullptr) {
  LaneBoard::Occupancy o;
  lanes.Fill(k, o);
  int n = 0, leaves = 0;
  for (int car = 0; car < lanes.CarCount(); ++car) {
    for (int d = 0; d < 2; ++d) {
      const BoardGrid::Outcome r = lanes.Probe(k, o, car, d == 0).outcome;
      if (r != BoardGrid::Outcome::Leaves && r != BoardGrid::Outcome::Slides) continue;
      out[n++] = {car, d, r == BoardGrid::Outcome::Leaves};
      leaves += r == BoardGrid::Outcome::Leaves;
    }
  }
  if (leaving != nullptr) *leaving = leaves;
  return n;
}

LaneBoard::Key Play(const LaneBoard& lanes, LaneBoard::Key k, const Swipe& s) {
  LaneBoard::Occupancy o;
  lanes.Fill(k, o);
  const BoardGrid::Result r = lanes.Probe(k, o, s.car, s.direction == 0);
  const int p = LaneBoard::Get(k, s.car);
  LaneBoard::Put(k, s.car,
                 r.outcome == BoardGrid::Outcome::Leaves
                     ? BoardGrid::kGone
                     : static_cast<std::uint8_t>(s.direction == 0 ? p - r.cells : p + r.cells));
  return k;
}

int FreeAfter(const LaneBoard& lanes, const LaneBoard::Key& k) {
  Swipe swipes[BoardGrid::kMaxCars * 2];
  int leaving = 0;
  LegalSwipes(lanes, k, swipes, &leaving);
  return leaving;
}

// One game of a simulated player; true when it empties the board in `par` swipes. The
// random-free-car player takes a random car out when one can go, else swipes at random;
// the lookahead player scores each swipe by the cars it takes out plus the cars free
// after it and picks among the best at random.
bool PlayerReachesPar(const LaneBoard& lanes, LaneBoard::Key k, int par, bool lookahead, engine::Pcg32& rng) {
  Swipe swipes[BoardGrid::kMaxCars * 2];
  for (int made = 0; made < par; ++made) {
    int leaving = 0;
    const int n = LegalSwipes(lanes, k, swipes, &leaving);
    if (n == 0) return false;
    Swipe pick{};
    if (!lookahead) {
      const int among = leaving > 0 ? leaving : n;
      int nth = rng.Range(0, among);
      for (int i = 0; i < n; ++i) {
        if (leaving > 0 && !swipes[i].leaves) continue;
        if (nth-- == 0) {
          pick = swipes[i];
          break;
        }
      }
    } else {
      int best = -1, ties = 0;
      for (int i = 0; i < n; ++i) {
        const int score = (swipes[i].leaves ? 100 : 0) + FreeAfter(lanes, Play(lanes, k, swipes[i]));
        if (score > best) {
          best = score;
          ties = 0;
        }
        if (score == best && rng.Range(0, ++ties) == 0) pick = swipes[i];
      }
    }
    k = Play(lanes, k, pick);
    if (lanes.Remaining(k) == 0) return true;
  }
  return false;
}

// True when a solution of at most `swipes` swipes empties the board from `s`.
bool SolvableWithin(const BoardGrid& grid, const BoardGrid::State& s, int swipes, const RatingOptions& options) {
  SolverOptions bounded;
  bounded.maxSwipes = swipes;
  bounded.maxStates = options.maxStates;
  return SolveBoard(grid, s, bounded).Solved();
}

}  // namespace

LevelRating RateLevel(const BoardGrid& grid, const SolverResult& solution, const RatingOptions& options) {
  LevelRating rating;
  rating.cars = grid.CarCount();
  rating.states = solution.expanded;
  if (!solution.Solved()) return rating;
  rating.solved = true;
  rating.par = solution.Swipes();
  rating.extraSwipes = rating.par - rating.cars;
  const LaneBoard lanes(grid);
  BoardGrid::State s = grid.Initial();
  double free = 0, blocked = 0;
  for (const BoardGrid::Move& move : solution.moves) {
    Swipe swipes[BoardGrid::kMaxCars * 2];
    int leaving = 0;
    LegalSwipes(lanes, lanes.Pack(s), swipes, &leaving);
    free += leaving;
    blocked += grid.Remaining(s) - leaving;
    rating.collectsKey |= grid.Apply(s, move).passesKey;
  }
  const double steps = static_cast<double>(solution.moves.size());
  rating.meanFreeCars = steps > 0 ? free / steps : 0;
  rating.meanBlockedCars = steps > 0 ? blocked / steps : 0;
  if (options.traps) {
    // Along an optimal path that takes a car out whenever that keeps par: the positions
    // where none does are the stuck ones, and there the share of legal swipes that lose
    // par is what the player has to see through.
    LaneBoard::Key k = lanes.Pack(grid.Initial());
    int trapSwipes = 0, losing = 0;
    for (int left = rating.par - 1; left >= 0 && lanes.Remaining(k) > 0; --left) {
      Swipe swipes[BoardGrid::kMaxCars * 2];
      const int n = LegalSwipes(lanes, k, swipes);
      const auto keeps = [&](const Swipe& w) { return SolvableWithin(grid, lanes.Unpack(Play(lanes, k, w)), left, options); };
      int next = -1;
      for (int i = 0; i < n && next < 0; ++i) {
        if (swipes[i].leaves && keeps(swipes[i])) next = i;
      }
      if (next < 0) {
        ++rating.stuckPositions;
        trapSwipes += n;
        for (int i = 0; i < n; ++i) {
          const bool keep = !swipes[i].leaves && keeps(swipes[i]);
          losing += !keep;
          if (keep && next < 0) next = i;
        }
      }
      if (next < 0) break;  // a search gave up: the rest is not measured
      k = Play(lanes, k, swipes[next]);
    }
    rating.trapShare = trapSwipes > 0 ? static_cast<double>(losing) / trapSwipes : 0;
  }
  if (options.trials > 0) {
    engine::Pcg32 rng(options.seed);
    const LaneBoard::Key start = lanes.Pack(grid.Initial());
    int randomMisses = 0, lookaheadMisses = 0;
    for (int t = 0; t < options.trials; ++t) {
      randomMisses += !PlayerReachesPar(lanes, start, rating.par, false, rng);
      lookaheadMisses += !PlayerReachesPar(lanes, start, rating.par, true, rng);
    }
    rating.randomMiss = static_cast<double>(randomMisses) / options.trials;
    rating.lookaheadMiss = static_cast<double>(lookaheadMisses) / options.trials;
  }
  // Depth first: each aside, and each player who misses par, counts far more than a swipe
  // of length; the log of the search effort only breaks ties.
  rating.difficulty = 6.0 * rating.extraSwipes + 8.0 * rating.randomMiss + 8.0 * rating.lookaheadMiss +
                      4.0 * rating.trapShare + 0.5 * rating.meanBlockedCars + 0.1 * rating.par +
                      0.2 * engine::Mathf::LogD(static_cast<double>(rating.states) + 1.0) / engine::Mathf::LogD(10.0);
  return rating;
}

KeyReach ReachKey(const BoardGrid& grid, const SolverResult& optimal, const SolverOptions& options) {
  KeyReach reach;
  if (!grid.HasKey()) return reach;
  if (optimal.status == SolverResult::Status::GaveUp) {
    reach.status = KeyReach::Status::GaveUp;
    return reach;
  }
  SolverOptions withKey = options;
  withKey.takeKey = true;
  const SolverResult r = SolveBoard(grid, withKey);
  if (r.status == SolverResult::Status::GaveUp) {
    reach.status = KeyReach::Status::GaveUp;
  } else if (!r.Solved()) {
    reach.status = KeyReach::Status::Never;
  } else {
    reach.swipes = r.Swipes();
    reach.status = r.Swipes() == optimal.Swipes() ? KeyReach::Status::OnOptimal : KeyReach::Status::OutOfTheWay;
  }
  return reach;
}
