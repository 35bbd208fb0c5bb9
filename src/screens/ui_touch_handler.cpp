// UITouchHandler: start, continue, arm, swipe and prop taps.
#include "screens/ui_touch_handler.h"

#include "board/environment_prop.h"
#include "board/layers.h"
#include "board/movable_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/swipe_counter.h"
#include "game/undo_controller.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "screens/tutorial_controller.h"
#include "screens/ui_controller.h"

// Turns pointer events into game actions: a press finds a car by raycast and arms it, a drag past
// the threshold spends that arming on a swipe, and a release disarms it and may tap a prop. The
// armed car and the press position are kept in isMouseDown and dragData between events. Awake
// switches touch and replay off, so presses do nothing until other code enables touch; drags and
// releases do not test that switch themselves.
void UITouchHandler::Awake() {
  SetEnabled(false);
  SetCanReplay(false);
}

void UITouchHandler::OnPointerDown(engine::PointerEventData& eventData) {
  if (!Enabled()) return;
  engine::Camera* camera = CameraController::MainCamera();
  if (camera == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(eventData.position);
  if (GameController::WinStage()) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, engine::LayerMask::Of(Layers::Buttons))) {
      // A tagged button takes the whole press: it returns before coins are collected or the level
      // changes.
      engine::GameObject* object = hit.collider->gameObject();
      if (object->CompareTag(Tags::WorldSpaceButton)) {
        engine::ExecuteEvents::Submit(object, GameController::EventSystem());
        return;
      }
    }
    if (EnvironmentController* environment = LevelController::Environment()) environment->CollectCoins();
    GameController::SetTurnsAfterRewardVideo(GameController::TurnsAfterRewardVideo() + 1);
    GameController::NextLevel(true);
  }
  if (GameController::StartStage()) GameController::StartGame();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, kPickDistance, engine::LayerMask::Of(Layers::Cars))) return;
  MovableController* car = hit.collider->gameObject()->GetComponentInParent<MovableController>();
  if (car == nullptr || !car->IsInteractable()) return;
  // Armed only after every check has passed, so OnDrag can rely on this flag alone.
  isMouseDown = true;
  dragData.Movable = car;
  dragData.PressPosition = eventData.position;
}

void UITouchHandler::OnDrag(engine::PointerEventData& eventData) {
  if (!isMouseDown) return;
  // Press minus current position, so it points against the finger's travel: from (300, 200) to
  // (240, 200) gives (60, 0), long enough to swipe. Approve and TryMove both take this sign.
  const engine::Vector2 delta = dragData.PressPosition - eventData.position;
  if (engine::Magnitude(delta) <= kSwipeThreshold) return;
  MovableController* car = dragData.Movable.get();
  // During a tutorial only the scripted swipe goes: the step's car (the car of the step
  // before stays swipeable while the pointer fades) in the step's direction. A refused
  // drag leaves the car armed.
  if (TutorialController::Active() && (!TutorialController::IsStepCar(car) || !TutorialController::Approve(delta))) {
    TutorialController::Refuse(car);
    return;
  }
  // Disarmed before the move, so one press gives at most one swipe however long the drag goes on.
  isMouseDown = false;
  // A car gone from the board, or already on its way out, takes no swipe.
  if (car == nullptr || !car->gameObject()->activeInHierarchy() || car->IsFinishing()) return;
  // Recorded and counted before the move is tried, so the swipe counts whatever TryMove makes of
  // it.
  UndoController::RecordSwipe();
  SwipeCounter::Count();
  car->TryMove(delta);
  if (TutorialController::Active()) {
    TutorialController::NextStep();
    return;
  }
  SetCanReplay(true);
  UIController::SetReplayButtonVisibility(true);
}

void UITouchHandler::OnPointerUp(engine::PointerEventData& eventData) {
  // Cleared before the early returns, so no release leaves a car armed.
  isMouseDown = false;
  engine::Camera* camera = CameraController::MainCamera();
  if (camera == nullptr) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(eventData.position), hit, EnvironmentProp::kTapRayLength,
                                engine::LayerMask::Of(Layers::Props)))
    return;
  if (EnvironmentProp* prop = EnvironmentProp::On(hit.collider->gameObject())) prop->Tap();
}
