// UITouchHandler: the full-screen touch surface. A press starts the game in the start
// stage, continues from the win stage (or presses the win panel's world-space button),
// and arms the car under the finger; a drag of more than 50 pixels swipes it; a release
// taps the scenery prop under the finger.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui_events.h"

class MovableController;

class UITouchHandler final : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler,
                             public engine::IPointerUpHandler {
 public:
  static constexpr float kSwipeThreshold = 50.0f;  // pixels
  static constexpr float kPickDistance = 200.0f;   // world units

  struct DragData {
    engine::Ref<MovableController> Movable;
    engine::Vector2 PressPosition{0.0f, 0.0f};
  };

  bool isMouseDown = false;
  DragData dragData;

  static bool Enabled() { return enabled_; }
  static void SetEnabled(bool enabled) { enabled_ = enabled; }
  static bool CanReplay() { return canReplay_; }
  static void SetCanReplay(bool canReplay) { canReplay_ = canReplay; }

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  static bool enabled_;
  static bool canReplay_;
};
