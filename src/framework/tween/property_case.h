// TweenCaseProperty: the value case of most shorthands. It reads the start value from
// its target when made, writes LerpUnclamped(start, result, eased progress) every tick
// (so overshooting easings overshoot the value), and writes the result exactly at the
// end. An accessor names the property:
//   struct Access { static V Get(const T&); static void Set(T&, V); };
#pragma once

#include "framework/tween/tween_case.h"

namespace Korvane {

template <class T, class TValue, class Access>
class TweenCaseProperty : public TweenCaseFunction<T, TValue> {
 public:
  TweenCaseProperty(T* target, TValue result) : TweenCaseFunction<T, TValue>(target, result) {
    if (target != nullptr) this->startValue = Access::Get(*target);
  }
  void Invoke() override {
    Access::Set(*this->tweenObject,
                detail::LerpUnclamped(this->startValue, this->resultValue, this->Interpolate(this->state)));
  }
  void DefaultComplete() override { Access::Set(*this->tweenObject, this->resultValue); }
};

}  // namespace Korvane
