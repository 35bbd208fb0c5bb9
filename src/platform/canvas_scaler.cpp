// Canvas scale factors from the screen size.
#include "platform/canvas_scaler.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(const Vector2& screen) const {
  const Inputs inputs{screen, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
                      minScaleFactor};
  if (inputs == last_) return lastFactor_;
  float factor = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    const float rx = referenceResolution.x > 0.0f ? screen.x / referenceResolution.x : 1.0f;
    const float ry = referenceResolution.y > 0.0f ? screen.y / referenceResolution.y : 1.0f;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        const float ln2 = Mathf::Log(2.0f);
        const float lx = Mathf::Log(rx) / ln2;
        const float ly = Mathf::Log(ry) / ln2;
        factor = Mathf::Pow(2.0f, Mathf::Lerp(lx, ly, matchWidthOrHeight));
        break;
      }
      case ScreenMatchMode::Expand: factor = Mathf::Min(rx, ry); break;
      case ScreenMatchMode::Shrink: factor = Mathf::Max(rx, ry); break;
    }
  }
  factor = Mathf::Max(factor, minScaleFactor);
  // A zero or negative factor would fold the canvas to a point; keep it drawable.
  last_ = inputs;
  lastFactor_ = factor > 1e-4f ? factor : 1e-4f;
  return lastFactor_;
}

}  // namespace engine
