// The runner: list bookkeeping (insertion, deferred removal, ordered compaction) and
// the three ticks.
#include "framework/tween/tween.h"

#include <string>

#include "framework/tween/next_frame_case.h"
#include "framework/tween/value_cases.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/time.h"

namespace Korvane {

namespace detail {

// Advances the started cases of three lists that belong to the current App. The static builders
// take a case from the pools, configure it and call StartTween, which leads to AddTween; Tick then
// steps each case and finally empties the queue filled by MarkForKilling. Removal only nulls
// slots, and Reorganize packs them later, so slots do not shift while Tick is walking them. Both
// the walk and the insertion rely on count being the end of the packed slots, so count, the slots
// and the reorganize fields must change together.
int NextCaseTypeIndex() {
  static int next = 0;
  return next++;
}

TweenState& CurrentTweenState() { return *engine::App::current()->GetOrAddModule<TweenState>(); }

}  // namespace detail

namespace {

using detail::TweenList;

TweenList& List(TweenType type) {
  const int index = static_cast<int>(type);
  // A value outside 0 to 2 falls back to the Update list, and ListLabel falls back to the same
  // name.
  return detail::CurrentTweenState().lists[index >= 0 && index < 3 ? index : 0];
}

const char* ListLabel(TweenType type) {
  switch (type) {
    case TweenType::FixedUpdate: return "fixed";
    case TweenType::LateUpdate: return "late";
    case TweenType::Update: break;
  }
  return "update";
}

void EnsureCapacity(TweenList& list, int capacity) {
  if (capacity <= static_cast<int>(list.tweens.size())) return;
  // Capacity only grows. Existing cases keep their slots, so activeId stays valid, and the new
  // slots must be null because the walks test for that.
  list.tweens.resize(static_cast<std::size_t>(capacity), nullptr);
  list.killingTweens.reserve(static_cast<std::size_t>(capacity));
}

void Reorganize(TweenList& list) {
  if (list.count < 1) {
    list.maxActiveLookupID = -1;
  } else {
    const int from = list.reorganizeFromID;
    const int max = list.maxActiveLookupID;
    // Everything below the first hole is already packed, so this is the answer when no case
    // follows the hole.
    list.maxActiveLookupID = from - 1;
    if (from != max) {
      // Each case moves down by the number of holes before it. For slots A, null, C, null, E with
      // from 1 and max 4, C moves to 1 with gap 1, E moves to 2 with gap 2, and maxActiveLookupID
      // ends at 2.
      int gap = 1;
      for (int i = from + 1; i <= max; ++i) {
        TweenCase* c = list.tweens[static_cast<std::size_t>(i)];
        if (c == nullptr) {
          ++gap;
          continue;
        }
        const int to = i - gap;
        list.tweens[static_cast<std::size_t>(to)] = c;
        list.tweens[static_cast<std::size_t>(i)] = nullptr;
        c->activeId = to;
        list.maxActiveLookupID = to;
      }
    }
  }
  list.reorganizeFromID = -1;
  list.requiresActiveReorganization = false;
}

void RemoveActiveTween(TweenList& list, TweenCase* c) {
  const int id = c->activeId;
  c->activeId = -1;
  list.requiresActiveReorganization = true;
  // Keeps the lowest freed slot, since packing has to start at the first hole.
  if (list.reorganizeFromID == -1 || id < list.reorganizeFromID) list.reorganizeFromID = id;
  list.tweens[static_cast<std::size_t>(id)] = nullptr;
  list.count -= 1;
  list.hasActiveTweens = list.count > 0;
}

template <class Fn>
void ForEachLive(TweenType type, Fn fn) {
  TweenList& list = List(type);
  // The bound is the highest used slot, not count, because holes may be present between ticks:
  // with cases in slots 0 and 4, count is 2 but five slots must be visited.
  for (int i = 0; i <= list.maxActiveLookupID && i < static_cast<int>(list.tweens.size()); ++i)
    if (TweenCase* c = list.tweens[static_cast<std::size_t>(i)]) fn(c);
}

template <class Fn>
void ForEachList(Fn fn) {
  fn(TweenType::Update);
  fn(TweenType::FixedUpdate);
  fn(TweenType::LateUpdate);
}

}  // namespace

Tween* Tween::instance = nullptr;

Tween* Tween::Create(engine::GameObject* host, int updateCount, int fixedUpdateCount, int lateUpdateCount,
                     bool enableSystemLogs) {
  if (host == nullptr) return nullptr;
  EnsureCapacity(List(TweenType::Update), updateCount);
  EnsureCapacity(List(TweenType::FixedUpdate), fixedUpdateCount);
  EnsureCapacity(List(TweenType::LateUpdate), lateUpdateCount);
  Tween* runner = host->AddComponent<Tween>();
  runner->systemLogs = enableSystemLogs;
  return runner;
}

void Tween::Awake() {
  // A later runner leaves instance alone, so routines stay hosted on the first one.
  if (instance != nullptr) return;
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void Tween::OnDestroy() {
  // The lists stay as they are; only the pointer to this component must not dangle.
  if (instance == this) instance = nullptr;
}

void Tween::Update() { Tick(TweenType::Update); }
void Tween::FixedUpdate() { Tick(TweenType::FixedUpdate); }
void Tween::LateUpdate() { Tick(TweenType::LateUpdate); }

void Tween::AddTween(TweenCase* tweenCase, TweenType type) {
  TweenList& list = List(type);
  // A list with capacity 0 grows to 50 on its first case. Killed cases still awaiting removal take
  // up room here too.
  if (static_cast<int>(list.tweens.size()) <= list.count) {
    EnsureCapacity(list, static_cast<int>(list.tweens.size()) + kGrowth);
    engine::Log::Warning(std::string("[Tween]: The amount of the tweens (") + ListLabel(type) +
                         ") was adjusted. Current size - " + std::to_string(list.tweens.size()) +
                         ". Change the default amount to prevent performance leak!");
  }
  // The new case goes into slot count, which is free only when the list is packed. With A, null, C
  // the count is 2 and slot 2 still holds C, which would be overwritten. During a tick's walk the
  // flag is already clear, so a case started by a callback moves no other case.
  if (list.requiresActiveReorganization) Reorganize(list);
  tweenCase->isActive = true;
  list.maxActiveLookupID = list.count;
  tweenCase->activeId = list.count;
  list.tweens[static_cast<std::size_t>(list.count)] = tweenCase;
  list.count += 1;
  list.hasActiveTweens = true;
}

// Uses list_, the list joined at the start, because SetType may have changed tweenType since then.
void Tween::MarkForKilling(TweenCase* tweenCase) { List(tweenCase->list_).killingTweens.push_back(tweenCase); }

void Tween::Tick(TweenType type) {
  TweenList& list = List(type);
  list.framesCount += 1;
  if (!list.hasActiveTweens) return;
  if (list.requiresActiveReorganization) Reorganize(list);

  float delta = engine::Time::deltaTime();
  float unscaledDelta = engine::Time::unscaledDeltaTime();
  if (type == TweenType::FixedUpdate) {
    // The real time one physics step stands for: the step stretched by the time scale.
    const float scale = engine::Time::timeScale();
    delta = engine::Time::fixedDeltaTime();
    // A step of 0.02 at scale 0.5 gives 0.04; at scale 0 the plain step is used to avoid dividing
    // by zero.
    unscaledDelta = scale > 0.0f ? delta / scale : delta;
  }
  const bool timeRuns = engine::Time::timeScale() != 0.0f;

  for (int i = 0; i < list.count; ++i) {
    // The slot is looked up by index on each pass because a callback that starts a case may grow
    // the vector and invalidate iterators.
    TweenCase* c = list.tweens[static_cast<std::size_t>(i)];
    if (c == nullptr) continue;
    // Checked before the case touches its target, and also for paused cases, so a case whose
    // target is gone does not linger.
    if (!c->Validate()) {
      c->Kill();
      continue;
    }
    // A case killed earlier in this tick still occupies its slot; isActive is what keeps it from
    // advancing.
    if (!c->isActive || c->isPaused || !(c->isUnscaled || timeRuns)) continue;
    c->NextState(c->isUnscaled ? unscaledDelta : delta);
    c->Invoke();
    if (c->isCompleted) {
      // An easing need not end at exactly 1, so the final value is written over the eased one,
      // before the callbacks can read the target.
      c->DefaultComplete();
      c->onCompleteCallback.Invoke();
      // If a callback has already killed the case, isKilling makes this call do nothing, so the
      // case is queued only once.
      c->Kill();
    }
  }

  // Removal after the walk; removal may hand a case's memory to its pool.
  for (std::size_t k = list.killingTweens.size(); k-- > 0;) {
    TweenCase* c = list.killingTweens[k];
    // Must come before Release, because it still reads and writes the case's activeId. A case
    // without a pool is only unlinked.
    RemoveActiveTween(list, c);
    if (c->pool_ != nullptr) c->pool_->Release(c);
  }
  list.killingTweens.clear();
}

TweenCase* Tween::DelayedCall(float delay, TweenCallback callback, bool unscaledTime, TweenType tweenType) {
  // The list is fixed by StartTween, so SetType has to come before it.
  return New<TweenCaseDefault>()
      ->SetTime(delay)
      ->OnComplete(std::move(callback))
      ->SetUnscaledMode(unscaledTime)
      ->SetType(tweenType)
      ->StartTween();
}

TweenCase* Tween::DelayedCall(float delay, engine::GameObject* owner, TweenCallback callback) {
  return New<TweenCaseDefault>(owner)->SetTime(delay)->OnComplete(std::move(callback))->StartTween();
}

TweenCase* Tween::DoFloat(float startValue, float resultValue, float time, FloatCallback callback, bool unscaledTime,
                          TweenType tweenType) {
  return New<TweenCaseFloat>(startValue, resultValue, std::move(callback))
      ->SetTime(time)
      ->SetUnscaledMode(unscaledTime)
      ->SetType(tweenType)
      ->StartTween();
}

TweenCase* Tween::DoColor(engine::Color startValue, engine::Color resultValue, float time, ColorCallback callback,
                          bool unscaledTime, TweenType tweenType) {
  return New<TweenCaseColor>(startValue, resultValue, std::move(callback))
      ->SetTime(time)
      ->SetUnscaledMode(unscaledTime)
      ->SetType(tweenType)
      ->StartTween();
}

TweenCase* Tween::NextFrame(TweenCallback callback, int framesOffset, bool unscaledTime, TweenType updateMethod) {
  TweenCase* made = nullptr;
  switch (updateMethod) {
    case TweenType::Update: made = New<TweenCaseUpdateNextFrame>(std::move(callback), framesOffset); break;
    case TweenType::FixedUpdate: made = New<TweenCaseFixedUpdateNextFrame>(std::move(callback), framesOffset); break;
    case TweenType::LateUpdate: made = New<TweenCaseLateUpdateNextFrame>(std::move(callback), framesOffset); break;
    // Returns before made, still null here, would be dereferenced.
    default: return nullptr;
  }
  return made->SetUnscaledMode(unscaledTime)->SetType(updateMethod)->StartTween();
}

engine::RoutineHandle Tween::InvokeRoutine(engine::Routine routine) {
  if (routine.IsEmpty()) {
    engine::Log::Error("routine is null");
    return {};
  }
  if (instance == nullptr) {
    engine::Log::Error("[Tween]: no tween runner exists; the routine is not started");
    return {};
  }
  return instance->StartRoutine(std::move(routine));
}

void Tween::StopCustomRoutine(engine::RoutineHandle handle) {
  if (!handle) {
    engine::Log::Error("routine is null");
    return;
  }
  // Without a runner the call does nothing and logs nothing.
  if (instance != nullptr) instance->StopRoutine(handle);
}

void Tween::Pause(TweenType type) {
  ForEachLive(type, [](TweenCase* c) { c->Pause(); });
}
void Tween::Resume(TweenType type) {
  ForEachLive(type, [](TweenCase* c) { c->Resume(); });
}
void Tween::Remove(TweenType type) {
  // Kill only marks and queues, so no slot changes during this walk and TweensCount stays the same
  // until the list's next removal pass.
  ForEachLive(type, [](TweenCase* c) { c->Kill(); });
}
void Tween::PauseAll() { ForEachList([](TweenType t) { Pause(t); }); }
void Tween::ResumeAll() { ForEachList([](TweenType t) { Resume(t); }); }
void Tween::RemoveAll() { ForEachList([](TweenType t) { Remove(t); }); }

int Tween::FramesCount(TweenType type) { return List(type).framesCount; }
// This refers to the live array: later insertions may reallocate it, and packing moves cases
// between slots.
const std::vector<TweenCase*>& Tween::Tweens(TweenType type) { return List(type).tweens; }
int Tween::TweensCount(TweenType type) { return List(type).count; }

}  // namespace Korvane
