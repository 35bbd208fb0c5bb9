// Placement math of level records on the board grid.
#include "level/placement.h"

namespace {

// The angle brought into [0, 360).
int Normalized(int angle) { return ((angle % 360) + 360) % 360; }

}  // namespace

// Both bounds are exclusive, so 360 and -360 are refused although they divide by 90. Each accepted
// turn other than 0 has two spellings, such as 270 and -90.
bool IsAuthoredAngle(int angle) { return angle % 90 == 0 && angle > -360 && angle < 360; }

bool DrivesAlongX(int angle) { return angle % 180 != 0; }

engine::Vector3 PlacementOffset(engine::Vector2Int footprint, int angle) {
  const engine::Vector3 extent(static_cast<float>(footprint.x), 0.0f, -static_cast<float>(footprint.y));
  return engine::Rotate(engine::Euler(0.0f, static_cast<float>(angle), 0.0f), extent) / 2.0f;
}

// The angle is matched as given, not normalised, so the result agrees with FootprintCells for
// authored angles. Turning the footprint about the corner moves it off the anchor cell; this shift
// brings it back.
engine::Vector3 PlacementCorrection(int angle) {
  switch (angle) {
    case 90:
    case -270:
      return {1.0f, 0.0f, 0.0f};
    case 180:
    case -180:
      return {1.0f, 0.0f, -1.0f};
    case 270:
    case -90:
      return {0.0f, 0.0f, -1.0f};
    default:
      return {0.0f, 0.0f, 0.0f};
  }
}

engine::Vector3 CellCorner(int boardDepth, engine::Vector2Int cell) {
  return {static_cast<float>(cell.x), 0.0f, static_cast<float>(boardDepth - cell.y)};
}

// On a board 10 deep, anchor (3, 4), footprint (1, 2) and angle 90 give corner (3, 0, 6), offset
// (-1, 0, -0.5) and correction (1, 0, 0), so (3, 0, 5.5): the middle of columns 2 to 3 in row 4.
engine::Vector3 PlacementPosition(int boardDepth, engine::Vector2Int anchor, engine::Vector2Int footprint, int angle) {
  return CellCorner(boardDepth, anchor) + PlacementOffset(footprint, angle) + PlacementCorrection(angle);
}

engine::Vector3 KeyWorldPosition(int boardDepth, engine::Vector2Int cell) {
  return CellCorner(boardDepth, cell) + engine::Vector3(0.5f, 0.0f, -0.5f);
}

CellRect FootprintCells(engine::Vector2Int anchor, engine::Vector2Int footprint, int angle) {
  const int w = footprint.x, l = footprint.y, x = anchor.x, y = anchor.y;
  switch (Normalized(angle)) {
    case 90:  // length runs to -x, width to the viewer
      return {x - l + 1, y, l, w};
    case 180:
      return {x - w + 1, y - l + 1, w, l};
    case 270:  // length runs to +x, width away from the viewer
      return {x, y - w + 1, l, w};
    default:
      return {x, y, w, l};
  }
}

// Each case undoes the matching one in FootprintCells, so the two change together: at 90 the cells
// (2, 4, 2, 1) give back anchor (3, 4).
engine::Vector2Int AnchorFor(const CellRect& r, int angle) {
  switch (Normalized(angle)) {
    case 90:
      return {r.x + r.width - 1, r.y};
    case 180:
      return {r.x + r.width - 1, r.y + r.height - 1};
    case 270:
      return {r.x, r.y + r.height - 1};
    default:
      return {r.x, r.y};
  }
}
