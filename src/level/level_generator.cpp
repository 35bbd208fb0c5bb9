// Interlocked cores, hill climbing on the screened asides, the full solver's confirmation,
// symmetry-aware de-duplication.
#include "level/level_generator.h"

#include <algorithm>
#include <cstdio>

#include "level/board_grid.h"
#include "level/level_symmetry.h"
#include "level/level_validator.h"
#include "level/placement.h"
#include "platform/random.h"

namespace {

template <class Record, class Kind>
Record Placed(const Kind* kind, engine::Vector2Int position, int angle) {
  Record r;
  r.kind = kind;
  r.position = position;
  r.angle = angle;
  return r;
}

class Climber {
 public:
  Climber(const LevelDatabase& kinds, const GeneratorOptions& o, engine::Pcg32& rng)
      : o_(o), rng_(rng) {
    for (const auto& k : kinds.obstacles) (k->moving ? moving_ : walls_).push_back(k.get());
    for (const auto& k : kinds.movableObjects) cars_.push_back(k.get());
    std::stable_sort(cars_.begin(), cars_.end(), [](const MovableObject* a, const MovableObject* b) {
      return a->size.x * a->size.y < b->size.x * b->size.y;
    });
  }

  // One level: the best board of a climb from a start with planted cores, confirmed by
  // the full solver, or false.
  bool Make(GeneratedLevel& out) {
    Level level;
    level.size = o_.size;
    reserved_.clear();
    fixedCars_ = fixedObstacles_ = 0;
    const int area = o_.size.x * o_.size.y;
    // One core per 6x8 or so of board, now and then one fewer.
    const int most = o_.rings >= 0 ? o_.rings : std::max(1, area / 44);
    const int rings = o_.rings >= 0 ? o_.rings : most - (most > 1 && rng_.Range(0, 4) == 0);
    for (int i = 0; i < rings; ++i) PlantRing(level);
    const int walls = rng_.Range(area / 14, area / 8 + 1);
    for (int i = 0; i < walls; ++i) AddObstacle(level, false);
    if (!moving_.empty() && rng_.Value() < o_.barrierChance) AddObstacle(level, true);
    // Each level climbs up to a car count of its own, so a band holds small and full boards.
    const int cars = rng_.Range(o_.minCars, o_.maxCars + 1);
    for (int tries = 0; tries < 200 && level.MovableObjectsCount() < cars; ++tries) AddCar(level);
    if (level.MovableObjectsCount() < o_.minCars) return false;
    double score = Screen(level);
    for (int step = 0; step < o_.climbSteps; ++step) {
      Level next = level;
      Mutate(next);
      if (next.MovableObjectsCount() < o_.minCars || next.MovableObjectsCount() > cars) continue;
      const double s = Screen(next);
      if (s >= score) {  // sideways moves too, to cross the plateaus of equal depth
        level = std::move(next);
        score = s;
      }
    }
    if (!ValidateLevel(level).empty()) return false;
    // The screened par is an upper bound; the full solver gives the true one.
    BoardGrid grid;
    if (!BoardGrid::FromLevel(level, grid)) return false;
    SolverOptions options;
    options.maxStates = o_.maxStates;
    const SolverResult r = SolveBoard(grid, options);
    if (!r.Solved() || r.Swipes() < o_.minPar || r.Swipes() - grid.CarCount() < o_.minAsides) return false;
    if (rng_.Value() < o_.keyChance) {
      PlaceKey(level);
      if (!BoardGrid::FromLevel(level, grid)) return false;
    }
    out.rating = RateLevel(grid, r);
    out.level = std::move(level);
    return true;
  }

