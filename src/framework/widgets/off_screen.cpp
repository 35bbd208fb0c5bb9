// Places of UI rectangles against their root canvas, and the off-screen place of a slide.
#include "framework/widgets/off_screen.h"

#include "platform/rect_transform.h"

namespace Korvane {

namespace {

// Where the pivot of `rect` at the anchored position `at` lies in its root's local space.
engine::Vector2 PivotInRoot(const engine::RectTransform* rect, engine::Vector2 at) {
  const engine::RectTransform* parent = rect->parentRect();
  // The root's pivot is the origin of its own local space, so the recursion ends at zero.
  if (parent == nullptr) return {0.0f, 0.0f};
  const engine::Rect p = parent->rect();
  // Stretched anchors are resolved at the pivot: anchors 0 and 1 with pivot 0.25 give 0.25 of the
  // parent's width.
  const engine::Vector2 anchor = rect->anchorMin() + (rect->anchorMax() - rect->anchorMin()) * rect->pivot();
  return engine::Vector2{p.x, p.y} + engine::Vector2{p.width, p.height} * anchor + at +
         PivotInRoot(parent, parent->anchoredPosition());
}

const engine::RectTransform* Root(const engine::RectTransform* rect) {
  while (const engine::RectTransform* parent = rect->parentRect()) rect = parent;
  return rect;
}

}  // namespace

engine::Rect RootRect(const engine::RectTransform* rect) {
  const engine::Vector2 size = Root(rect)->size();
  return {0.0f, 0.0f, size.x, size.y};
}

engine::Rect RootPlace(const engine::RectTransform* rect, engine::Vector2 at) {
  const engine::RectTransform* root = Root(rect);
  const engine::Vector2 rootMin = engine::Vector2{root->rect().x, root->rect().y};
  const engine::Vector2 size = rect->size();
  // Goes from the pivot to the lower left corner, then moves the origin to the root's corner. With
  // rootMin.x -500, a pivot at -400 and a 100-wide rectangle with pivot 0.5, min.x is -400 - 50 +
  // 500 = 50.
  const engine::Vector2 min = PivotInRoot(rect, at) - size * rect->pivot() - rootMin;
  return {min.x, min.y, size.x, size.y};
}

engine::Vector2 OffScreenPlace(const engine::RectTransform* rect, engine::Vector2 at, float margin) {
  if (rect == nullptr) return at;
  const engine::Rect place = RootPlace(rect, at);
  const engine::Rect screen = RootRect(rect);
  const bool left = (rect->anchorMin().x + rect->anchorMax().x) * 0.5f < 0.5f;
  // A place from 50 to 150 with margin 24 shifts by 0 - 24 - 150 = -174 on the left, which leaves
  // its right edge at -24.
  const float shift = left ? screen.xMin() - margin - place.xMax() : screen.xMax() + margin - place.xMin();
  return {at.x + shift, at.y};
}

}  // namespace Korvane
