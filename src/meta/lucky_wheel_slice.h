// The slices of the lucky wheel: data assets whose GetReward() a wheel screen would call
// for the slice it landed on. No screen exists yet, so it does nothing.
#pragma once

#include "framework/bootstrap/init_module.h"

namespace Korvane {

class LuckyWheelSlice : public DataAsset {
 public:
  enum class Slice { Multiplier = 0 };

  Slice SliceType() const { return sliceType; }
  virtual void GetReward() = 0;

 protected:
  explicit LuckyWheelSlice(Slice type) : sliceType(type) {}
  Slice sliceType;
};

class MultiplierLuckyWheelSlice final : public LuckyWheelSlice {
 public:
  MultiplierLuckyWheelSlice() : LuckyWheelSlice(Slice::Multiplier) {}
  int multiplier = 1;  // the reward is multiplied by it
  int Multiplier() const { return multiplier; }
  void GetReward() override {}
};

}  // namespace Korvane
