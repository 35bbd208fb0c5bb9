// TweenCase: the base of every tween, its fluent setters, and TweenHandle, the safe way
// to keep a case beyond the statement that made it.
//
// A case is made by a shorthand (TweenExtensions, Tween::DelayedCall...) or by
// Tween::New<T>(...), started at once or by StartTween(), and advanced by the runner's
// list of its tweenType. Cases made through the runner live in its pools: once a
// finished or killed case has been removed from its list (the end of that list's
// tick), its memory serves the next case. Raw TweenCase pointers are therefore valid
// only until the end of the current tick; keep a TweenHandle instead, which reads
// empty once its case is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "framework/tween/ease.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Korvane {

enum class TweenType { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

class AnimationCurve;
class TweenCase;

namespace detail {
class CasePoolBase;
template <class T>
class CasePool;
// Unclamped lerp for every value type the cases animate.
inline float LerpUnclamped(float a, float b, float t) { return engine::Mathf::LerpUnclamped(a, b, t); }
// Whole numbers (font sizes) lerp in float and truncate toward zero.
inline int LerpUnclamped(int a, int b, float t) {
  return static_cast<int>(engine::Mathf::LerpUnclamped(static_cast<float>(a), static_cast<float>(b), t));
}
using engine::LerpUnclamped;
// Lives beside a pooled case and outlives it: its generation moves on at every reuse.
struct CaseSlot {
  std::uint32_t generation = 1;
};
}  // namespace detail

using TweenCallback = std::function<void()>;

// A multicast list of completion callbacks, run in the order added. The first one is
// kept inline, so the common single callback allocates nothing beyond its own state.
class TweenCallbackList {
 public:
  void Add(TweenCallback callback);
  bool Empty() const { return !first_; }
  std::size_t Count() const { return first_ ? 1 + more_.size() : 0; }
  // Runs the callbacks present when the call began.
  void Invoke();

 private:
  TweenCallback first_;
  std::vector<TweenCallback> more_;
};

class TweenCase {
 public:
  TweenCase();
  virtual ~TweenCase();
  TweenCase(const TweenCase&) = delete;
  TweenCase& operator=(const TweenCase&) = delete;

  // The case's slot in its runner list; -1 once removed; 0 before it was started.
  int activeId = 0;
  // The duration in seconds (the length of the tween, not a wait before it).
  float delay = 0.0f;
  bool isActive = false;  // from start until killed
  bool isPaused = false;
  bool isUnscaled = false;  // advanced by unscaled time
  bool isCompleted = false;
  TweenType tweenType = TweenType::Update;
  bool isKilling = false;
  float state = 0.0f;  // normalised progress in [0, 1]
  Ease::EaseFunction easeFunction;
  // The scene object whose destruction invalidates the case (component cases only).
  engine::Ref<engine::GameObject> parentObject;
  TweenCallbackList onCompleteCallback;
  // Set by EnableCustomEasing; the curve belongs to its data asset and must outlive the case.
  const AnimationCurve* easingCurve = nullptr;

  // Registers the case with the runner list of its tweenType. A case starts once: later
  // calls, and calls on a killed case, do nothing.
  virtual TweenCase* StartTween();
  // False when the target is gone; the runner then kills the case without callbacks.
  virtual bool Validate() = 0;
  // Applies the current eased value.
  virtual void Invoke() = 0;
  // Applies the exact final value.
  virtual void DefaultComplete() = 0;

  TweenCase* SetEasing(Ease::Type type);
  // Eases by the curve evaluated at p times the time of its last key.
  TweenCase* EnableCustomEasing(const AnimationCurve* curve);
  TweenCase* SetTime(float seconds);
  // Only meaningful before StartTween.
  TweenCase* SetUnscaledMode(bool unscaled);
  TweenCase* SetType(TweenType type);
  TweenCase* OnComplete(TweenCallback callback);
  TweenCase* Pause();
  TweenCase* Resume();
  // Unpauses and jumps to the end; the final value, callbacks and kill come on the
  // next tick of the case's list.
  TweenCase* Complete();
  // The first call stops the case (no further callbacks) and hands it to its list's
  // removal pass; later calls do nothing. On a case that was never started it only
  // marks the case killed, so it can no longer be started.
  TweenCase* Kill();

  float Interpolate(float p) const { return easeFunction(p); }
  // state += deltaTime / delay, clamped to [0, 1]; complete at 1. A duration of zero or
  // less completes at once, whatever the delta.
  void NextState(float deltaTime);

  bool IsStarted() const { return started_; }

 private:
  friend class Tween;
  friend class TweenHandle;
  template <class T>
  friend class detail::CasePool;

  bool started_ = false;
  TweenType list_ = TweenType::Update;  // the list it was registered in
  detail::CaseSlot* slot_ = nullptr;    // null for cases not made by the runner's pools
  detail::CasePoolBase* pool_ = nullptr;
};

// A weak reference to a case: empty once the case has been removed and its memory
// reused. Copying is free; an empty handle ignores Kill and Complete.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenCase* tweenCase)  // NOLINT: implicit, so a shorthand's result can be stored
      : case_(tweenCase),
        slot_(tweenCase != nullptr ? tweenCase->slot_ : nullptr),
        generation_(slot_ != nullptr ? slot_->generation : 0) {}

  TweenCase* get() const { return slot_ == nullptr || slot_->generation == generation_ ? case_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  TweenCase* operator->() const { return get(); }
  // The case exists and has not been killed.
  bool IsActive() const {
    TweenCase* c = get();
    return c != nullptr && c->isActive;
  }
  void Kill() const {
    if (TweenCase* c = get()) c->Kill();
  }
  void Complete() const {
    if (TweenCase* c = get()) c->Complete();
  }
  void reset() { *this = TweenHandle(); }

 private:
  TweenCase* case_ = nullptr;
  detail::CaseSlot* slot_ = nullptr;
  std::uint32_t generation_ = 0;
};

// Base of the cases that animate a target (a transform or a component). The target's
// scene object becomes parentObject; a component target is also checked on its own,
// so destroying just the component stops the case too.
template <class TBaseObject, class TValue>
class TweenCaseFunction : public TweenCase {
 public:
  TBaseObject* tweenObject;
  TValue startValue{};
  TValue resultValue;

  TweenCaseFunction(TBaseObject* object, TValue result) : tweenObject(object), resultValue(result) {
    if (object == nullptr) return;
    parentObject = object->gameObject();
    if constexpr (std::is_base_of_v<engine::Object, TBaseObject>) targetId_ = object->id();
  }

  bool Validate() override {
    if (!parentObject) return false;
    if constexpr (std::is_base_of_v<engine::Object, TBaseObject>) return engine::Object::Alive(targetId_);
    return true;
  }

 private:
  engine::ObjectId targetId_;
};

}  // namespace Korvane
