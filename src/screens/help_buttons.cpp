// HelpButtons: hint and undo on the HUD.
#include "screens/help_buttons.h"

#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "board/movable_controller.h"
#include "framework/tween/tween_extensions.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/swipe_counter.h"
#include "game/undo_controller.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/time.h"
#include "presentation/camera_controller.h"
#include "screens/game_ui_controller.h"
#include "screens/tutorial_controller.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using Korvane::Ease;

// Set in Awake and cleared in OnDestroy, so it can be null; GameUIController::ComputeLayout tests
// it before reserving room for the two buttons.
HelpButtons* HelpButtons::instance = nullptr;

namespace {

// The board lies flat in the world: Up on the board is forward, not up. Show projects this
// one-unit step to find the swipe's direction on screen.
Vector3 WorldDirection(Direction d) {
  switch (d) {
    case Direction::Up:
      return engine::vec3::forward;
    case Direction::Down:
      return engine::vec3::back;
    case Direction::Left:
      return engine::vec3::left;
    case Direction::Right:
      return engine::vec3::right;
  }
  return engine::vec3::forward;
}

}  // namespace

void HelpButtons::Awake() {
  instance = this;
  shown_ = false;
  HideArrow();
}

void HelpButtons::OnDestroy() {
  // If another HelpButtons has woken since, the pointer is its own and must stay.
  if (instance == this) instance = nullptr;
}

bool HelpButtons::Wanted() {
  // Not during a tutorial: its pointer is the help, and an undo would step off its script.
  return LevelController::CurrentLevel() != nullptr && !GameController::StartStage() && !GameController::WinStage() &&
         !TutorialController::Active() && !TutorialController::Upcoming();
}

void HelpButtons::Slide(bool shown) {
  shown_ = shown;
  if (!shown) HideArrow();
  for (engine::Button* b : {hintButton, undoButton}) GameUIController::Slide(b, shown, kSlideDuration);
}

void HelpButtons::Update() {
  const bool wanted = Wanted();
  // Slides only on a change; calling it every frame would start the slide again each time.
  if (wanted != shown_) Slide(wanted);
  // Leaving play drops a waiting hint, so it cannot appear in a later level.
  if (!wanted) pending_ = false;
  if (undoButton != nullptr) undoButton->interactable = UndoController::CanUndo();
  if (arrowRunning_ && !LiveBoard::AtRest()) HideArrow();  // the player is swiping
  ShowThinking(pending_ && HintController::Thinking());
  // A pending hint is looked for once the board is at rest and the search has ended,
  // not every frame before.
  if (pending_ && LiveBoard::AtRest() && !HintController::Thinking()) {
    pending_ = false;
    // This may set pending_ again if the finder still answers that it is busy, and a later frame
    // retries. Any other refusal ends the wait with the shrink.
    HintButton(nullptr, nullptr, false);
  }
}

bool HelpButtons::HintButton(HintController::Hint* shown, std::string* why, bool pressed) {
  if (pressed) GameAudioController::PlayButtonAudio();
  HintController::Hint hint;
  std::string reason;
  pending_ = false;
  if (HintController::Find(hint, reason)) {
    Show(hint);
    if (shown != nullptr) *shown = hint;
    return true;
  }
  // These two reasons pass by themselves, so the request is kept; any other one is final and the
  // button refuses.
  pending_ = reason == HintController::kNotAtRest || reason == HintController::kThinking;
  if (!pending_) Refuse(hintButton);
  if (why != nullptr) *why = reason;
  return false;
}

void HelpButtons::ShowThinking(bool thinking) {
  // One call with false still gets through after a search, to restore the scale. Later ones return
  // here, so they don't overwrite the shrink Refuse plays on the same transform.
  if (hintButton == nullptr || (!thinking && !thinking_)) return;
  thinking_ = thinking;
  // The bulb breathes while the search runs, and is itself again when it ends.
  const float scale = thinking ? 1.0f + kThinkingPulse * Mathf::Sin(engine::Time::time() * kThinkingRate) : 1.0f;
  hintButton->transform()->SetLocalScale(Vector3(scale, scale, 1.0f));
}

