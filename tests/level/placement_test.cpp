// Placement of level records: world poses for every authored angle and the cells they cover.
#include "level/placement.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Placement, CarOfTwoCellsOnADepthTenBoard) {
  ExpectNear(PlacementPosition(10, {3, 4}, {1, 2}, 0), {3.5f, 0.0f, 5.0f});
  ExpectNear(PlacementOffset({1, 2}, 90), {-1.0f, 0.0f, -0.5f});
  ExpectNear(PlacementCorrection(90), {1.0f, 0.0f, 0.0f});
  ExpectNear(PlacementPosition(10, {3, 4}, {1, 2}, 90), {3.0f, 0.0f, 5.5f});
  ExpectNear(CellCorner(10, {3, 4}), {3.0f, 0.0f, 6.0f});
  ExpectNear(KeyWorldPosition(10, {3, 4}), {3.5f, 0.0f, 5.5f});
}

// For every authored angle the world box of the placed object (its position plus and
// minus its turned half extents) lies exactly on the cells FootprintCells names, and
// those cells include the anchor.
TEST(Placement, EveryAuthoredAngleCoversWholeCellsAroundTheAnchor) {
  const int depth = 12;
  for (engine::Vector2Int footprint : {engine::Vector2Int{1, 1}, {1, 2}, {1, 3}, {2, 3}}) {
    for (int angle : {0, 90, 180, 270, -90, -180, -270}) {
      SCOPED_TRACE("footprint " + std::to_string(footprint.x) + "x" + std::to_string(footprint.y) + " angle " +
                   std::to_string(angle));
      const engine::Vector2Int anchor{5, 6};
      const engine::Vector3 p = PlacementPosition(depth, anchor, footprint, angle);
      const bool turned = DrivesAlongX(angle);
      const float ex = static_cast<float>(turned ? footprint.y : footprint.x) / 2.0f;
      const float ez = static_cast<float>(turned ? footprint.x : footprint.y) / 2.0f;
      const CellRect cells = FootprintCells(anchor, footprint, angle);
      EXPECT_NEAR(p.x - ex, static_cast<float>(cells.x), 1e-5f);
      EXPECT_NEAR(p.x + ex, static_cast<float>(cells.x + cells.width), 1e-5f);
      // Row y spans world z from depth - y - 1 to depth - y.
      EXPECT_NEAR(p.z + ez, static_cast<float>(depth - cells.y), 1e-5f);
      EXPECT_NEAR(p.z - ez, static_cast<float>(depth - cells.y - cells.height), 1e-5f);
      EXPECT_TRUE(cells.Contains(anchor));
    }
  }
}

TEST(Placement, OnlyTheEightAuthoredAnglesCount) {
  for (int a : {0, 90, 180, 270, -90, -180, -270}) EXPECT_TRUE(IsAuthoredAngle(a)) << a;
  for (int a : {45, 360, -360, 1, 450}) EXPECT_FALSE(IsAuthoredAngle(a)) << a;
  EXPECT_TRUE(DrivesAlongX(-270));
  EXPECT_FALSE(DrivesAlongX(-180));
}

}  // namespace
