// Grid layout.
#include "platform/grid_layout_group.h"

#include "platform/rect_transform.h"

namespace engine {

namespace {

// Lays children out in equal cells, in three steps that share CellCounts. It derives columns and
// rows from the child count and either the fixed count or the space in the rectangle. SizesAlong
// turns cell counts into minimum and preferred lengths for one axis, and Apply turns each child's
// index into a column and row and places it. Divisions round up, so a partly filled last line
// still gets its room.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// How many cells of `cell` with `gap` between them fit in `space` (at least 1).
int Fitting(float space, float cell, float gap) {
  // Cells that take no room would divide by zero or give a negative count. The callers cut this
  // large number down to the child count.
  if (cell + gap <= 0.0f) return 1 << 20;
  // The last cell needs no gap after it, so one gap is added to the space: 320 with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits
  // exactly.
  return Mathf::Max(1, Mathf::FloorToInt((space + gap + 0.001f) / (cell + gap)));
}

}  // namespace

Vector2Int GridLayoutGroup::CellCounts() const {
  const int n = static_cast<int>(Children().size());
  if (n == 0) return {0, 0};
  const int fixed = Mathf::Max(1, constraintCount);
  int columns, rows;
  if (constraint == Constraint::FixedColumnCount) {
    columns = Mathf::Min(fixed, n);
    // Seven children in three fixed columns need three rows; two children use two columns and one
    // row.
    rows = CeilDiv(n, fixed);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = Mathf::Min(fixed, n);
    columns = CeilDiv(n, fixed);
  } else {
    const Vector2 size = rect()->size();
    if (startAxis == Axis::Horizontal) {
      columns = Mathf::Min(n, Fitting(size.x - padding.horizontal(), cellSize.x, spacing.x));
      rows = CeilDiv(n, columns);
    } else {
      rows = Mathf::Min(n, Fitting(size.y - padding.vertical(), cellSize.y, spacing.y));
      columns = CeilDiv(n, rows);
    }
  }
  return {columns, rows};
}

LayoutSizes GridLayoutGroup::SizesAlong(int axis) const {
  const int n = static_cast<int>(Children().size());
  const float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
  const auto span = [&](int cells) {
    // Three cells of 100 with gaps of 10 span 320; no cells span 0, not a negative gap.
    return cells > 0 ? static_cast<float>(cells) * cellSize[axis] + static_cast<float>(cells - 1) * spacing[axis] : 0.0f;
  };
  int minCells, preferredCells;
  const int fixed = Mathf::Max(1, constraintCount);
  const bool fixedHere = (axis == 0 && constraint == Constraint::FixedColumnCount) ||
                         (axis == 1 && constraint == Constraint::FixedRowCount);
  if (fixedHere) {
    minCells = preferredCells = Mathf::Min(fixed, n);
  } else if (constraint != Constraint::Flexible) {
    minCells = preferredCells = CeilDiv(n, fixed);
  } else if (axis == 0) {
    // Free width: one column at least, a square block preferred.
    minCells = Mathf::Min(1, n);
    // Seven children prefer three columns, as the root of 7 is about 2.65.
    preferredCells = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(n)));
  } else {
    // Free height: the rows the current width leaves.
    minCells = preferredCells = CellCounts().y;
  }
  return {span(minCells) + paddingSum, span(preferredCells) + paddingSum, 0.0f};
}

void GridLayoutGroup::Apply() {
  const Vector2Int counts = CellCounts();
  const auto& children = Children();
  // Without children both counts are 0, and the divisions in the loop must not be reached.
  if (children.empty()) return;
  const Vector2 block{static_cast<float>(counts.x) * cellSize.x + static_cast<float>(counts.x - 1) * spacing.x,
                      static_cast<float>(counts.y) * cellSize.y + static_cast<float>(counts.y - 1) * spacing.y};
  const float startX = StartOffset(0, block.x);
  const float startY = StartOffset(1, block.y);
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int k = static_cast<int>(i);
    // With three columns filled along rows, index 5 lands in column 2 of row 1.
    int column = startAxis == Axis::Horizontal ? k % counts.x : k / counts.y;
    int row = startAxis == Axis::Horizontal ? k / counts.x : k % counts.y;
    // Mirroring happens inside the block: index 3 of that grid moves from column 0 to column 2,
    // and a short last row leaves its gap on the left.
    if (fromRight) column = counts.x - 1 - column;
    if (fromBottom) row = counts.y - 1 - row;
    Place(children[i], 0, startX + static_cast<float>(column) * (cellSize.x + spacing.x), cellSize.x);
    Place(children[i], 1, startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
  }
}

}  // namespace engine
