// The difficulty estimate of a solved level.
#include "level/level_rating.h"

#include "platform/math.h"

LevelRating RateLevel(const BoardGrid& grid, const SolverResult& solution) {
  LevelRating rating;
  rating.cars = grid.CarCount();
  rating.states = solution.expanded;
  if (!solution.Solved()) return rating;
  rating.solved = true;
  rating.par = solution.Swipes();
  rating.extraSwipes = rating.par - rating.cars;
  BoardGrid::State s = grid.Initial();
  double free = 0, blocked = 0;
  for (const BoardGrid::Move& move : solution.moves) {
    const BoardGrid::Bits occupied = grid.Occupancy(s);
    int canLeave = 0;
    for (int car = 0; car < grid.CarCount(); ++car) {
      const bool alongX = grid.GetCar(car).alongX;
      const Direction a = alongX ? Direction::Left : Direction::Up;
      const Direction b = alongX ? Direction::Right : Direction::Down;
      canLeave += grid.Probe(s, occupied, {car, a}).outcome == BoardGrid::Outcome::Leaves ||
                  grid.Probe(s, occupied, {car, b}).outcome == BoardGrid::Outcome::Leaves;
    }
    free += canLeave;
    blocked += grid.Remaining(s) - canLeave;
    rating.collectsKey |= grid.Apply(s, move).passesKey;
  }
  const double steps = static_cast<double>(solution.moves.size());
  rating.meanFreeCars = steps > 0 ? free / steps : 0;
  rating.meanBlockedCars = steps > 0 ? blocked / steps : 0;
  rating.difficulty = rating.par + 3.0 * rating.extraSwipes + 1.5 * rating.meanBlockedCars +
                      engine::Mathf::LogD(static_cast<double>(rating.states) + 1.0) / engine::Mathf::LogD(10.0);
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
