// TutorialController: steps, swipe approval and the pointer.
#include "screens/tutorial_controller.h"

#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "board/movable_controller.h"
#include "framework/tween/tween_extensions.h"
#include "level/level.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/time.h"
#include "presentation/camera_controller.h"
#include "screens/ui_controller.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;
using Swipe = TutorialInfo::SwipeDirection;

// Runs a scripted series of swipes on a level: one car at a time is singled out, a pointer loops
// along it to show the move, and Approve tests a swipe's direction against the step. Init copies
// the level's steps and hands over to SetInteractables, which restarts the PointerAnimation
// routine. NextStep advances the index and fades the pointer, and the end of that fade opens the
// next step or releases the cars. Approve, Refuse and PointerPath all depend on CurrentStep, which
// is null while no step waits.
TutorialController* TutorialController::instance = nullptr;
const TutorialInfo* TutorialController::tutorial_ = nullptr;
const Level* TutorialController::level_ = nullptr;
std::vector<TutorialController::TutorialStep> TutorialController::steps_;
bool TutorialController::active_ = false;
bool TutorialController::upcoming_ = false;
int TutorialController::currentStepId_ = -1;
Korvane::TweenHandle TutorialController::pointerCase_;

void TutorialController::Awake() {
  instance = this;
  // It opens with its tutorial level.
  UIController::RegisterScreen({"Tutorial",
                                [] {
                                  const engine::Canvas* canvas = TutorialCanvas();
                                  return canvas != nullptr && canvas->enabled();
                                },
                                nullptr});
  tutorial_ = nullptr;
  level_ = nullptr;
  steps_.clear();
  active_ = false;
  upcoming_ = false;
  currentStepId_ = -1;
  pointerCase_.reset();
  if (pointerGroup != nullptr) pointerGroup->SetAlpha(0.0f);
}

void TutorialController::OnDestroy() {
  // On a reload the new component may already have taken over instance, and the old one must not
  // clear its state.
  if (instance != this) return;
  // The steps point at this scene's cars.
  instance = nullptr;
  tutorial_ = nullptr;
  level_ = nullptr;
  steps_.clear();
  active_ = false;
  upcoming_ = false;
  currentStepId_ = -1;
}

bool TutorialController::Expect(const Level& level) {
  const TutorialDatabase* database = Database();
  upcoming_ = database != nullptr && database->GetTutorial(level) != nullptr;
  return upcoming_;
}

const TutorialController::TutorialStep* TutorialController::CurrentStep() {
  if (!active_ || currentStepId_ < 0 || currentStepId_ >= static_cast<int>(steps_.size())) return nullptr;
  return &steps_[static_cast<std::size_t>(currentStepId_)];
}

MovableController* TutorialController::StepCar() {
  const TutorialStep* step = CurrentStep();
  return step != nullptr && level_ != nullptr ? LiveBoard::CarOfRecord(*level_, step->record) : nullptr;
}

void TutorialController::StopPointer() {
  if (instance != nullptr) instance->StopAllRoutines();
  // The tween runs apart from the routine that started it, so stopping the routine is not enough.
  pointerCase_.Kill();
}

void TutorialController::FadePointer(float alpha, Korvane::TweenCallback done) {
  engine::CanvasGroup* group = instance != nullptr ? instance->pointerGroup : nullptr;
  // Without a pointer group the callback still has to run, because NextStep relies on it to open
  // the next step or close the canvas.
  if (group == nullptr) {
    if (done) done();
    return;
  }
  Korvane::TweenCase* fade = TE::DOFade(group, alpha, kFadeDuration);
  if (done) fade->OnComplete(std::move(done));
  pointerCase_ = fade;
}

