// UI events: the data a pointer event carries, the handler interfaces components
// implement to receive them, and the rules that pick the receiving object.
//
// A component receives an event by deriving from the handler interface as well as from
// Behaviour (class Car : public Behaviour, public IPointerDownHandler). An event aimed at
// an object goes to every live component of that object that implements the handler.
// Pointer events start at the hit object and go to the first object up its parents that
// has a handler (see EventSystem for the order of events).
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class Canvas;
class EventSystem;

// One hit of a UI raycast.
struct RaycastResult {
  GameObject* gameObject = nullptr;  // the hit graphic's object
  const Canvas* canvas = nullptr;    // the canvas that sorts it
  float distance = 0.0f;             // from the camera (world-space canvases); 0 on overlays
  int sortingOrder = 0;
  int depth = 0;                     // draw index inside its canvas (higher is on top)
  Vector2 screenPosition{0.0f, 0.0f};
  bool isValid() const { return gameObject != nullptr; }
};

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
};

struct PointerEventData : BaseEventData {
  Vector2 position{0.0f, 0.0f};       // screen pixels now
  Vector2 delta{0.0f, 0.0f};          // since the previous pointer event
  Vector2 pressPosition{0.0f, 0.0f};  // where the press began
  int pointerId = 0;                  // finger id; -1 for the mouse
  RaycastResult pointerCurrentRaycast;  // top-most hit under `position`
  RaycastResult pointerPressRaycast;    // the hit when the press began
  GameObject* pointerPress = nullptr;     // object that took the press (down or click handler)
  GameObject* rawPointerPress = nullptr;  // object hit at the press
  GameObject* pointerDrag = nullptr;      // object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // IInitializePotentialDragHandler may clear it
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled time of the last press
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};

// A control that the tools list and press as a button (UI::ListButtons).
class IPressable {
 public:
  virtual ~IPressable() = default;
  // Whether the control itself would react now (canvas groups are checked by the UI).
  virtual bool IsPressable() const = 0;
};

struct ExecuteEvents {
  // Calls `call(handler)` on every live component of `target` implementing Handler;
  // true when there was at least one.
  template <class Handler, class Call>
  static bool Execute(GameObject* target, Call&& call) {
    if (target == nullptr || target->IsDestroyPending()) return false;
    bool any = false;
    const auto& components = target->components();
    // Index loop: a handler may add components to its own object.
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* component = components[i].get();
      if (!component->isActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<Handler*>(component)) {
        any = true;
        call(*handler);
      }
    }
    return any;
  }

  // The first object from `start` up its parents with a live Handler, or null.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* object = start; object != nullptr;) {
      if (HasHandler<Handler>(object)) return object;
      Transform* parent = object->transform()->parent();
      object = parent != nullptr ? parent->gameObject() : nullptr;
    }
    return nullptr;
  }

  // Execute on GetEventHandler(start); returns the object that handled it, or null.
  template <class Handler, class Call>
  static GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(start);
    if (target != nullptr) Execute<Handler>(target, call);
    return target;
  }

  template <class Handler>
  static bool HasHandler(const GameObject* object) {
    if (object == nullptr || object->IsDestroyPending()) return false;
    for (const auto& component : object->components())
      if (component->isActiveAndEnabled() && dynamic_cast<const Handler*>(component.get()) != nullptr) return true;
    return false;
  }

  // The submit event on exactly `target` (as a tap on a world-space button sends it);
  // true when something handled it.
  static bool Submit(GameObject* target, EventSystem* eventSystem) {
    BaseEventData data;
    data.eventSystem = eventSystem;
    return Execute<ISubmitHandler>(target, [&](ISubmitHandler& h) { h.OnSubmit(data); });
  }
};

}  // namespace engine
