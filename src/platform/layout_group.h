// Layout groups: place the children of a UI rectangle in a row, a column (here) or a
// grid (grid_layout_group.h). A group re-places its children at every canvas update
// while it is enabled; disabled, it leaves them where they are.
//
// Children are the active child rectangles without LayoutElement.ignoreLayout, in
// sibling order. A placed child is anchored to the group's top-left corner.
//
// Row and column: along the main axis each child takes a cell; cells follow each other
// from the padding edge with `spacing` between them. A cell is the child's own size, or
// (childControl) its layout size: between its minimum and preferred size as the space
// allows, plus a share of any space beyond the preferred total in proportion to its
// flexible size. childForceExpand makes every child at least 1 flexible. When nothing
// is flexible the cells as a block are placed by childAlignment; a child smaller than
// its cell sits in it by childAlignment. Across, each child is placed by childAlignment
// inside the padded area (its size there is clamped between its minimum and, when not
// flexible, its preferred size when controlled).
#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/layout_element.h"
#include "platform/ui_types.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The group's own layout sizes along axis 0 (width) or 1 (height).
  virtual LayoutSizes SizesAlong(int axis) const = 0;
  // Places the children in the group's current rectangle.
  virtual void Apply() = 0;

 protected:
  // The children that take part, into a reused list.
  const std::vector<RectTransform*>& Children() const;
  RectTransform* rect() const;
  // Offset from the padding edge (left, top) of a block `required` long (padding not
  // included) placed by childAlignment.
  float StartOffset(int axis, float required) const;
  float AlignmentOn(int axis) const;
  // Anchors the child to the group's left (x) or top (y) edge, `position` from it.
  static void Place(RectTransform* child, int axis, float position, float size);

 private:
  mutable std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  LayoutSizes SizesAlong(int axis) const override;
  void Apply() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

 private:
  LayoutSizes ChildSizes(const RectTransform* child, int axis) const;
  LayoutSizes TotalAlong(const std::vector<RectTransform*>& children, int axis) const;
  void ApplyAlong(const std::vector<RectTransform*>& children, int axis);
  int mainAxis_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace engine