void TutorialController::Init(const Level& level) {
  upcoming_ = false;
  const TutorialDatabase* database = Database();
  tutorial_ = database != nullptr ? database->GetTutorial(level) : nullptr;
  // The address is kept for later car lookups, so the level must outlive its tutorial.
  level_ = &level;
  active_ = tutorial_ != nullptr;
  steps_.clear();
  currentStepId_ = -1;
  // Stopped before the alpha is set, or a fade still running would overwrite the 0.
  StopPointer();
  if (instance != nullptr && instance->pointerGroup != nullptr) instance->pointerGroup->SetAlpha(0.0f);
  if (active_) {
    for (const TutorialInfo::TutorialStep& step : tutorial_->steps) {
      // The step's car is the spawner's list entry at the start of the level, which is
      // the placement record of the same index while every car is on the board.
      if (step.carId >= LevelObjectsSpawner::MovablesCount() || LiveBoard::CarOfRecord(level, step.carId) == nullptr) {
        // The database was checked against the level; a car missing here did not spawn.
        engine::Log::Error("[Tutorial]: level \"" + level.name + "\" has no car " + std::to_string(step.carId) +
                           " on the board; its tutorial is skipped");
        active_ = false;
        steps_.clear();
        break;
      }
      // Either the whole list is copied or steps_ ends up empty, so in an active tutorial
      // StepsCount, which reads the database entry, agrees with steps_.
      steps_.push_back({step.carId, step.direction});
    }
  }
  if (engine::Canvas* canvas = TutorialCanvas()) canvas->SetEnabled(active_);
  if (!active_) {
    tutorial_ = nullptr;
    LevelObjectsSpawner::ResetInteractables();
    return;
  }
  // Has to be set before SetInteractables, which returns at once while CurrentStep is null.
  currentStepId_ = 0;
  SetInteractables();
  UIController::SetReplayButtonVisibility(false);
  UIController::SetSkipButtonVisibility(false);
  UIController::HideShopButton();
}

void TutorialController::SetInteractables() {
  if (CurrentStep() == nullptr) return;
  LevelObjectsSpawner::SetInteractables(StepCar());
  if (instance == nullptr) return;
  // A second loop left running would move the same picture.
  instance->StopAllRoutines();
  instance->StartRoutine(instance->PointerAnimation());
}

void TutorialController::Refuse(const MovableController* movable) {
  if (CurrentStep() == nullptr || instance == nullptr) return;
  const float now = engine::Time::unscaledTime();
  // lastRefusal_ starts at -1, so even a refusal at time 0 passes: 0 - (-1) = 1 s, above the 0.5 s
  // interval.
  if (now - instance->lastRefusal_ < kRefusalInterval) return;
  instance->lastRefusal_ = now;
  GameAudioController::PlayRefuseAudio();
  // Between steps pointerCase_ holds the fade whose end calls SetInteractables. A swipe on the car
  // of the step before must not kill it, or the next step could fail to open.
  if (!IsStepCar(movable)) return;
  pointerCase_.Kill();
  if (instance->pointerGroup != nullptr) instance->pointerGroup->SetAlpha(0.0f);
  instance->StopAllRoutines();
  instance->StartRoutine(instance->PointerAnimation());
}

// The delta is start minus pointer, so its signs are reversed: a drag from (300, 200) to (220,
// 190) gives (80, 10), wider than tall with x positive, hence Left.
Swipe TutorialController::SwipeDirectionOf(engine::Vector2 inputDelta) {
  if (engine::Mathf::Abs(inputDelta.x) > engine::Mathf::Abs(inputDelta.y))
    return inputDelta.x > 0.0f ? Swipe::Left : Swipe::Right;
  return inputDelta.y > 0.0f ? Swipe::Down : Swipe::Top;
}

bool TutorialController::Approve(engine::Vector2 inputDelta) {
  const TutorialStep* step = CurrentStep();
  return step != nullptr && SwipeDirectionOf(inputDelta) == step->direction;
}

bool TutorialController::IsStepCar(const MovableController* movable) {
  return movable != nullptr && StepCar() == movable;
}