  // A key on a free cell that the optimal solution drives over, so par collects it.
  void PlaceKey(Level& level) {
    BoardGrid grid;
    if (!BoardGrid::FromLevel(level, grid)) return;
    SolverOptions options;
    options.maxStates = o_.maxStates;
    const SolverResult r = SolveBoard(grid, options);
    if (!r.Solved()) return;
    std::vector<engine::Vector2Int> swept;
    BoardGrid::State s = grid.Initial();
    for (const BoardGrid::Move& m : r.moves) {
      const CellRect before = grid.CellsOf(s, m.car);
      const BoardGrid::Result result = grid.Apply(s, m);
      CellRect after = before;
      const bool alongX = m.direction == Direction::Left || m.direction == Direction::Right;
      const int sign = m.direction == Direction::Left || m.direction == Direction::Up ? -1 : 1;
      for (int step = 1; step <= result.cells; ++step) {
        (alongX ? after.x : after.y) += sign;
        for (int y = after.y; y < after.y + after.height; ++y) {
          for (int x = after.x; x < after.x + after.width; ++x) {
            if (!before.Contains({x, y}) && Free(level, {x, y, 1, 1})) swept.push_back({x, y});
          }
        }
      }
    }
    if (swept.empty()) return;
    level.containsKey = true;
    level.keyPosition = swept[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(swept.size())))];
  }

  // Random boards almost never need a swipe aside (docs/levels.md), so some starts hold a
  // ring of four cars, each blocking the next and walled in at its other end: H is held
  // by V, V (with room to back away) by W, W by Y and Y by H. One car must slide aside
  // before any of them can leave. The ring is mirrored or turned and placed at random;
  // the climb keeps it only while it still costs a swipe.
  void PlantRing(Level& level) {
    if (walls_.empty() || cars_.empty()) return;
    const Obstacle* wall = walls_.front();
    for (const Obstacle* w : walls_) {
      if (w->size.x * w->size.y < wall->size.x * wall->size.y) wall = w;
    }
    // Mostly the shortest car kind, now and then the next narrow one (a longer ring)
    // where the board has room for it.
    const MovableObject* shortest = cars_.front();
    if (cars_.size() > 1 && cars_[1]->size.x == 1 && rng_.Range(0, 4) == 0) {
      const int big = 3 * cars_[1]->size.y + 2, small = 2 * cars_[1]->size.y + 2;
      const bool fits = (level.size.x >= small && level.size.y >= big) || (level.size.x >= big && level.size.y >= small);
      if (fits) shortest = cars_[1];
    }
    if (wall->size.x != 1 || wall->size.y != 1 || shortest->size.x != 1) return;
    const int l = shortest->size.y;
    // The ring in its own frame (x right, y towards the viewer), from the car H at (0, 0).
    enum class Role { Car, Wall, Room };  // Room: cells kept free so the ring can slide
    struct Piece {
      CellRect r;
      Role role;
      bool alongX;
    };
    const Piece parts[] = {
        {{0, 0, l, 1}, Role::Car, true},               // H
        {{l, 1 - l, 1, l}, Role::Car, false},          // V, its lower end level with H
        {{l, l + 1, l, 1}, Role::Car, true},           // W, l cells below V
        {{l - 1, l + 1, 1, l}, Role::Car, false},      // Y, under H's last cell
        {{-1, 0, 1, 1}, Role::Wall, false},            // left of H
        {{l, -l, 1, 1}, Role::Wall, false},            // above V
        {{2 * l, l + 1, 1, 1}, Role::Wall, false},     // right of W
        {{l - 1, 2 * l + 1, 1, 1}, Role::Wall, false}, // below Y
        {{l, 1, 1, l}, Role::Room, false},             // where V backs away to
        {{l - 1, 1, 1, l}, Role::Room, false},         // between Y and H
    };
    for (int tries = 0; tries < 8; ++tries) {
      const bool transpose = rng_.Range(0, 2) == 1, mirrorX = rng_.Range(0, 2) == 1, mirrorY = rng_.Range(0, 2) == 1;
      std::vector<Piece> turned;
      int minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
      for (Piece p : parts) {
        if (mirrorX) p.r.x = -p.r.x - p.r.width + 1;
        if (mirrorY) p.r.y = -p.r.y - p.r.height + 1;
        if (transpose) {
          std::swap(p.r.x, p.r.y);
          std::swap(p.r.width, p.r.height);
          p.alongX = !p.alongX;
        }
        minX = std::min(minX, p.r.x);
        minY = std::min(minY, p.r.y);
        maxX = std::max(maxX, p.r.x + p.r.width - 1);
        maxY = std::max(maxY, p.r.y + p.r.height - 1);
        turned.push_back(p);
      }
      if (maxX - minX >= level.size.x || maxY - minY >= level.size.y) continue;
      const int ox = rng_.Range(-minX, level.size.x - maxX), oy = rng_.Range(-minY, level.size.y - maxY);
      Level trial = level;
      std::vector<CellRect> room;
      bool fits = true;
      for (Piece p : turned) {
        p.r.x += ox;
        p.r.y += oy;
        if (!Free(trial, p.r)) {
          fits = false;
          break;
        }
        if (p.role == Role::Room) {
          room.push_back(p.r);
        } else if (p.role == Role::Car) {
          const int angle = Angle(p.alongX);
          trial.movableObjects.push_back(Placed<MovableObjectData>(shortest, AnchorFor(p.r, angle), angle));
        } else {
          trial.obstacles.push_back(Placed<ObstacleData>(wall, {p.r.x, p.r.y}, 0));
        }
      }
      if (fits) {
        level = std::move(trial);
        reserved_.insert(reserved_.end(), room.begin(), room.end());
        fixedCars_ = level.MovableObjectsCount();
        fixedObstacles_ = level.ObstaclesCount();
        return;
      }
    }
  }

 private:
  // The climb's score: the asides of a fast screen (the cars that can leave are taken off
  // one after another, then the rest is searched: an upper bound on par, since a car gone
  // can let another slide further), then few free cars at each start of the search.
  double Screen(const Level& level) {
    BoardGrid grid;
    if (!BoardGrid::FromLevel(level, grid)) return -1e9;  // every edit keeps the footprints apart
    BoardGrid::State s = grid.Initial();
    int removed = 0;
    for (bool again = true; again;) {
      again = false;
      for (int car = 0; car < grid.CarCount(); ++car) {
        if (s.pos[static_cast<std::size_t>(car)] == BoardGrid::kGone) continue;
        const bool alongX = grid.GetCar(car).alongX;
        for (Direction d : {alongX ? Direction::Left : Direction::Up, alongX ? Direction::Right : Direction::Down}) {
          if (grid.Probe(s, {car, d}).outcome != BoardGrid::Outcome::Leaves) continue;
          grid.Apply(s, {car, d});
          ++removed;
          again = true;
          break;
        }
      }
    }
    SolverOptions options;
    options.maxStates = o_.screenStates;
    const SolverResult r = SolveBoard(grid, s, options);
    // Unsolved (or too big to screen): the fewer cars left stuck, the nearer a level.
    if (!r.Solved()) return -1000.0 - 10.0 * grid.Remaining(s) + grid.CarCount();
    // Then more cars (pace) and fewer of them free at the start.
    const int asides = removed + r.Swipes() - grid.CarCount();
    return 100.0 * asides + grid.CarCount() - 0.25 * removed;
  }

  // One random edit; the planted ring (the first cars and obstacles) stays as it is.
  void Mutate(Level& level) {
    const int op = rng_.Range(0, 12);
    const bool cars = level.MovableObjectsCount() > fixedCars_;
    const bool obstacles = level.ObstaclesCount() > fixedObstacles_;
    if (op >= 10 && cars) {
      // Nudge one car a cell along or across its lane: small steps climb where jumps do not.
      const std::size_t i = static_cast<std::size_t>(rng_.Range(fixedCars_, level.MovableObjectsCount()));
      const MovableObjectData old = level.movableObjects[i];
      MovableObjectData moved = old;
      moved.position += rng_.Range(0, 2) == 1 ? engine::Vector2Int{rng_.Range(0, 2) * 2 - 1, 0}
                                              : engine::Vector2Int{0, rng_.Range(0, 2) * 2 - 1};
      level.movableObjects.erase(level.movableObjects.begin() + static_cast<long>(i));
      const CellRect to = FootprintCells(moved.position, moved.kind->size, moved.angle);
      const bool ok = Free(level, to) && !WalledIn(level, to, DrivesAlongX(moved.angle));
      level.movableObjects.insert(level.movableObjects.begin() + static_cast<long>(i), ok ? moved : old);
    } else if (op < 5 && cars) {
      // Move one car to a new random place.
      const int i = rng_.Range(fixedCars_, level.MovableObjectsCount());
      const MovableObjectData old = level.movableObjects[static_cast<std::size_t>(i)];
      level.movableObjects.erase(level.movableObjects.begin() + i);
      if (!AddCar(level, old.kind)) level.movableObjects.insert(level.movableObjects.begin() + i, old);
    } else if (op < 6 && cars) {
      level.movableObjects.erase(level.movableObjects.begin() + rng_.Range(fixedCars_, level.MovableObjectsCount()));
    } else if (op < 8) {
      AddCar(level);
    } else if (op < 9 && obstacles) {
      const int i = rng_.Range(fixedObstacles_, level.ObstaclesCount());
      const bool moving = level.obstacles[static_cast<std::size_t>(i)].kind->moving;
      level.obstacles.erase(level.obstacles.begin() + i);
      AddObstacle(level, moving);
    } else {
      AddObstacle(level, false);
    }
  }

  bool Free(const Level& level, const CellRect& r) const {
    if (!r.InsideBoard(level.size)) return false;
    for (const CellRect& room : reserved_) {
      if (room.Overlaps(r)) return false;
    }
    for (const MovableObjectData& d : level.movableObjects) {
      if (FootprintCells(d.position, d.kind->size, d.angle).Overlaps(r)) return false;
    }
    for (const ObstacleData& d : level.obstacles) {
      if (FootprintCells(d.position, d.kind->size, d.angle).Overlaps(r)) return false;
    }
    return true;
  }

  // True when obstacles stand in the lane of `cells` on both sides: such a car never leaves.
  static bool WalledIn(const Level& level, const CellRect& cells, bool alongX) {
    bool low = false, high = false;
    for (const ObstacleData& d : level.obstacles) {
      const CellRect o = FootprintCells(d.position, d.kind->size, d.angle);
      const bool inLane = alongX ? o.y < cells.y + cells.height && cells.y < o.y + o.height
                                 : o.x < cells.x + cells.width && cells.x < o.x + o.width;
      if (!inLane) continue;
      const bool before = alongX ? o.x < cells.x : o.y < cells.y;
      (before ? low : high) = true;
    }
    return low && high;
  }

  // A random angle on the given axis, negatives now and then as authors write them.
  int Angle(bool alongX) {
    static constexpr int kAlongX[] = {90, 270, -90}, kAlongZ[] = {0, 180, -180};
    return alongX ? kAlongX[rng_.Range(0, 3)] : kAlongZ[rng_.Range(0, 3)];
  }

  const MovableObject* RandomCarKind() {
    // The smallest kind most often, then the next ones; wide kinds (lorries) only where
    // they fit with room to spare.
    const int roll = rng_.Range(0, 10);
    std::size_t pick = roll < 6 ? 0 : roll < 9 ? 1 : 2;
    pick = std::min(pick, cars_.size() - 1);
    const MovableObject* k = cars_[pick];
    if (k->size.x > 1 && std::min(o_.size.x, o_.size.y) < 5) k = cars_.front();
    return k;
  }

  bool AddCar(Level& level, const MovableObject* kind = nullptr) {
    if (cars_.empty()) return false;
    if (kind == nullptr) kind = RandomCarKind();
    for (int tries = 0; tries < 30; ++tries) {
      const bool alongX = rng_.Range(0, 2) == 1;
      const int angle = Angle(alongX);
      const engine::Vector2Int anchor{rng_.Range(0, level.size.x), rng_.Range(0, level.size.y)};
      const CellRect cells = FootprintCells(anchor, kind->size, angle);
      if (!Free(level, cells) || WalledIn(level, cells, alongX)) continue;
      level.movableObjects.push_back(Placed<MovableObjectData>(kind, anchor, angle));
      return true;
    }
    return false;
  }

  bool AddObstacle(Level& level, bool moving) {
    const std::vector<const Obstacle*>& pool = moving ? moving_ : walls_;
    if (pool.empty()) return false;
    const Obstacle* kind = pool[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(pool.size())))];
    for (int tries = 0; tries < 30; ++tries) {
      const int angle = rng_.Range(0, 2) == 1 ? 90 : 0;
      const engine::Vector2Int anchor{rng_.Range(0, level.size.x), rng_.Range(0, level.size.y)};
      if (!Free(level, FootprintCells(anchor, kind->size, angle))) continue;
      level.obstacles.push_back(Placed<ObstacleData>(kind, anchor, angle));
      // Never the second wall of a car's lane: that car could never leave.
      bool walls = false;
      for (const MovableObjectData& d : level.movableObjects) {
        walls |= WalledIn(level, FootprintCells(d.position, d.kind->size, d.angle), DrivesAlongX(d.angle));
      }
      if (!walls) return true;
      level.obstacles.pop_back();
    }
    return false;
  }

  const GeneratorOptions& o_;
  engine::Pcg32& rng_;
  std::vector<const Obstacle*> walls_, moving_;
  std::vector<const MovableObject*> cars_;  // smallest footprint first
  std::vector<CellRect> reserved_;          // cells the planted ring needs free
  int fixedCars_ = 0, fixedObstacles_ = 0;  // the ring's records, kept by every edit
};

}  // namespace

