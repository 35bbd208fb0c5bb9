// Pointer input: one queue of raw pointer events that the backends (mouse, touch) and
// the headless driver fill, delivered at the input step of each frame (before Update)
// to the UI event system, and a facade the game can poll.
//
// Mouse and touch are one pointer: the first finger (or the mouse button) that goes
// down while none is down is followed until it goes up; every other finger is ignored,
// as the game expects a single touch. Queued events are delivered in order; an event
// queued with holdFrames > 0 waits that many input steps (with everything after it), so
// a tap is a press on one frame and a release on the next.
#pragma once

#include "platform/math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };
enum class PointerSource { Mouse, Touch };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vector2 position{0.0f, 0.0f};  // screen pixels, origin bottom left
  PointerSource source = PointerSource::Touch;
  int fingerId = 0;  // touch only
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f, 0.0f};
  Vector2 deltaPosition{0.0f, 0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Backends and the driver: one raw event, delivered at the next input step (or after
  // `holdFrames` more).
  static void QueuePointerEvent(const PointerEvent& event, int holdFrames = 0);
  // A press at the next input step and its release at the one after.
  static void QueueTap(const Vector2& position);
  // Drops events not yet delivered.
  static void ClearQueue();
  static int queuedCount();

  // The followed pointer, as of the last input step. Only button 0 exists.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);  // went down in this frame's input step
  static bool GetMouseButtonUp(int button);    // went up (or was cancelled) in it
  static Vector2 mousePosition();
  // 1 while a followed touch is down or ended in this frame's input step, else 0.
  static int touchCount();
  static Touch GetTouch(int index);
};

}  // namespace engine
