// Places of UI rectangles measured against the screen they are drawn on: where a control
// slid out of sight lies wholly off the screen, whatever the screen's size, scale and
// safe-area insets.
#pragma once

#include "platform/math.h"

namespace engine {
class RectTransform;
}

namespace Korvane {

// Canvas units a control slid off the screen keeps from its edge (room for a shadow or a
// spring past the end of a slide).
inline constexpr float kOffScreenMargin = 24.0f;

// `rect` placed at the anchored position `at`, in the units of its root canvas and
// measured from the root's lower left corner (the screen's, on a screen canvas). The
// rectangles' own scales and rotations are left out, so a control shrunk or slid away
// still has its place.
engine::Rect RootPlace(const engine::RectTransform* rect, engine::Vector2 at);
// The root canvas's rectangle in the same units ({0, 0, width, height}).
engine::Rect RootRect(const engine::RectTransform* rect);

// `at` moved sideways just far enough that `rect` lies wholly beyond the screen's edge
// on the side it is anchored to (the left for anchors left of the middle, else the
// right), `margin` canvas units further.
engine::Vector2 OffScreenPlace(const engine::RectTransform* rect, engine::Vector2 at, float margin = kOffScreenMargin);

}  // namespace Korvane
