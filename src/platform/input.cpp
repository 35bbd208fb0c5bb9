// The pointer queue and the polling facade over the followed pointer.
#include "platform/input.h"

#include "platform/detail/ui_module.h"

namespace engine {

// Writers append raw pointer events to the UI module's queue, while the polling methods read the
// pointer state held by the same module. Nothing here moves an event from one to the other, so a
// press just queued does not show in GetMouseButton yet. A negative holdFrames is stored as 0.
void Input::QueuePointerEvent(const PointerEvent& event, int holdFrames) {
  UIModule::Get().queue.push_back({event, holdFrames < 0 ? 0 : holdFrames});
}

void Input::QueueTap(const Vector2& position) {
  QueuePointerEvent({PointerPhase::Down, position});
  QueuePointerEvent({PointerPhase::Up, position}, 1);
}

void Input::ClearQueue() {
  UIModule& module = UIModule::Get();
  module.queue.clear();
  // The epoch changes on every clear, even of an empty queue, so a holder of an older value can
  // tell that a clear happened.
  ++module.queueEpoch;
}

int Input::queuedCount() { return static_cast<int>(UIModule::Get().queue.size()); }

bool Input::GetMouseButton(int button) { return button == 0 && UIModule::Get().pointer.down; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && UIModule::Get().pointer.wentDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && UIModule::Get().pointer.wentUp; }
Vector2 Input::mousePosition() { return UIModule::Get().pointer.position; }

int Input::touchCount() {
  const UIModule::PointerState& p = UIModule::Get().pointer;
  return p.source == PointerSource::Touch && (p.down || p.wentUp) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  const UIModule::PointerState& p = UIModule::Get().pointer;
  Touch touch;
  // Another index, or a mouse pointer, gets a default Touch whose phase is Began, so check
  // touchCount first.
  if (index != 0 || touchCount() == 0) return touch;
  touch.fingerId = p.fingerId;
  touch.position = p.position;
  touch.deltaPosition = p.delta;
  // A press and release in one step reads as ended: the touch is over.
  if (p.wentUp) touch.phase = p.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
  else if (p.wentDown) touch.phase = TouchPhase::Began;
  else touch.phase = p.moved ? TouchPhase::Moved : TouchPhase::Stationary;
  return touch;
}

}  // namespace engine
