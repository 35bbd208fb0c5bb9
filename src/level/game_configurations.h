// The game-wide tuning record: speed values (cars drive with their own template's values;
// these are kept for the record), the palette of car body colours and the tilt steps.
// Read from assets/game_configurations.json (level/game_configurations_loader.h).
#pragma once

#include <vector>

#include "level/collision_data.h"
#include "platform/math.h"

struct GameConfigurations {
  float maxSpeed = 20.0f;      // world units per second
  float acceleration = 60.0f;  // world units per second squared
  std::vector<engine::Color> bodyColors;
  std::vector<::CollisionData> collisionData;

  float MaxSpeed() const { return maxSpeed; }
  float Acceleration() const { return acceleration; }
  int ColorsCount() const { return static_cast<int>(bodyColors.size()); }
  // bodyColors[index], or opaque white when `index` is negative or not below the count.
  engine::Color GetMovableBodyColor(int index) const;
  // A palette colour drawn with engine::Random; opaque white for an empty palette.
  engine::Color GetRandomMovableBodyColor() const;
  const std::vector<::CollisionData>& CollisionData() const { return collisionData; }
};
