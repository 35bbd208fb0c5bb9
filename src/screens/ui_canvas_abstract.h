// UICanvasAbstract: the base of a screen: its canvas, root panel and scaler, the canvas
// width (the slide distance of panels, known one frame after creation), Show and Hide.
#pragma once

#include "platform/game_object.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine

class UICanvasAbstract : public engine::Behaviour {
 public:
  engine::Canvas* mainCanvas = nullptr;
  engine::RectTransform* mainPanel = nullptr;
  engine::CanvasScaler* mainCanvasScaler = nullptr;
  float CanvasWidth = 0.0f;

  engine::Canvas* Canvas() const { return mainCanvas; }
  engine::RectTransform* Panel() const { return mainPanel; }
  engine::CanvasScaler* CanvasScaler() const { return mainCanvasScaler; }
  // The screen is there and its canvas is on (what "open" means for most screens).
  static bool CanvasOn(const UICanvasAbstract* screen);

  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Matches the height on screens wider than the reference aspect.
  void SetupUIForScreenRatio();

  void Awake() override;

 protected:
  // The pulse of a "tap to ..." label, endless: to scale 1.1 over 1 s, 1 s wait, to 0.9
  // over 1 s, 1 s wait (ease SineInOut).
  static engine::Routine TapToPlayScale(engine::RectTransform* label);
};
