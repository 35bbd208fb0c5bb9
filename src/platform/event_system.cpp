// Pointer events to UI events, in the order event_system.h gives.
#include "platform/event_system.h"

#include "platform/detail/ui_module.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace engine {

namespace {

// Presses on the same object within this time count up clickCount.
constexpr float kMultiClickTime = 0.3f;

}  // namespace

EventSystem* EventSystem::current() { return UIModule::Get().currentEventSystem(); }

void EventSystem::OnEnable() {
  hits_.reserve(32);
  UIModule::Get().AddEventSystem(this);
}

void EventSystem::OnDisable() {
  // A press in progress ends without a click, so nothing stays held down.
  if (pressed_) Release(pointer_.position, true);
  UIModule::Get().RemoveEventSystem(this);
}

EventSystem::~EventSystem() {
  // Asks for the module without creating one, unlike UIModule::Get(), so destroying a system does
  // not bring a new module to life.
  if (auto* module = App::Module<UIModule>()) module->RemoveEventSystem(this);
}

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& out) const {
  UI::Raycast(screenPosition, out);
}

// The raycast keeps its last hit after a release, so pressed_ has to be tested as well.
bool EventSystem::IsPointerOverGameObject() const { return pressed_ && pointer_.pointerCurrentRaycast.isValid(); }

void EventSystem::ProcessPointer(const PointerEvent& event) {
  const int id = event.source == PointerSource::Mouse ? -1 : event.fingerId;
  switch (event.phase) {
    case PointerPhase::Down: Press(event.position, id); break;
    case PointerPhase::Move: Move(event.position); break;
    case PointerPhase::Up: Release(event.position, false); break;
    case PointerPhase::Cancel: Release(event.position, true); break;
  }
}

void EventSystem::UpdateHit(const Vector2& position) {
  UI::Raycast(position, hits_);
  pointer_.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  pointer_.pointerCurrentRaycast.screenPosition = position;
}

// Must run after the weak references change and before handlers see pointer_, so that targets
// destroyed since the last event read as null.
void EventSystem::Expose() {
  pointer_.pointerPress = press_.get();
  pointer_.rawPointerPress = rawPress_.get();
  pointer_.pointerDrag = drag_.get();
  pointer_.pointerPressRaycast.gameObject = pressHit_.get();
}

void EventSystem::Press(const Vector2& position, int pointerId) {
  // A second Down without an Up cancels the press in progress, so its handlers still get their up
  // and end-drag events.
  if (pressed_) Release(pointer_.position, true);
  // The serial tells this press from a later one: a handler may end it and start another, leaving
  // pressed_ true again.
  const int serial = ++pressSerial_;
  pointer_ = PointerEventData{};
  pointer_.eventSystem = this;
  pointer_.pointerId = pointerId;
  pointer_.position = pointer_.pressPosition = position;
  UpdateHit(position);
  pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
  GameObject* hit = pointer_.pointerCurrentRaycast.gameObject;
  pressed_ = true;
  pointer_.eligibleForClick = true;
  // While the down handlers run, pointerPress and pointerDrag are null; only the raw press is
  // known.
  press_.reset();
  drag_.reset();
  rawPress_ = hit;
  pressHit_ = hit;
  Expose();

  GameObject* target =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) {
        if (Still(serial)) h.OnPointerDown(pointer_);
      });
  if (!Still(serial)) return;
  if (target == nullptr) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

  const float now = Time::unscaledTime();
  // Each press is timed from the one before, not from the first: presses on one target at 1.0, 1.2
  // and 1.4 s count 1, 2, 3, and one at 1.8 s starts again at 1.
  const bool repeat = target != nullptr && lastPress_.get() == target && now - lastPressTime_ < kMultiClickTime;
  pointer_.clickCount = repeat ? clickCount_ + 1 : 1;
  clickCount_ = pointer_.clickCount;
  pointer_.clickTime = now;
  lastPress_ = target;
  lastPressTime_ = now;

  press_ = target;
  // Looked up apart from the press target, so a button can take the press while an object above it
  // takes the drag.
  drag_ = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  Expose();
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag_.get(), [&](IInitializePotentialDragHandler& h) {
    if (Still(serial)) h.OnInitializePotentialDrag(pointer_);
  });
}

void EventSystem::Move(const Vector2& position) {
  if (!pressed_) return;
  const int serial = pressSerial_;
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  UpdateHit(position);
  Expose();
  GameObject* drag = drag_.get();
  if (drag == nullptr) return;
  if (!pointer_.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, an offset of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and begins the drag.
    if (pointer_.useDragThreshold && SqrMagnitude(position - pointer_.pressPosition) < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) {
      if (Still(serial)) h.OnBeginDrag(pointer_);
    });
    if (!Still(serial)) return;
    // Set only after the begin handlers, so a press cancelled by one of them gets no OnEndDrag.
    pointer_.dragging = true;
  }
  // A drag taken by another object than the pressed one ends the press.
  if (GameObject* press = press_.get(); press != nullptr && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) {
      if (Still(serial)) h.OnPointerUp(pointer_);
    });
    if (!Still(serial)) return;
    // With the press target emptied as well, the later Release sends this object neither a second
    // OnPointerUp nor a click.
    pointer_.eligibleForClick = false;
    press_.reset();
    rawPress_.reset();
    Expose();
  }
  if (pointer_.delta == Vector2{0.0f, 0.0f}) return;
  // Reads the weak reference again, because a handler above may have destroyed the dragged object.
  ExecuteEvents::Execute<IDragHandler>(drag_.get(), [&](IDragHandler& h) {
    if (Still(serial)) h.OnDrag(pointer_);
  });
}

void EventSystem::Release(const Vector2& position, bool cancelled) {
  if (!pressed_) return;
  // The press ends before any handler runs: a handler that disables this system or
  // presses again does not release it twice.
  pressed_ = false;
  // Taken before the references are reset below, since the handlers run after that.
  GameObject* press = press_.get();
  GameObject* drag = drag_.get();
  const bool dragging = pointer_.dragging;
  const bool eligible = pointer_.eligibleForClick;
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  if (cancelled) {
    pointer_.pointerCurrentRaycast = RaycastResult{};
    pointer_.pointerCurrentRaycast.screenPosition = position;
  } else {
    UpdateHit(position);
  }
  // Fills the event data while the references still hold, so the handlers see which objects were
  // pressed and dragged.
  Expose();
  press_.reset();
  rawPress_.reset();
  drag_.reset();

  ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  // Press and release may hit different children: down on a button's label and up on its icon both
  // lead to the button, so it is clicked. A cancel has no click target.
  const GameObject* clickTarget =
      cancelled ? nullptr : ExecuteEvents::GetEventHandler<IPointerClickHandler>(pointer_.pointerCurrentRaycast.gameObject);
  // The null test matters: without it, a press and a release that both found no handler would
  // compare equal.
  if (press != nullptr && press == clickTarget && eligible)
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
  if (drag != nullptr && dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });

  // Cleared last, so dragging and the targets can still be read in the up, click and end-drag
  // handlers.
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  pointer_.pointerPress = pointer_.rawPointerPress = pointer_.pointerDrag = nullptr;
}

}  // namespace engine
