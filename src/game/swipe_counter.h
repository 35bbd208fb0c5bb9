// SwipeCounter: the swipes a player has made on the level in play, against its par, and
// the best result per level. Every swipe the board takes counts (a bump too: the player
// made it); an undo takes one back. A level won by play earns stars (three at par or
// better, two within par + 2, one otherwise; a skipped level earns none) and keeps the
// fewest swipes it was ever won in, by level name, in the prefs ("best.NAME").
#pragma once

#include <string>

struct Level;

class SwipeCounter {
 public:
  static constexpr const char* kBestKeyPrefix = "best.";

  // The stars `swipes` earn on a level of `par`.
  static int Stars(int swipes, int par);
  // The prefs key of a level's best result.
  static std::string BestKey(const std::string& levelName);

  // The level's cars were placed afresh (a new level, a skip, a replay): the count starts
  // again and the level's best is read.
  static void Begin(const Level& level);
  static void Count();
  static void TakeBack();
  // The level was won by play: its stars, and a new best saved.
  static void Finish();

  // Of the running App (a relaunch starts with nothing counted).
  static int Swipes();
  static int Par();
  static int Best();   // -1: never won
  static int Stars();  // of the last win; 0 before it or for a skip
  static bool Perfect() { return Stars() == 3; }
};