void SawtoothOrder(std::vector<GeneratedLevel>& levels) {
  std::stable_sort(levels.begin(), levels.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
    return a.rating.difficulty < b.rating.difficulty;
  });
  // The easiest fifth are the breathers, the hardest fifth the peaks, the rest the climb.
  const std::size_t blocks = levels.size() / 5;
  std::vector<GeneratedLevel> breathers(std::make_move_iterator(levels.begin()),
                                        std::make_move_iterator(levels.begin() + static_cast<long>(blocks)));
  std::vector<GeneratedLevel> peaks(std::make_move_iterator(levels.end() - static_cast<long>(blocks)),
                                    std::make_move_iterator(levels.end()));
  std::vector<GeneratedLevel> climb(std::make_move_iterator(levels.begin() + static_cast<long>(blocks)),
                                    std::make_move_iterator(levels.end() - static_cast<long>(blocks)));
  levels.clear();
  std::size_t next = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    for (int i = 0; i < 3 && next < climb.size(); ++i) levels.push_back(std::move(climb[next++]));
    levels.push_back(std::move(peaks[b]));
    levels.push_back(std::move(breathers[b]));
  }
  while (next < climb.size()) levels.push_back(std::move(climb[next++]));
}

std::vector<GeneratedLevel> GenerateLevels(const LevelDatabase& kinds, const GeneratorOptions& options,
                                           std::set<std::string>& known,
                                           const std::function<void(const GeneratorProgress&)>& progress) {
  engine::Pcg32 rng(options.seed, 0x5eed5eedULL);
  Climber climber(kinds, options, rng);
  std::vector<GeneratedLevel> out;
  GeneratorProgress state;
  state.count = options.count;
  // One budget of starts for the whole run, so a start that finds nothing costs one
  // attempt, not a level.
  const long budget = static_cast<long>(options.count) * options.attemptsPerLevel;
  for (long attempt = 0; attempt < budget && static_cast<int>(out.size()) < options.count; ++attempt) {
    GeneratedLevel g;
    if (climber.Make(g) && known.insert(CanonicalKey(g.level)).second) {
      state.bestAsides = std::max(state.bestAsides, g.rating.extraSwipes);
      out.push_back(std::move(g));
    } else {
      ++state.rejected;
    }
    state.made = static_cast<int>(out.size());
    if (progress) progress(state);
  }
  SawtoothOrder(out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "-%03zu", i + 1);
    out[i].level.name = options.namePrefix + name;
    out[i].level.par = out[i].rating.par;
  }
  return out;
}
