// How a screen-space canvas maps canvas units to screen pixels.
//
// ScaleWithScreenSize with MatchWidthOrHeight: factor = 2^lerp(log2(w / refW),
// log2(h / refH), matchWidthOrHeight), so 0 keeps the reference width across the
// screen, 1 the reference height, and values between blend them logarithmically.
// Expand takes the smaller of the two ratios (the whole reference area fits), Shrink the
// larger (the reference area covers the screen).
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class CanvasScaler final : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: screen pixels per canvas unit.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize: the resolution the layout was made for.
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 = match width, 1 = match height
  // Pixels of a sprite per canvas unit at scale 1 (sprites' native sizes use it).
  float referencePixelsPerUnit = 100.0f;
  // Never fewer screen pixels per canvas unit than this (0: no floor), so controls stay
  // touchable on small screens whatever the match says.
  float minScaleFactor = 0.0f;

  // Screen pixels per canvas unit on a screen of `screen` pixels (always > 0).
  float ScaleFactorFor(const Vector2& screen) const;

 private:
  // The last answer and what it was computed from (every rectangle of the canvas asks).
  struct Inputs {
    Vector2 screen{-1.0f, -1.0f};
    ScaleMode mode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 0.0f;
    Vector2 reference{0.0f, 0.0f};
    ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float match = 0.0f;
    float minFactor = 0.0f;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  mutable Inputs last_;
  mutable float lastFactor_ = 1.0f;
};

}  // namespace engine
