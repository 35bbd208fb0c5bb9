// Where a placement record stands on the board: the world pose the car and obstacle
// controllers give it, and the grid cells its footprint covers.
//
// Board coordinates: one world unit per cell; grid x runs along world +x from 0; grid y
// counts rows from the far edge (world z = H, H the board depth) towards the viewer, so
// row y spans world z from H - y - 1 to H - y. Before rotation a footprint (w, l)
// extends from its anchor cell to +x and to -z; the correction per authored angle keeps
// the rotated footprint on whole cells that include the anchor.
#pragma once

#include "platform/math.h"

// A rectangle of grid cells: columns x .. x + width - 1, rows y .. y + height - 1.
struct CellRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool Contains(engine::Vector2Int c) const { return c.x >= x && c.x < x + width && c.y >= y && c.y < y + height; }
  bool Overlaps(const CellRect& o) const {
    return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
  }
  bool InsideBoard(engine::Vector2Int board) const { return x >= 0 && y >= 0 && x + width <= board.x && y + height <= board.y; }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// 0, 90, 180, 270 and their negatives: the only angles levels are authored with.
bool IsAuthoredAngle(int angle);
// True when a car at this angle drives along world x (angle modulo 180 is not 0).
bool DrivesAlongX(int angle);

// The controller's `offset`: the footprint vector (w, 0, -l) turned by `angle` and halved.
engine::Vector3 PlacementOffset(engine::Vector2Int footprint, int angle);
// The corner correction added for the authored angle (zero for 0 and any other angle).
engine::Vector3 PlacementCorrection(int angle);
// The far left corner of cell (x, y) on a board `boardDepth` rows deep: (x, 0, H - y).
engine::Vector3 CellCorner(int boardDepth, engine::Vector2Int cell);
// World position of a record on a board `boardDepth` rows deep:
// (x, 0, H - y) + offset + correction.
engine::Vector3 PlacementPosition(int boardDepth, engine::Vector2Int anchor, engine::Vector2Int footprint, int angle);
// The key stands in the middle of its cell, (x + 0.5, 0, H - y - 0.5), so that exactly
// the cars driving over that cell take it (on the cell's corner its trigger would reach
// into four cells, two lanes each way, and the level's key cell would mean nothing).
engine::Vector3 KeyWorldPosition(int boardDepth, engine::Vector2Int cell);

// Cells covered by a footprint placed at `anchor` with an authored `angle`.
CellRect FootprintCells(engine::Vector2Int anchor, engine::Vector2Int footprint, int angle);
// The anchor that puts a footprint at `angle` on `cells` (the inverse of FootprintCells).
engine::Vector2Int AnchorFor(const CellRect& cells, int angle);
