// UICanvasAbstract: the screen base.
#include "screens/ui_canvas_abstract.h"

#include "framework/tween/tween.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/rect_transform.h"

void UICanvasAbstract::Awake() {
  SetupUIForScreenRatio();
  engine::Ref<UICanvasAbstract> self(this);
  Korvane::Tween::NextFrame([self] {
    UICanvasAbstract* screen = self.get();
    if (screen == nullptr || screen->mainCanvas == nullptr) return;
    if (engine::RectTransform* rect = engine::RectTransform::Of(screen->mainCanvas->gameObject()))
      screen->CanvasWidth = rect->size().x;
  });
}

void UICanvasAbstract::SetupUIForScreenRatio() {
  if (mainCanvasScaler == nullptr) return;
  const engine::Vector2 reference = mainCanvasScaler->referenceResolution;
  const float screenRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  if (reference.x / reference.y < screenRatio) mainCanvasScaler->matchWidthOrHeight = 1.0f;
}
