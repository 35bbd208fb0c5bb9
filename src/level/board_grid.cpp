// The grid model of the board rules.
#include "level/board_grid.h"

#include "level/level.h"

// Turns a level's cars and obstacles into a board with one bit per cell and works out swipes on
// it. FromLevel rejects what the fixed-size arrays cannot hold, then the constructor paints walls
// and moving obstacles into two bit sets, while the car positions live in a State that the caller
// owns. Occupancy joins the walls with the cars of a State, Probe walks a car's lane over the
// result, and Apply writes Probe's outcome back into the State. Moving obstacles stay out of
// Occupancy so that Probe can tell them from solid blockers.
const char* ToString(Direction d) {
  switch (d) {
    case Direction::Up:
      return "up";
    case Direction::Down:
      return "down";
    case Direction::Left:
      return "left";
    case Direction::Right:
      return "right";
  }
  return "?";
}

namespace {

// Set does no bounds check, so the rectangle must lie on the board: x = 16 would land in the next
// row's bits. Cell (3, 5) is bit 19 of word 1.
void Fill(BoardGrid::Bits& bits, const CellRect& r) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) BoardGrid::Set(bits, x, y);
  }
}

}  // namespace

bool BoardGrid::FromLevel(const Level& level, BoardGrid& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
  };
  // With at most 15 cells per side a position is 0 to 14, which leaves 15 free for kGone.
  if (level.size.x < 1 || level.size.y < 1 || level.size.x > kMaxSide || level.size.y > kMaxSide) {
    return fail("the grid model holds boards of 1 to " + std::to_string(kMaxSide) + " cells per side");
  }
  if (level.MovableObjectsCount() > kMaxCars) {
    return fail("the grid model holds at most " + std::to_string(kMaxCars) + " cars");
  }
  std::vector<Car> cars;
  for (const MovableObjectData& d : level.movableObjects) {
    if (d.kind == nullptr) return fail("a car without a kind");
    Car c;
    c.start = FootprintCells(d.position, d.kind->size, d.angle);
    c.alongX = DrivesAlongX(d.angle);
    c.length = d.kind->size.y;
    c.span = d.kind->size.x;
    // A car of length 2 on an extent of 6 has 5 positions, 0 to 4; a result below 1 means it does
    // not fit.
    c.travel = (c.alongX ? level.size.x : level.size.y) - c.length + 1;
    if (c.length < 1 || c.span < 1 || c.travel < 1) return fail("a car longer than the board");
    cars.push_back(c);
  }
  std::vector<CellRect> walls, moving;
  for (const ObstacleData& d : level.obstacles) {
    if (d.kind == nullptr) return fail("an obstacle without a kind");
    (d.kind->moving ? moving : walls).push_back(FootprintCells(d.position, d.kind->size, d.angle));
  }
  // Assigned only after every check has passed, so a failed call leaves `out` as it was.
  out = BoardGrid(level.size, std::move(cars), walls, moving, level.containsKey, level.keyPosition);
  return true;
}

BoardGrid::BoardGrid(engine::Vector2Int size, std::vector<Car> cars, std::vector<CellRect> walls,
                     std::vector<CellRect> movingWalls, bool hasKey, engine::Vector2Int key)
    : size_(size), cars_(std::move(cars)), hasKey_(hasKey), key_(key) {
  for (const CellRect& w : walls) {
    if (w.InsideBoard(size)) Fill(walls_, w);
  }
  for (const CellRect& w : movingWalls) {
    if (w.InsideBoard(size)) Fill(moving_, w);
  }
}

BoardGrid::State BoardGrid::Initial() const {
  State s;
  // Slots beyond the car count stay kGone too, so comparing two States of one grid depends only on
  // its cars.
  s.pos.fill(kGone);
  for (std::size_t i = 0; i < cars_.size(); ++i) {
    const Car& c = cars_[i];
    s.pos[i] = static_cast<std::uint8_t>(c.alongX ? c.start.x : c.start.y);
  }
  return s;
}

int BoardGrid::Remaining(const State& s) const {
  int n = 0;
  for (std::size_t i = 0; i < cars_.size(); ++i) n += s.pos[i] != kGone;
  return n;
}