void HelpButtons::Refuse(engine::Button* button) {
  if (button == nullptr) return;
  TE::DOPushScale(button->transform(), kRefuseScale, 1.0f, 0.1f, 0.15f, Ease::Type::QuadOut, Ease::Type::QuadIn);
}

bool HelpButtons::UndoButton() {
  // With nothing to undo the press is ignored without sound or shrink; Refuse is only for an undo
  // that was possible but failed.
  if (!UndoController::CanUndo()) return false;
  GameAudioController::PlayButtonAudio();
  if (UndoController::Undo()) {
    SwipeCounter::TakeBack();
    // The hint's arrow and flash showed a move from the position before.
    HideArrow();
    for (MovableController* car : LevelObjectsSpawner::Movables()) car->StopFlash();
    return true;
  }
  Refuse(undoButton);
  return false;
}

void HelpButtons::Show(const HintController::Hint& hint) {
  // Kept even when the car is already gone, in which case nothing is shown.
  lastHint_ = hint;
  MovableController* car = hint.car.get();
  if (car == nullptr) return;
  car->Flash();
  engine::Camera* camera = CameraController::MainCamera();
  if (hintArrow == nullptr || canvas == nullptr || camera == nullptr) return;
  const Vector3 lift(0.0f, 0.5f, 0.0f);
  const Vector3 at = camera->WorldToScreenPoint(car->Position() + lift);
  // Projecting two points one unit apart gives the swipe's direction as the camera sees it,
  // whatever its angle.
  const Vector3 ahead = camera->WorldToScreenPoint(car->Position() + WorldDirection(hint.direction) + lift);
  const Vector2 direction = engine::Normalized(Vector2(ahead.x - at.x, ahead.y - at.y));
  // Screen pixels become canvas units: at a factor of 1.5, x = 540 px is 360 units. The fallback
  // of 1 avoids dividing by zero.
  const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  // Stops an arrow still running, so two routines never move the same image.
  HideArrow();
  StartRoutine(RunArrow(Vector2(at.x, at.y) / scale, direction));
}

void HelpButtons::HideArrow() {
  // A stopped routine never reaches its own last lines, so the flag and the image are reset here.
  StopAllRoutines();
  arrowRunning_ = false;
  if (hintArrow != nullptr) hintArrow->gameObject()->SetActive(false);
}

engine::Routine HelpButtons::RunArrow(Vector2 from, Vector2 direction) {
  arrowRunning_ = true;
  engine::RectTransform* rect = hintArrow->rectTransform();
  hintArrow->gameObject()->SetActive(true);
  // A direction of (0, 1) gives 90 degrees, so the unrotated picture has to point right.
  hintArrow->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, Mathf::Atan2(direction.y, direction.x) * Mathf::Rad2Deg));
  engine::Color color = hintArrow->color();
  auto place = [&](float t) {
    // Capped at 1 so that a late frame cannot overshoot the run or make the alpha negative. At t =
    // 0.08 of 0.8 s, k is 0.1 and the alpha 0.5; at k = 0.9 it is 0.3.
    const float k = Mathf::Min(t / kArrowRunTime, 1.0f);
    rect->SetAnchoredPosition(from + direction * (kArrowRun * Ease::Interpolate(k, Ease::Type::SineInOut)));
    // In over the first fifth, out over the last third.
    color.a = Mathf::Min(1.0f, Mathf::Min(k * 5.0f, (1.0f - k) * 3.0f));
    hintArrow->SetColor(color);
  };
  for (int run = 0; run < kArrowRuns; ++run) {
    place(0.0f);  // each run starts at its start in the frame the last one ended
    co_await engine::Over(kArrowRunTime, place);
  }
  hintArrow->gameObject()->SetActive(false);
  arrowRunning_ = false;
}
