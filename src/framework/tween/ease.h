// The easing catalogue: 31 fixed functions from normalised progress to eased progress.
#pragma once

#include <functional>

namespace Korvane {

class Ease {
 public:
  // Numbers are part of the data assets' vocabulary; never renumber.
  enum class Type {
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadOutIn = 3,
    CubicIn = 4,
    CubicOut = 5,
    CubicInOut = 6,
    QuartIn = 7,
    QuartOut = 8,
    QuartInOut = 9,
    QuintIn = 10,
    QuintOut = 11,
    QuintInOut = 12,
    SineIn = 13,
    SineOut = 14,
    SineInOut = 15,
    CircIn = 16,
    CircOut = 17,
    CircInOut = 18,
    ExpoIn = 19,
    ExpoOut = 20,
    ExpoInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElastinInOut = 24,
    BackIn = 25,
    BackOut = 26,
    BackInOut = 27,
    BounceIn = 28,
    BounceOut = 29,
    BounceInOut = 30,
  };
  static constexpr int kTypeCount = 31;

  using EaseFunction = std::function<float(float)>;

  // A shared function object per type, made on first request; unknown values are linear.
  static const EaseFunction& GetFunction(Type type);
  // The same formulas evaluated directly (single precision throughout).
  static float Interpolate(float p, Type type);
};

}  // namespace Korvane
