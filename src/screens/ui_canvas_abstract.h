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

  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Matches the height on screens wider than the reference aspect.
  void SetupUIForScreenRatio();

  void Awake() override;
};
