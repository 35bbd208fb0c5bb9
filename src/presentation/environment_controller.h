// EnvironmentController: everything around the board of one environment skin: ground
// pieces, borders, roads with their exit points, the parking strips with the patterned
// material, the coin gather trigger, and the start and win panels on the board. It lays
// itself out for each board size, animates between levels, runs the win sequence and
// tells cars where their road ends.
#pragma once

#include "level/level.h"
#include "platform/game_object.h"

namespace engine {
class BoxCollider;
class Material;
}  // namespace engine
class EnvironmentStartPanel;
class EnvironmentWinPanel;

class EnvironmentController final : public engine::Behaviour {
 public:
  static const int TILING_ID;
  static const int BLEND_ID;
  // The colour group recoloured when an environment copies another (the houses).
  static constexpr const char* BUILDINGS_GROUP = "buildings";

  // Template references.
  engine::Transform* topEnvironment = nullptr;
  engine::Transform* rightEnvironment = nullptr;
  engine::Transform* bottomEnvironment = nullptr;
  engine::Transform* leftEnvironment = nullptr;
  engine::Transform* leftBorder = nullptr;
  engine::Transform* topBorder = nullptr;
  engine::Transform* rightBorder = nullptr;
  engine::Transform* bottomBorder = nullptr;
  engine::Transform* topRoad = nullptr;
  engine::Transform* rightRoad = nullptr;
  engine::Transform* bottomRoad = nullptr;
  // The road beyond the left edge (its exit is leftOutRoadEndPoint); it never moves.
  engine::Transform* leftRoad = nullptr;
  engine::Transform* leftOutRoadEndPoint = nullptr;
  engine::Transform* bottomRoadEndPoint = nullptr;
  engine::Transform* rightRoadEndPoint = nullptr;
  engine::Transform* topRoadEndPoint = nullptr;
  engine::Transform* bottomParking = nullptr;
  engine::Transform* middleParking = nullptr;
  engine::Transform* topParking = nullptr;
  engine::Transform* topFreeParking = nullptr;
  engine::Transform* bottomFreeParking = nullptr;
  engine::Material* parkingPatternMaterial = nullptr;
  float blendDuration = 0.5f;  // seconds
  engine::BoxCollider* coinsGatherTrigger = nullptr;

  int winAmountOfCoins = 0;
  bool additionalCoinsAnimation = false;
  int collectedAmount = 0;

  ::EnvironmentWinPanel* EnvironmentWinPanel() const { return winPanel_; }
  ::EnvironmentStartPanel* EnvironmentStartPanel() const { return startPanel_; }
  // The board size the environment is laid out for.
  engine::Vector2Int BoardSize() const { return boardSize_; }
  // True from ShowWinPanel until the panel is hidden for the next level.
  bool IsWinSequenceActive() const { return winSequence_; }

  void Init(const Level& level, bool clear);
  void Init(const EnvironmentController& refference);
  void NewLevelTransition(const Level& level);
  void FirstTap();
  void BlendToClear();
  void StartBlend(float initial, float final);
  // `stars`: what the player earned (1 to 3; 0 for a skipped level).
  void ShowWinPanel(const Level& level, int amountOfCoins, int stars);
  void CollectCoin();
  void CollectCoins();
  void GetX3Click();
  // The rewarded video's answer for the five-fold reward (`finished`: watched to the end).
  void OnRewardVideo(bool finished);
  engine::Vector3 GetFinishPosition(const engine::Transform* roadTransform) const;
  // The road a point past the edge of a board of `size` lies on (top, right, bottom or
  // left), or null for a point on the board.
  const engine::Transform* RoadBeyond(const engine::Vector3& position, engine::Vector2Int size) const;
  void ShowStartPanel();
  void EnableTop();
  void DisableTop();
  void EnableBottomLeftAndRight();
  void DisableAll();

  void Awake() override;

 private:
  struct Layout;
  Layout LayoutFor(engine::Vector2Int size, bool transition) const;
  engine::Routine Blend(float initial, float final);

  ::EnvironmentWinPanel* winPanel_ = nullptr;
  ::EnvironmentStartPanel* startPanel_ = nullptr;
  engine::Vector2Int boardSize_{0, 0};
  bool winSequence_ = false;
  bool rewardCredited_ = false;
};
