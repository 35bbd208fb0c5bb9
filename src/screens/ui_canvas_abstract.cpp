// UICanvasAbstract: the screen base.
#include "screens/ui_canvas_abstract.h"

#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/rect_transform.h"

// Fits a screen's canvas to the display and offers its subclasses an open test and a label pulse.
// The canvas width is read a frame later, through a reference that is checked again because the
// screen may be gone by then.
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

bool UICanvasAbstract::CanvasOn(const UICanvasAbstract* screen) {
  return screen != nullptr && screen->mainCanvas != nullptr && screen->mainCanvas->enabled();
}

void UICanvasAbstract::SetupUIForScreenRatio() {
  if (mainCanvasScaler == nullptr) return;
  const engine::Vector2 reference = mainCanvasScaler->referenceResolution;
  const float screenRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // With a 1080 x 1920 reference (0.5625), a 1200 x 1600 display (0.75) is wider and matches the
  // height; a narrower one keeps the scaler's own setting.
  if (reference.x / reference.y < screenRatio) mainCanvasScaler->matchWidthOrHeight = 1.0f;
}

engine::Routine UICanvasAbstract::TapToPlayScale(engine::RectTransform* label) {
  namespace TE = Korvane::TweenExtensions;
  using Korvane::Ease;
  for (;;) {
    if (label != nullptr) TE::DOScale(label->transform(), 1.1f, 1.0f)->SetEasing(Ease::Type::SineInOut);
    // The wait equals the tween's length, so the shrink starts as the growth ends.
    co_await engine::Seconds(1.0f);
    if (label != nullptr) TE::DOScale(label->transform(), 0.9f, 1.0f)->SetEasing(Ease::Type::SineInOut);
    co_await engine::Seconds(1.0f);
  }
}