bool BoardGrid::Empty(const State& s) const { return Remaining(s) == 0; }

CellRect BoardGrid::CellsOf(const State& s, int i) const {
  const Car& c = cars_[static_cast<std::size_t>(i)];
  // Only the coordinate along the axis comes from the state; a car never changes its lane.
  CellRect r = c.start;
  (c.alongX ? r.x : r.y) = s.pos[static_cast<std::size_t>(i)];
  return r;
}

BoardGrid::Bits BoardGrid::Occupancy(const State& s) const {
  Bits bits = walls_;
  for (int i = 0; i < CarCount(); ++i) {
    if (s.pos[static_cast<std::size_t>(i)] != kGone) Fill(bits, CellsOf(s, i));
  }
  return bits;
}

// Looks at obstacles only, since other cars may still drive away. Neither the obstacles nor the
// car's lane ever change, so one blocker on each side of the start holds in every state.
bool BoardGrid::WalledIn(int i) const {
  const Car& c = cars_[static_cast<std::size_t>(i)];
  const int extent = c.alongX ? size_.x : size_.y;
  const int start = c.alongX ? c.start.x : c.start.y;
  const int across = c.alongX ? c.start.y : c.start.x;
  bool low = false, high = false;
  for (int line = 0; line < extent; ++line) {
    if (line >= start && line < start + c.length) continue;
    for (int j = across; j < across + c.span; ++j) {
      const int x = c.alongX ? line : j, y = c.alongX ? j : line;
      if (Test(walls_, x, y) || Test(moving_, x, y)) (line < start ? low : high) = true;
    }
  }
  return low && high;
}

BoardGrid::Result BoardGrid::Probe(const State& s, Move m) const { return Probe(s, Occupancy(s), m); }

BoardGrid::Result BoardGrid::Probe(const State& s, const Bits& occupied, Move m) const {
  Result result;
  const std::uint8_t p = s.pos[static_cast<std::size_t>(m.car)];
  // A car that has left, like a swipe across the axis below, gives the default result: Blocked, 0
  // cells.
  if (p == kGone) return result;
  const Car& c = cars_[static_cast<std::size_t>(m.car)];
  const bool horizontalMove = m.direction == Direction::Left || m.direction == Direction::Right;
  if (horizontalMove != c.alongX) return result;  // cars drive only along their own axis
  const bool towardsLow = m.direction == Direction::Up || m.direction == Direction::Left;
  const int extent = c.alongX ? size_.x : size_.y;
  const int across = c.alongX ? c.start.y : c.start.x;
  // Walk the line of cells just ahead of the car's front, one step at a time.
  for (int k = 1;; ++k) {
    const int line = towardsLow ? p - k : p + c.length - 1 + k;
    if (line < 0 || line >= extent) {
      result.outcome = Outcome::Leaves;
      result.cells = k - 1;
      return result;
    }
    bool taken = false, timed = false, key = false;
    for (int j = across; j < across + c.span; ++j) {
      const int x = c.alongX ? line : j;
      const int y = c.alongX ? j : line;
      taken |= Test(occupied, x, y);
      timed |= Test(moving_, x, y);
      key |= hasKey_ && key_.x == x && key_.y == y;
    }
    if (taken || timed) {
      // A solid blocker wins over a moving one on the same line. Timed reports 0 cells even when
      // free cells came before the barrier.
      result.outcome = taken ? (k == 1 ? Outcome::Blocked : Outcome::Slides) : Outcome::Timed;
      result.cells = taken ? k - 1 : 0;
      return result;
    }
    // Reached only when the whole line is free. The State does not record a taken key, so every
    // pass over its cell reports it.
    result.passesKey |= key;
  }
}

// Blocked and Timed leave the state untouched.
BoardGrid::Result BoardGrid::Apply(State& s, Move m) const {
  const Result r = Probe(s, m);
  std::uint8_t& p = s.pos[static_cast<std::size_t>(m.car)];
  const bool towardsLow = m.direction == Direction::Up || m.direction == Direction::Left;
  if (r.outcome == Outcome::Leaves) {
    p = kGone;
  } else if (r.outcome == Outcome::Slides) {
    p = static_cast<std::uint8_t>(towardsLow ? p - r.cells : p + r.cells);
  }
  return r;
}
