// A layout group that places its children in equal cells, row by row or column by
// column, from a chosen corner.
//
// The number of columns (rows) is fixed by the constraint, or (Flexible) as many as fit
// in the padded width (height), at least one. The cells used, as a block, are placed by
// childAlignment; every child is sized to cellSize.
#pragma once

#include "platform/layout_group.h"
#include "platform/math.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;  // fill rows first (Horizontal) or columns first
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // at least 1

  LayoutSizes SizesAlong(int axis) const override;
  void Apply() override;

  // Columns and rows the children occupy in the current rectangle.
  Vector2Int CellCounts() const;
};

}  // namespace engine
