// HelpButtons: the HUD's hint and undo buttons and the hint's arrow. Both buttons slide
// in while a level is played and out in the start and win stages; the undo button takes a press only when an undo would put a car back.
// A hint asked for while cars still move, or while its search runs over several frames
// (the bulb breathes meanwhile), is shown as soon as the board is at rest and the search
// has ended: the car to swipe flashes and an arrow over it runs the way to swipe it. Both
// are free.
#pragma once

#include <string>

#include "game/hint_controller.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class Button;
class Canvas;
class Image;
}  // namespace engine

class HelpButtons final : public engine::Behaviour {
 public:
  static HelpButtons* instance;

  // Anchored positions of the buttons: hint in the lower left corner under the skip
  // button, undo in the lower right under the replay button (the sides stay clear of the
  // board in portrait and landscape, and of a bottom banner); hidden wholly off the
  // screen past their sides (Korvane::OffScreenSlide on each).
  static constexpr engine::Vector2 kHintShown{0.0f, 300.0f};
  static constexpr engine::Vector2 kUndoShown{0.0f, 300.0f};
  static constexpr float kSlideDuration = 0.5f;
  // The arrow runs this far (canvas units) along the swipe, kArrowRuns times.
  static constexpr float kArrowRun = 180.0f;
  static constexpr float kArrowRunTime = 0.8f;
  static constexpr int kArrowRuns = 3;
  // A button's scale at the bottom of its "not now" shrink.
  static constexpr float kRefuseScale = 0.85f;
  // The hint button's breath while its search runs: scale 1 +- kThinkingPulse, radians/s.
  static constexpr float kThinkingPulse = 0.08f;
  static constexpr float kThinkingRate = 9.0f;

  engine::Button* hintButton = nullptr;
  engine::Button* undoButton = nullptr;
  engine::Image* hintArrow = nullptr;  // on the HUD, anchored at its lower left corner
  engine::Canvas* canvas = nullptr;    // the HUD's canvas (screen pixels per unit)

  // The hint button: shows the hint now (true, `shown` filled), or once the board is at
  // rest (false, `why` says so and the hint is pending), or not at all (false, `why`).
  // When there is no hint the button shrinks for a moment and springs back. `pressed`
  // is false for a pending hint shown later (no second click sound).
  bool HintButton(HintController::Hint* shown = nullptr, std::string* why = nullptr, bool pressed = true);
  // The undo button: true when the cars were put back; it shrinks back when a barrier
  // closed meanwhile keeps the cars where they are.
  bool UndoButton();

  bool Shown() const { return shown_; }
  bool HintPending() const { return pending_; }
  bool HintThinking() const { return thinking_; }
  bool ArrowRunning() const { return arrowRunning_; }
  // The last hint shown (its car may have moved or gone since).
  const HintController::Hint& LastHint() const { return lastHint_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // Whether the buttons belong on screen now.
  static bool Wanted();
  void Slide(bool shown);
  void Show(const HintController::Hint& hint);
  void HideArrow();
  void ShowThinking(bool thinking);
  // The "not now" answer of a button: it shrinks for a moment and springs back.
  void Refuse(engine::Button* button);
  engine::Routine RunArrow(engine::Vector2 from, engine::Vector2 direction);

  bool shown_ = false;
  bool pending_ = false;
  bool thinking_ = false;
  bool arrowRunning_ = false;
  HintController::Hint lastHint_;
};
