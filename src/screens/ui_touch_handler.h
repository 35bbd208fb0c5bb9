// UITouchHandler: the full-screen touch surface. A press starts the game in the start
// stage, continues from the win stage (or presses the win panel's world-space button),
// and arms the car under the finger; a drag of more than 50 pixels swipes it; a release
// taps the scenery prop under the finger.
#pragma once

#include "board/board_context.h"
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

  // The switches live in the board's context, where the panels below the screens set them.
  static bool Enabled() { return BoardContext::Current().touchEnabled; }
  static void SetEnabled(bool enabled) { BoardContext::Current().touchEnabled = enabled; }
  static bool CanReplay() { return BoardContext::Current().canReplay; }
  static void SetCanReplay(bool canReplay) { BoardContext::Current().canReplay = canReplay; }

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};
