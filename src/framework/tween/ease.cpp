// Easing formulas, in single precision with the engine's deterministic trigonometry.
#include "framework/tween/ease.h"

#include <array>
#include <memory>

#include "platform/math.h"

namespace Korvane {

namespace {

using engine::Mathf;

constexpr float PI = 3.14159265358979323846f;
constexpr float HALF_PI = 1.57079632679489661923f;
// K is 6.5 PI, whose sine is 1, so ElasticIn ends at 1.
constexpr float K = 13.0f * HALF_PI;

float Exp2(float x) { return Mathf::Pow(2.0f, x); }

// Four parabolas that meet at height 1, at p = 4/11, 8/11 and 9/10, and end there at p = 1. These
// joins are the bounces, so the limits and coefficients must change together.
float BounceEaseOut(float p) {
  if (p < 4.0f / 11.0f) return (121.0f / 16.0f) * p * p;
  if (p < 8.0f / 11.0f) return (363.0f / 40.0f) * p * p - (99.0f / 10.0f) * p + 17.0f / 5.0f;
  if (p < 9.0f / 10.0f) return (4356.0f / 361.0f) * p * p - (35442.0f / 1805.0f) * p + 16061.0f / 1805.0f;
  return (54.0f / 5.0f) * p * p - (513.0f / 25.0f) * p + 268.0f / 25.0f;
}

// Dips below zero before rising to 1: at f = 0.5 it gives 0.125 - 0.5 = -0.375.
float BackCore(float f) { return f * f * f - f * Mathf::Sin(f * PI); }

// p is not clamped here. The formulas are meant for 0 to 1; the root in CircIn, for one, has no
// real value above 1.
float Evaluate(float p, Ease::Type type) {
  switch (type) {
    case Ease::Type::Linear: return p;
    case Ease::Type::QuadIn: return p * p;
    case Ease::Type::QuadOut: return -(p * (p - 2.0f));
    // Starts slow and ends slow, the same shape as the InOut cases: 0.25 gives 0.125 and 0.75
    // gives 0.875.
    case Ease::Type::QuadOutIn: return p < 0.5f ? 2.0f * p * p : (-2.0f * p * p) + (4.0f * p) - 1.0f;
    case Ease::Type::CubicIn: return p * p * p;
    case Ease::Type::CubicOut: {
      const float f = p - 1.0f;
      return f * f * f + 1.0f;
    }
    case Ease::Type::CubicInOut: {
      if (p < 0.5f) return 4.0f * p * p * p;
      // f runs from -1 to 0 over the second half, so the result goes from 0.5, where the first
      // half stops, to 1.
      const float f = 2.0f * p - 2.0f;
      return 0.5f * f * f * f + 1.0f;
    }
    case Ease::Type::QuartIn: return p * p * p * p;
    case Ease::Type::QuartOut: {
      const float f = p - 1.0f;
      // The last factor is -f, which makes this 1 - (1 - p)^4; p = 0.5 gives 0.9375.
      return f * f * f * (1.0f - p) + 1.0f;
    }
    case Ease::Type::QuartInOut: {
      if (p < 0.5f) return 8.0f * p * p * p * p;
      const float f = p - 1.0f;
      return -8.0f * f * f * f * f + 1.0f;
    }
    case Ease::Type::QuintIn: return p * p * p * p * p;
    case Ease::Type::QuintOut: {
      const float f = p - 1.0f;
      return f * f * f * f * f + 1.0f;
    }
    case Ease::Type::QuintInOut: {
      if (p < 0.5f) return 16.0f * p * p * p * p * p;
      const float f = 2.0f * p - 2.0f;
      return 0.5f * f * f * f * f * f + 1.0f;
    }
    case Ease::Type::SineIn: return Mathf::Sin((p - 1.0f) * HALF_PI) + 1.0f;
    case Ease::Type::SineOut: return Mathf::Sin(p * HALF_PI);
    case Ease::Type::SineInOut: return 0.5f * (1.0f - Mathf::Cos(p * PI));
    case Ease::Type::CircIn: return 1.0f - Mathf::Sqrt(1.0f - p * p);
    case Ease::Type::CircOut: return Mathf::Sqrt((2.0f - p) * p);
    case Ease::Type::CircInOut:
      if (p < 0.5f) return 0.5f * (1.0f - Mathf::Sqrt(1.0f - 4.0f * (p * p)));
      return 0.5f * (Mathf::Sqrt(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
    // The power is still about 0.001 at p = 0, so the exact start needs its own case. ExpoOut has
    // the same gap at p = 1.
    case Ease::Type::ExpoIn: return p == 0.0f ? p : Exp2(10.0f * (p - 1.0f));
    case Ease::Type::ExpoOut: return p == 1.0f ? p : 1.0f - Exp2(-10.0f * p);
    case Ease::Type::ExpoInOut:
      if (p == 0.0f || p == 1.0f) return p;
      if (p < 0.5f) return 0.5f * Exp2((20.0f * p) - 10.0f);
      return -0.5f * Exp2((-20.0f * p) + 10.0f) + 1.0f;
    case Ease::Type::ElasticIn: return Mathf::Sin(K * p) * Exp2(10.0f * (p - 1.0f));
    case Ease::Type::ElasticOut: return Mathf::Sin(-K * (p + 1.0f)) * Exp2(-10.0f * p) + 1.0f;
    case Ease::Type::ElastinInOut: {
      if (p < 0.5f) return 0.5f * Mathf::Sin(K * (2.0f * p)) * Exp2(10.0f * ((2.0f * p) - 1.0f));
      // q replays 0 to 1 over the second half. Both branches give 0.5 at the middle, so the curve
      // has no jump.
      const float q = 2.0f * p - 1.0f;
      return 0.5f * (Mathf::Sin(-K * (q + 1.0f)) * Exp2(-10.0f * q) + 2.0f);
    }
    case Ease::Type::BackIn: return BackCore(p);
    // An Out curve is its In curve turned about the centre, 1 - f(1 - p), so the dip becomes an
    // overshoot above 1. The bounce cases use the same identity the other way round.
    case Ease::Type::BackOut: return 1.0f - BackCore(1.0f - p);
    case Ease::Type::BackInOut:
      if (p < 0.5f) return 0.5f * BackCore(2.0f * p);
      return 0.5f * (1.0f - BackCore(1.0f - (2.0f * p - 1.0f))) + 0.5f;
    case Ease::Type::BounceIn: return 1.0f - BounceEaseOut(1.0f - p);
    case Ease::Type::BounceOut: return BounceEaseOut(p);
    case Ease::Type::BounceInOut:
      if (p < 0.5f) return 0.5f * (1.0f - BounceEaseOut(1.0f - p * 2.0f));
      return 0.5f * BounceEaseOut(p * 2.0f - 1.0f) + 0.5f;
  }
  // Reached only by a value outside the enum, which Interpolate passes on unchecked.
  return p;
}

}  // namespace

const Ease::EaseFunction& Ease::GetFunction(Type type) {
  // One slot per catalogue entry plus one for every unknown value (linear).
  static std::array<std::unique_ptr<EaseFunction>, kTypeCount + 1> functions;
  const int raw = static_cast<int>(type);
  // Both -1 and 31 map to the extra last slot, so a bad number cannot index outside the array.
  const int index = raw >= 0 && raw < kTypeCount ? raw : kTypeCount;
  auto& slot = functions[index];
  if (!slot) {
    const Type known = index < kTypeCount ? type : Type::Linear;
    // A filled slot is never replaced, so the returned reference stays good for later calls.
    slot = std::make_unique<EaseFunction>([known](float p) { return Evaluate(p, known); });
  }
  return *slot;
}

float Ease::Interpolate(float p, Type type) { return Evaluate(p, type); }

}  // namespace Korvane
