// One level: board size, placed obstacles and cars, an optional key, and the content
// fields our assets add (a stable name other assets refer to, and the par).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level/movable_object_data.h"
#include "level/obstacle_data.h"
#include "platform/math.h"

struct Level {
  std::string name;                    // stable id (tutorials and tests refer to levels by it)
  engine::Vector2Int size{15, 15};     // board width (x, columns) and depth (y, rows) in cells
  std::vector<ObstacleData> obstacles;
  std::vector<MovableObjectData> movableObjects;
  bool containsKey = false;
  engine::Vector2Int keyPosition{0};   // meaningful only when containsKey
  int par = 0;                         // minimum number of swipes that empties the board

  engine::Vector2Int Size() const { return size; }
  int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
  int MovableObjectsCount() const { return static_cast<int>(movableObjects.size()); }
  bool ContainsKey() const { return containsKey; }
  engine::Vector2Int KeyPosition() const { return keyPosition; }
  // Copies of the placement records; empty out of range.
  std::optional<ObstacleData> GetObstacle(int index) const {
    if (index < 0 || index >= ObstaclesCount()) return std::nullopt;
    return obstacles[static_cast<std::size_t>(index)];
  }
  std::optional<MovableObjectData> GetMovableObject(int index) const {
    if (index < 0 || index >= MovableObjectsCount()) return std::nullopt;
    return movableObjects[static_cast<std::size_t>(index)];
  }
};
