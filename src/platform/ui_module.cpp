// The UI module: canvas updates after LateUpdate and pointer delivery at the input step.
#include "platform/detail/ui_module.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/layout_group.h"
#include "platform/rect_transform.h"

namespace engine {

namespace {

void LayoutTree(GameObject* object) {
  if (!object->activeInHierarchy()) return;
  if (RectTransform* rt = RectTransform::Of(object)) {
    rt->Refresh();
    if (LayoutGroup* group = rt->parts().layoutGroup; group != nullptr && group->isActiveAndEnabled()) group->Apply();
  }
  for (Transform* child : object->transform()->children()) LayoutTree(child->gameObject());
}

}  // namespace

Vector3 MainCameraView::WorldToScreenPoint(const Vector3& world) const {
  const Camera* camera = Camera::main();
  return camera != nullptr ? camera->WorldToScreenPoint(world) : Vector3{0.0f, 0.0f, -1.0f};
}

UIModule::UIModule() {
  queue.reserve(64);
  canvases_.reserve(64);
  screenChanged_ = Screen::sizeChanged().Add([] { RectTransform::InvalidateSizes(); });
}

UIModule::~UIModule() { Screen::sizeChanged().Remove(screenChanged_); }

UIModule& UIModule::Get() { return *App::current()->GetOrAddModule<UIModule>(); }

int UIModule::AddCanvas(Canvas* canvas) {
  canvases_.push_back(canvas);
  return ++nextCanvasSequence_;
}

void UIModule::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void UIModule::UpdateCanvases(bool settingsChanged) {
  // Scalers and render modes are plain settings: whatever changed is seen from here on.
  if (settingsChanged) RectTransform::InvalidateSizes();
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    if (canvas->IsDestroyPending() || !canvas->gameObject()->activeInHierarchy() || !canvas->isRootCanvas()) continue;
    canvas->PlaceRoot();
    LayoutTree(canvas->gameObject());
  }
}

void UIModule::AfterLateUpdate() { UpdateCanvases(); }

void UIModule::AddEventSystem(EventSystem* system) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), system) == eventSystems_.end())
    eventSystems_.push_back(system);
}

void UIModule::RemoveEventSystem(EventSystem* system) { std::erase(eventSystems_, system); }

bool UIModule::Follow(const PointerEvent& event) {
  const int id = event.source == PointerSource::Mouse ? -1 : event.fingerId;
  const bool same = pointer.followed && pointer.fingerId == id && pointer.source == event.source;
  switch (event.phase) {
    case PointerPhase::Down:
      if (pointer.followed) return false;  // a second finger, or a repeated press
      pointer.followed = true;
      pointer.down = true;
      pointer.wentDown = true;
      pointer.source = event.source;
      pointer.fingerId = id;
      pointer.position = event.position;
      return true;
    case PointerPhase::Move:
      if (!same) {
        // The mouse is tracked while no button is down, for mousePosition.
        if (!pointer.followed && event.source == PointerSource::Mouse) pointer.position = event.position;
        return false;
      }
      pointer.delta += event.position - pointer.position;
      pointer.position = event.position;
      pointer.moved = true;
      return true;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!same) return false;
      pointer.followed = false;
      pointer.down = false;
      pointer.wentUp = true;
      pointer.cancelled = event.phase == PointerPhase::Cancel;
      pointer.delta += event.position - pointer.position;
      pointer.position = event.position;
      return true;
  }
  return false;
}

void UIModule::Deliver(const PointerEvent& event) {
  if (!Follow(event)) return;
  EventSystem* system = currentEventSystem();
  if (system == nullptr) return;
  PointerEvent followed = event;
  followed.fingerId = pointer.fingerId;
  system->ProcessPointer(followed);
}

void UIModule::ProcessInput() {
  pointer.wentDown = pointer.wentUp = pointer.cancelled = pointer.moved = false;
  pointer.delta = {0.0f, 0.0f};
  if (queue.empty()) return;
  // Events are delivered against the current layout (the screen or the UI may have
  // changed since the last update); settings are read again after LateUpdate.
  UpdateCanvases(false);
  // Only what was queued before this step; handlers may queue more for later.
  const std::size_t available = queue.size();
  std::size_t delivered = 0;
  while (delivered < available) {
    Queued& next = queue[delivered];
    if (next.holdFrames > 0) {
      --next.holdFrames;
      break;
    }
    const PointerEvent event = next.event;
    ++delivered;
    const int epoch = queueEpoch;
    Deliver(event);
    if (queueEpoch != epoch) return;  // cleared by a handler: nothing left to erase
  }
  queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(delivered));
}

}  // namespace engine
