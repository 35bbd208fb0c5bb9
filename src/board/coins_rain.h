// CoinsRain: drops the reward coins from above the four strips around the board.
#pragma once

#include "framework/pool/pool.h"
#include "platform/math.h"

class CoinsRain {
 public:
  static constexpr const char* COINS_POOL_NAME = "coins";
  enum class Road { Left = 0, Top = 1, Right = 2, Bottom = 3 };

  static void RainCoins(int amount);
  static engine::Vector3 GetRandomRoadPosition(Road road, float altitude);
  // The pool, looked up on first use of the scene (null without one).
  static Korvane::Core::Pool* CoinsPool();
};
