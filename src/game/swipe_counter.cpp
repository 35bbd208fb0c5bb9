// SwipeCounter: the count, the stars and the best results in the prefs.
#include "game/swipe_counter.h"

#include "level/level.h"
#include "platform/prefs.h"

std::string SwipeCounter::level_;
int SwipeCounter::swipes_ = 0;
int SwipeCounter::par_ = 0;
int SwipeCounter::best_ = -1;
int SwipeCounter::stars_ = 0;

int SwipeCounter::Stars(int swipes, int par) {
  if (swipes <= par) return 3;
  return swipes <= par + 2 ? 2 : 1;
}

std::string SwipeCounter::BestKey(const std::string& levelName) { return kBestKeyPrefix + levelName; }

void SwipeCounter::Begin(const Level& level) {
  level_ = level.name;
  swipes_ = 0;
  stars_ = 0;
  // A level without a recorded par (the loader warns) counts its cars.
  par_ = level.par > 0 ? level.par : level.MovableObjectsCount();
  const int best = engine::Prefs::GetInt(BestKey(level_), -1);
  best_ = best > 0 ? best : -1;  // a stored value that makes no sense is no result
}

void SwipeCounter::Count() {
  if (swipes_ < 1000000) ++swipes_;
}

void SwipeCounter::TakeBack() {
  if (swipes_ > 0) --swipes_;
}

void SwipeCounter::Finish() {
  stars_ = Stars(swipes_, par_);
  if (best_ < 0 || swipes_ < best_) {
    best_ = swipes_;
    engine::Prefs::SetInt(BestKey(level_), best_);
  }
}
