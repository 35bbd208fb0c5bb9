// Scene-wide lighting, fog and shadow settings of the live App, read by the window
// backend each frame (the camera's shadow-distance tween writes shadowDistance).
#pragma once

#include "platform/math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color ambientLight{0.55f, 0.62f, 0.72f, 1.0f};
  Vector3 sunDirection{0.45f, -0.8f, 0.4f};  // the way the light travels (normalised when drawn)
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.0f;
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
  float fogDensity = 0.01f;        // exponential modes
  float fogStartDistance = 40.0f;  // linear mode, world units from the camera
  float fogEndDistance = 120.0f;
  bool shadows = true;
  float shadowDistance = 50.0f;  // world units from the camera within which shadows are drawn

  // The live App's settings.
  static RenderSettings& Current();
};

}  // namespace engine
