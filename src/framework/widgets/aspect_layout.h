// AspectLayout: a screen's two arrangements, one for a screen held upright (or square)
// and one for a screen on its side, applied at start and after every change of size or
// safe area (a phone turned, a window resized), so that a short landscape screen gets a
// layout that fits it rather than the upright one shrunk until its controls are too
// small to tap. An entry may be kept inside the safe area: its anchors then span the
// safe area instead of its parent, which must cover the whole screen.
#pragma once

#include <vector>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace Korvane {

class AspectLayout final : public engine::Behaviour {
 public:
  struct Entry {
    engine::RectTransform* rect = nullptr;
    engine::RectTransformDef upright;
    engine::RectTransformDef sideways;
    bool inSafeArea = false;
  };

  // Wider than tall: the sideways arrangement.
  static bool Sideways();
  // Places `rect` by `upright` or `sideways` now and after every screen change.
  void Add(engine::RectTransform* rect, const engine::RectTransformDef& upright, const engine::RectTransformDef& sideways,
           bool inSafeArea = false);
  void Apply();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Entry> entries_;
  engine::EventToken sizeToken_ = 0;
};

}  // namespace Korvane
