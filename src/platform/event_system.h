// The UI event system: turns the followed pointer (see input.h) into UI events on the
// top-most raycast target under it.
//
// Order of events for one pointer:
// - Down: the hit (the top-most raycast target, UI::Raycast) is remembered as
//   rawPointerPress; IPointerDownHandler runs on the first object up from the hit that
//   has one, which becomes pointerPress (else the first click handler up from the hit
//   does). The first IDragHandler up from the hit becomes pointerDrag and gets
//   IInitializePotentialDragHandler.
// - Move: once the pointer is pixelDragThreshold pixels from the press (or at once when
//   useDragThreshold was cleared), pointerDrag gets IBeginDragHandler; then every move
//   gives it IDragHandler, wherever the pointer is: a drag stays with the object that
//   took the press. When the dragged object is not the pressed one, the press is
//   released (IPointerUpHandler, no click).
// - Up: pointerPress gets IPointerUpHandler; then IPointerClickHandler when the first
//   click handler up from the object under the pointer now is pointerPress; then
//   pointerDrag gets IEndDragHandler if a drag began.
// - Cancel (the backend lost the touch, or this system was disabled during a press):
//   the up and end-drag events with no object under the pointer, so no click.
// Canvas groups: a group that does not block raycasts lets the pointer through to what
// lies behind; a non-interactable group makes controls ignore the events they receive.
// Only one event system delivers events: the first one enabled (EventSystem::current).
// While none is enabled, pointer events reach no UI object (Input still sees them).
#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui_events.h"

namespace engine {

class EventSystem final : public Behaviour {
 public:
  // The system that delivers events, or null.
  static EventSystem* current();

  // Pixels the pointer must travel from the press before a drag begins.
  int pixelDragThreshold = 10;

  // Every raycast target under a screen point, top-most first.
  void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& out) const;
  // Whether the followed pointer is down and was over a UI raycast target at its last
  // event.
  bool IsPointerOverGameObject() const;
  // The followed pointer's state as of its last event.
  const PointerEventData& pointerData() const { return pointer_; }

  // Engine-internal: one event of the followed pointer.
  void ProcessPointer(const PointerEvent& event);

  void OnEnable() override;
  void OnDisable() override;
  ~EventSystem() override;

 private:
  void Press(const Vector2& position, int pointerId);
  void Move(const Vector2& position);
  void Release(const Vector2& position, bool cancelled);
  void UpdateHit(const Vector2& position);
  // Copies the remembered targets (empty once destroyed) into the event data.
  void Expose();
  // Whether the press that began as number `serial` is still the one in progress (a
  // handler may have cancelled it by disabling this system).
  bool Still(int serial) const { return pressed_ && serial == pressSerial_; }

  PointerEventData pointer_;
  bool pressed_ = false;
  int pressSerial_ = 0;
  // The targets between events, as weak references: a target may be destroyed.
  Ref<GameObject> press_, rawPress_, drag_, pressHit_, lastPress_;
  float lastPressTime_ = -1.0f;
  int clickCount_ = 0;
  std::vector<RaycastResult> hits_;
};

}  // namespace engine
