// Next-frame calls: a case that never completes by time (its duration is the largest
// float) and instead completes on the tick whose frame counter reaches resultFrame.
#pragma once

#include <limits>
#include <utility>

#include "framework/tween/tween_case.h"

namespace Korvane {

class TweenCaseNextFrame : public TweenCase {
 public:
  TweenCallback callback;
  int resultFrame = 0;
  int framesOffset = 1;

  TweenCaseNextFrame(TweenCallback cb, int offset) : callback(std::move(cb)), framesOffset(offset) {
    delay = std::numeric_limits<float>::max();
  }

  // resultFrame = framesOffset + the list's current frame counter, then registers.
  TweenCase* StartTween() override;
  bool Validate() override { return true; }
  // Due: complete in place, so this same tick calls back and kills the case.
  void Invoke() override {
    if (CheckFrameState()) Complete();
  }
  void DefaultComplete() override {
    if (callback) callback();
  }
  virtual bool CheckFrameState();

 protected:
  virtual TweenType BoundList() const = 0;
};

class TweenCaseUpdateNextFrame final : public TweenCaseNextFrame {
 public:
  using TweenCaseNextFrame::TweenCaseNextFrame;

 protected:
  TweenType BoundList() const override { return TweenType::Update; }
};

class TweenCaseFixedUpdateNextFrame final : public TweenCaseNextFrame {
 public:
  using TweenCaseNextFrame::TweenCaseNextFrame;

 protected:
  TweenType BoundList() const override { return TweenType::FixedUpdate; }
};

class TweenCaseLateUpdateNextFrame final : public TweenCaseNextFrame {
 public:
  using TweenCaseNextFrame::TweenCaseNextFrame;

 protected:
  TweenType BoundList() const override { return TweenType::LateUpdate; }
};

}  // namespace Korvane
