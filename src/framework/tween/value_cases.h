// Cases without a target: a plain wait, eased floats and colours handed to a callback,
// and an eased action over any value type.
#pragma once

#include <functional>
#include <utility>

#include "framework/tween/tween_case.h"
#include "platform/math.h"

namespace Korvane {

// Only waits; its completion callbacks are the point (DelayedCall). With an owner it ends
// uncalled once the owner is destroyed, like a case whose target is gone.
class TweenCaseDefault final : public TweenCase {
 public:
  TweenCaseDefault() = default;
  explicit TweenCaseDefault(engine::GameObject* owner) : owned_(true) { parentObject = owner; }
  bool Validate() override { return !owned_ || static_cast<bool>(parentObject); }
  void Invoke() override {}
  void DefaultComplete() override {}

 private:
  bool owned_ = false;
};

// Eased value of `startValue` -> `resultValue` handed to `callback` every tick; the
// last tick hands over resultValue itself.
template <class TValue>
class TweenCaseValueCallback : public TweenCase {
 public:
  using Callback = std::function<void(TValue)>;
  TValue startValue;
  TValue resultValue;
  Callback callback;

  TweenCaseValueCallback(TValue start, TValue result, Callback cb)
      : startValue(start), resultValue(result), callback(std::move(cb)) {}
  bool Validate() override { return true; }
  void Invoke() override {
    if (callback) callback(Lerp(Interpolate(state)));
  }
  void DefaultComplete() override {
    if (callback) callback(resultValue);
  }

 private:
  TValue Lerp(float t) const { return detail::LerpUnclamped(startValue, resultValue, t); }
};

class TweenCaseFloat final : public TweenCaseValueCallback<float> {
 public:
  using TweenCaseValueCallback::TweenCaseValueCallback;
};

class TweenCaseColor final : public TweenCaseValueCallback<engine::Color> {
 public:
  using TweenCaseValueCallback::TweenCaseValueCallback;
};

// action(startValue, resultValue, eased progress) every tick; completion calls it with 1.
template <class T>
class TweenCaseAction final : public TweenCase {
 public:
  using Action = std::function<void(T, T, float)>;
  Action action;
  T startValue;
  T resultValue;

  TweenCaseAction(Action act, T start, T result) : action(std::move(act)), startValue(start), resultValue(result) {}
  bool Validate() override { return true; }
  void Invoke() override {
    if (action) action(startValue, resultValue, Interpolate(state));
  }
  void DefaultComplete() override {
    if (action) action(startValue, resultValue, 1.0f);
  }
};

}  // namespace Korvane
