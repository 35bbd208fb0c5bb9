// TweenCase: fluent setters, progress and the kill rule.
#include "framework/tween/tween_case.h"

#include "framework/tween/animation_curve.h"
#include "framework/tween/next_frame_case.h"
#include "framework/tween/tween.h"

namespace Korvane {

// Holds a case's own state: chained setters, completion callbacks, the start and kill gates, and
// the step from elapsed time to progress. StartTween registers the case with the runner, whose
// ticks call NextState, and Kill queues it for removal; started_ and isKilling let each happen
// only once. Next-frame cases count ticks instead of seconds.
void TweenCallbackList::Add(TweenCallback callback) {
  if (!callback) return;
  if (!first_) first_ = std::move(callback);
  else more_.push_back(std::move(callback));
}

void TweenCallbackList::Invoke() {
  if (!first_) return;
  // Taken before the first callback runs, so callbacks added during the call are not run by it.
  const std::size_t extra = more_.size();
  first_();
  for (std::size_t i = 0; i < extra && i < more_.size(); ++i) more_[i]();
}

TweenCase::TweenCase() : easeFunction(Ease::GetFunction(Ease::Type::Linear)) {}

TweenCase::~TweenCase() = default;

TweenCase* TweenCase::StartTween() {
  if (started_ || isKilling) return this;
  started_ = true;
  list_ = tweenType;
  Tween::AddTween(this, tweenType);
  return this;
}

TweenCase* TweenCase::SetEasing(Ease::Type type) {
  easeFunction = Ease::GetFunction(type);
  return this;
}

TweenCase* TweenCase::EnableCustomEasing(const AnimationCurve* curve) {
  easingCurve = curve;
  // With a last key at 2, p 0.5 evaluates the curve at 1. A null curve keeps the current easing.
  if (curve != nullptr) easeFunction = [curve](float p) { return curve->Evaluate(p * curve->LastKeyTime()); };
  return this;
}

TweenCase* TweenCase::SetTime(float seconds) {
  delay = seconds;
  return this;
}

TweenCase* TweenCase::SetUnscaledMode(bool unscaled) {
  isUnscaled = unscaled;
  return this;
}

TweenCase* TweenCase::SetType(TweenType type) {
  tweenType = type;
  return this;
}

TweenCase* TweenCase::OnComplete(TweenCallback callback) {
  onCompleteCallback.Add(std::move(callback));
  return this;
}

TweenCase* TweenCase::Pause() {
  isPaused = true;
  return this;
}

TweenCase* TweenCase::Resume() {
  isPaused = false;
  return this;
}

TweenCase* TweenCase::Complete() {
  isPaused = false;
  state = 1.0f;
  isCompleted = true;
  return this;
}

TweenCase* TweenCase::Kill() {
  if (isKilling) return this;
  isActive = false;
  // An unstarted case owns no slot, yet its activeId is 0; queueing it would clear another case's
  // slot 0.
  if (started_) Tween::MarkForKilling(this);
  isKilling = true;
  return this;
}

void TweenCase::NextState(float deltaTime) {
  // A zero duration would give 0/0 on a zero delta and never finish.
  state = delay > 0.0f ? state + deltaTime / delay : 1.0f;
  // With delay 0.5, a delta of 0.1 adds 0.2, so 0.9 would become 1.1 and is cut to 1.
  state = engine::Mathf::Clamp01(state);
  if (state >= 1.0f) isCompleted = true;
}

TweenCase* TweenCaseNextFrame::StartTween() {
  if (IsStarted() || isKilling) return this;
  // Offset 1 at frame count 10 gives 11. The guard above keeps a repeated call from moving this
  // target.
  resultFrame = framesOffset + Tween::FramesCount(BoundList());
  return TweenCase::StartTween();
}

bool TweenCaseNextFrame::CheckFrameState() { return resultFrame <= Tween::FramesCount(BoundList()); }

}  // namespace Korvane
