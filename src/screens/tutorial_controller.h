// TutorialController: the scripted tutorial of the current level. While it runs only the
// car of the current step takes swipes (the others are greyed), only the step's direction
// is accepted, an animated pointer on the tutorial canvas shows the swipe, and the HUD's
// replay, skip and shop buttons are hidden. The steps are fields of the scene component,
// which the scene recreates on a reload; the static calls forward to the live instance.
#pragma once

#include <vector>

#include "framework/tween/tween_case.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "screens/tutorial_database.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace engine
class MovableController;

class TutorialController final : public engine::Behaviour {
 public:
  // Pointer animation, seconds: fade in, travel, fade out, pause after the fade out.
  static constexpr float kFadeDuration = 0.5f;
  static constexpr float kTravelDuration = 1.5f;
  static constexpr float kPauseDuration = 2.0f;

  // A step names its car by placement record, never by pointer: a skin change in the
  // store re-creates every car from a new pool while the tutorial waits.
  struct TutorialStep {
    int record = -1;  // the car's placement record in the level
    TutorialInfo::SwipeDirection direction = TutorialInfo::SwipeDirection::Top;
  };

  // Scene references. The database belongs to the scene and outlives this component.
  const TutorialDatabase* database = nullptr;
  engine::Canvas* tutorialCanvas = nullptr;       // enabled only while a tutorial runs
  engine::RectTransform* tutorialCanvasRect = nullptr;
  // The pointer picture: its anchored position is in canvas units from the canvas's
  // lower-left corner (anchors at 0, 0); the group fades all of it.
  engine::RectTransform* pointerImage = nullptr;
  engine::CanvasGroup* pointerGroup = nullptr;

  static TutorialController* instance;

  static const TutorialDatabase* Database() { return instance != nullptr ? instance->database : nullptr; }
  static engine::Canvas* TutorialCanvas() { return instance != nullptr ? instance->tutorialCanvas : nullptr; }
  static engine::RectTransform* TutorialCanvasRect() { return instance != nullptr ? instance->tutorialCanvasRect : nullptr; }
  static engine::RectTransform* PointerImage() { return instance != nullptr ? instance->pointerImage : nullptr; }

  static bool Active() { return instance != nullptr && instance->active_; }
  // A level begun with a transition whose tutorial starts once its cars have bounced in:
  // marks it upcoming (true when the level has a tutorial) until Init runs, so nothing
  // shows the HUD's buttons meanwhile.
  static bool Expect(const Level& level);
  static bool Upcoming() { return instance != nullptr && instance->upcoming_; }
  static int CurrentStepId() { return instance != nullptr ? instance->currentStepId_ : -1; }
  static int StepsCount() { return Tutorial() != nullptr ? Tutorial()->StepsCount() : 0; }
  static const TutorialInfo* Tutorial() { return instance != nullptr ? instance->tutorial_ : nullptr; }
  // The resolved step that waits for its swipe, or null.
  static const TutorialStep* CurrentStep();
  // The car of the current step as the board stands now, or null (no step, or the car
  // has left the board).
  static MovableController* StepCar();

  // For every level once its cars exist (not in the start stage): starts the level's
  // tutorial, or makes every car swipeable when it has none.
  static void Init(const Level& level);
  // Only the current step's car takes swipes; the pointer shows its swipe.
  static void SetInteractables();
  // The direction of a drag of `inputDelta` (drag start minus pointer, screen pixels):
  // horizontal when |x| > |y|, so equal components (and no movement) count as vertical.
  static TutorialInfo::SwipeDirection SwipeDirectionOf(engine::Vector2 inputDelta);
  // Whether that direction is the current step's.
  static bool Approve(engine::Vector2 inputDelta);
  // Whether `movable` is the car of the current step.
  static bool IsStepCar(const MovableController* movable);
  // After an approved swipe: the next step, or the end of the tutorial.
  static void NextStep();
  // A swipe the step does not take: a soft refusal sound (at most every half second, not
  // on every move of one drag), and on the step's own car the pointer shows the right
  // swipe again from its start (the car of the step before, lit while the pointer fades
  // between steps, leaves that fade alone).
  static void Refuse(const MovableController* movable);
  // Screen pixels to tutorial-canvas units.
  static engine::Vector2 ScreenToCanvasPosition(engine::Vector2 screenPosition);
  // Where the pointer travels for the current step, in canvas units; false without a
  // camera or a car.
  static bool PointerPath(engine::Vector2& start, engine::Vector2& end);

  void Awake() override;
  void OnDestroy() override;

 private:
  static constexpr float kRefusalInterval = 0.5f;  // seconds, unscaled
  float lastRefusal_ = -1.0f;
  static void StopPointer();
  static void FadePointer(float alpha, Korvane::TweenCallback done);
  engine::Routine PointerAnimation();

  void Begin(const Level& level);

  const TutorialInfo* tutorial_ = nullptr;
  const Level* level_ = nullptr;  // the level the steps' records belong to
  std::vector<TutorialStep> steps_;
  bool active_ = false;
  bool upcoming_ = false;
  int currentStepId_ = -1;
  Korvane::TweenHandle pointerCase_;
};