void TutorialController::NextStep() {
  if (!active_) return;
  // Advanced before the fade, so CurrentStep is already the new step although SetInteractables
  // runs only when the fade ends. With two steps the index goes from 0 to 1, and on reaching 2 the
  // tutorial ends.
  currentStepId_ += 1;
  StopPointer();
  if (currentStepId_ < StepsCount()) {
    FadePointer(0.0f, [] { SetInteractables(); });
    return;
  }
  currentStepId_ = -1;
  active_ = false;
  // The tutorial already counts as inactive here, but the canvas stays on until the pointer has
  // faded, and only then are the cars reset.
  FadePointer(0.0f, [] {
    if (engine::Canvas* canvas = TutorialCanvas()) canvas->SetEnabled(false);
    LevelObjectsSpawner::ResetInteractables();
  });
}

engine::Vector2 TutorialController::ScreenToCanvasPosition(engine::Vector2 screenPosition) {
  engine::Camera* camera = CameraController::MainCamera();
  engine::RectTransform* rect = TutorialCanvasRect();
  if (camera == nullptr || rect == nullptr || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0)
    return screenPosition;
  const engine::Vector2 size = rect->size();
  // Scales by the share of the screen: x = 540 of 1080 pixels on a canvas 720 units wide gives 540
  // / 1080 * 720 = 360.
  return {screenPosition.x / static_cast<float>(camera->pixelWidth()) * size.x,
          screenPosition.y / static_cast<float>(camera->pixelHeight()) * size.y};
}

bool TutorialController::PointerPath(engine::Vector2& start, engine::Vector2& end) {
  const TutorialStep* step = CurrentStep();
  const MovableController* car = StepCar();
  engine::Camera* camera = CameraController::MainCamera();
  // StepCar returns a car only when there is a step, so step needs no check of its own below.
  if (car == nullptr || camera == nullptr) return false;
  const engine::Vector3 up(0.0f, 1.0f, 0.0f);
  const engine::Vector3 frontScreen = camera->WorldToScreenPoint(car->ForwardPosition() + up);
  const engine::Vector3 backScreen = camera->WorldToScreenPoint(car->BackPosition() + up);
  const engine::Vector2 front = ScreenToCanvasPosition({frontScreen.x, frontScreen.y});
  const engine::Vector2 back = ScreenToCanvasPosition({backScreen.x, backScreen.y});
  // Points from the car's back to its front on the canvas. With front x 300 and back x 200, d.x is
  // 100; a Left step runs against that, so the pointer travels from front to back. A zero
  // component keeps back to front.
  const engine::Vector2 d = front - back;
  bool against = false;
  switch (step->direction) {
    case Swipe::Left: against = d.x > 0.0f; break;
    case Swipe::Right: against = d.x < 0.0f; break;
    case Swipe::Top: against = d.y < 0.0f; break;
    case Swipe::Down: against = d.y > 0.0f; break;
  }
  start = against ? front : back;
  end = against ? back : front;
  return true;
}

engine::Routine TutorialController::PointerAnimation() {
  for (;;) {
    // The path is measured again every cycle, so a turned phone or a camera still
    // settling moves the pointer with the car.
    engine::Vector2 start, end;
    if (pointerImage == nullptr || !PointerPath(start, end)) co_return;
    pointerImage->SetAnchoredPosition(start);
    FadePointer(1.0f, nullptr);
    co_await engine::Seconds(kFadeDuration);
    pointerCase_ = TE::DOAnchoredPosition(pointerImage, engine::Vector3(end, 0.0f), kTravelDuration)
                       ->SetEasing(Ease::Type::SineInOut);
    co_await engine::Seconds(kTravelDuration);
    FadePointer(0.0f, nullptr);
    // The fade out runs inside this wait: 0.5 s fading, then 1.5 s hidden. A full cycle takes 0.5
    // + 1.5 + 2 = 4 s.
    co_await engine::Seconds(kPauseDuration);
  }
}
