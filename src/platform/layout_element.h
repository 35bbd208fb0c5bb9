// Sizes that layout groups read from their children: minimum, preferred and flexible
// (a share of the space left over), per axis, and the component that overrides them.
#pragma once

#include "platform/game_object.h"

namespace engine {

class RectTransform;

struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

// Overrides of a child's layout sizes; a negative value keeps the child's own.
class LayoutElement final : public Behaviour {
 public:
  bool ignoreLayout = false;  // the parent group neither places nor counts it
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
};

// The sizes of `rect` along axis 0 (width) or 1 (height): from a layout group on it,
// else the preferred size of its graphic (sprite, measured text); then the
// LayoutElement overrides. The preferred size is never below the minimum.
LayoutSizes GetLayoutSizes(const RectTransform* rect, int axis);
// Whether the parent's layout group skips this child (inactive, or ignoreLayout).
bool IgnoresLayout(const RectTransform* rect);

}  // namespace engine
