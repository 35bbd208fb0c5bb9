// CanvasFit: a canvas's match and scale floor chosen again on every screen change.
#include "framework/widgets/canvas_fit.h"

#include "platform/application.h"
#include "platform/canvas_scaler.h"

namespace Korvane {

// Refits the canvas scaler from the screen's size and dpi at wake and on each size change, until
// OnDestroy drops the subscription.
float CanvasFit::MinTargetPixels() { return kMinTargetMillimetres / 25.4f * engine::Screen::dpi(); }

void CanvasFit::Awake() {
  if (scaler == nullptr) scaler = GetComponent<engine::CanvasScaler>();
  // Saved before Apply can overwrite it with 1, so narrower screens get it back.
  if (scaler != nullptr) sceneMatch_ = scaler->matchWidthOrHeight;
  Apply();
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { Apply(); });
}

void CanvasFit::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

void CanvasFit::Apply() {
  if (scaler == nullptr || engine::Screen::height() <= 0) return;
  const engine::Vector2 reference = scaler->referenceResolution;
  const float screenRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  scaler->matchWidthOrHeight = reference.y > 0.0f && reference.x / reference.y < screenRatio ? 1.0f : sceneMatch_;
  // At 254 dpi the target is 70 pixels, so a 100-unit control gives a floor of 0.7.
  scaler->minScaleFactor = smallestControl > 0.0f ? MinTargetPixels() / smallestControl : 0.0f;
}

}  // namespace Korvane
