// SwipeCounter: the count, the stars and the best results in the prefs.
#include "game/swipe_counter.h"

#include "level/level.h"
#include "platform/app.h"
#include "platform/prefs.h"

namespace {

// The count of the running App: a relaunch starts with nothing counted.
struct SwipeCount final : engine::AppModule {
  std::string level;
  int swipes = 0, par = 0, best = -1, stars = 0;
};

SwipeCount& Counted() { return *engine::App::current()->GetOrAddModule<SwipeCount>(); }

}  // namespace

int SwipeCounter::Swipes() { return Counted().swipes; }
int SwipeCounter::Par() { return Counted().par; }
int SwipeCounter::Best() { return Counted().best; }
int SwipeCounter::Stars() { return Counted().stars; }

int SwipeCounter::Stars(int swipes, int par) {
  if (swipes <= par) return 3;
  return swipes <= par + 2 ? 2 : 1;
}

std::string SwipeCounter::BestKey(const std::string& levelName) { return kBestKeyPrefix + levelName; }

void SwipeCounter::Begin(const Level& level) {
  SwipeCount& c = Counted();
  c.level = level.name;
  c.swipes = 0;
  c.stars = 0;
  // A level without a recorded par (the loader warns) counts its cars.
  c.par = level.par > 0 ? level.par : level.MovableObjectsCount();
  const int best = engine::Prefs::GetInt(BestKey(c.level), -1);
  c.best = best > 0 ? best : -1;  // a stored value that makes no sense is no result
}

void SwipeCounter::Count() {
  SwipeCount& c = Counted();
  if (c.swipes < 1000000) ++c.swipes;
}

void SwipeCounter::TakeBack() {
  SwipeCount& c = Counted();
  if (c.swipes > 0) --c.swipes;
}

void SwipeCounter::Finish() {
  SwipeCount& c = Counted();
  c.stars = Stars(c.swipes, c.par);
  if (c.best < 0 || c.swipes < c.best) {
    c.best = c.swipes;
    engine::Prefs::SetInt(BestKey(c.level), c.best);
  }
}
