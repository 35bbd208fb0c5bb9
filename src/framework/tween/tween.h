// Tween: the one runner of every timed animation, delayed call and next-frame call.
//
// Three independent lists, one per TweenType, advanced by the runner component: Update
// every frame (in its Update), FixedUpdate every physics step, LateUpdate after every
// frame's updates. Each list is a preallocated array: a started case takes the slot
// after the last one; a killed case stays in its slot (inactive) until its list's
// removal pass at the end of a tick; the holes are closed, in order, at the start of the
// next tick or before the next insertion. A tick:
//   1. the list's frame counter += 1 (even when empty); stop if no case is live;
//   2. close holes; read the scaled and unscaled delta once;
//   3. for every slot below the live count (re-read, so cases started by callbacks run
//      in the same tick): a case whose target is gone is killed; an active, unpaused
//      case (unscaled, or the time scale is not 0) advances, writes its value and, once
//      complete, writes its final value, runs its completion callbacks and is killed;
//   4. the cases killed since the last pass are removed (last killed first).
//
// The lists belong to the App (one set per App, so tests start clean); every runner
// component advances the same lists. The bootstrap makes exactly one runner, first, so
// it runs before the game's components in every phase.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/tween/case_pool.h"
#include "framework/tween/tween_case.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace Korvane {

namespace detail {

struct TweenList {
  int framesCount = 0;               // ticks so far
  std::vector<TweenCase*> tweens;    // the array; its size is the capacity
  int count = 0;                     // live cases (killed ones count until removed)
  bool hasActiveTweens = false;
  bool requiresActiveReorganization = false;
  int reorganizeFromID = -1;         // lowest slot freed since the last compaction
  int maxActiveLookupID = -1;        // highest slot in use
  std::vector<TweenCase*> killingTweens;
};

class TweenState final : public engine::AppModule {
 public:
  TweenList lists[3];

  template <class T>
  CasePool<T>& Pool() {
    const auto index = static_cast<std::size_t>(CaseTypeIndex<T>());
    if (pools.size() <= index) pools.resize(index + 1);
    if (!pools[index]) pools[index] = std::make_unique<CasePool<T>>();
    return static_cast<CasePool<T>&>(*pools[index]);
  }

 private:
  std::vector<std::unique_ptr<CasePoolBase>> pools;
};

TweenState& CurrentTweenState();

}  // namespace detail

class Tween final : public engine::Behaviour {
 public:
  using TweenCallback = Korvane::TweenCallback;
  using FloatCallback = std::function<void(float)>;
  using ColorCallback = std::function<void(engine::Color)>;

  static constexpr int kDefaultUpdateCount = 300;
  static constexpr int kDefaultFixedUpdateCount = 30;
  static constexpr int kDefaultLateUpdateCount = 0;
  static constexpr int kGrowth = 50;

  // The first runner; kept across scene loads.
  static Tween* instance;
  // Stored from the init module; nothing depends on it.
  bool systemLogs = false;

  // Adds a runner to `host` and gives the lists at least these capacities (the work of
  // the bootstrap's "Tween" module).
  static Tween* Create(engine::GameObject* host, int updateCount = kDefaultUpdateCount,
                       int fixedUpdateCount = kDefaultFixedUpdateCount, int lateUpdateCount = kDefaultLateUpdateCount,
                       bool enableSystemLogs = false);

  // A new, not yet started case of type T from the runner's pools.
  template <class T, class... Args>
  static T* New(Args&&... args) {
    return detail::CurrentTweenState().Pool<T>().New(std::forward<Args>(args)...);
  }

  // Calls `callback` once, `delay` seconds from now.
  static TweenCase* DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false,
                                TweenType tweenType = TweenType::Update);
  // The same for a callback that works on `owner` or the objects under it: when `owner`
  // is destroyed first (an environment rebuilt for another skin, the scene left), the
  // callback is dropped. A callback holding plain pointers to scene objects needs one.
  static TweenCase* DelayedCall(float delay, engine::GameObject* owner, TweenCallback callback);
  // `callback` receives the eased value every tick, and resultValue on the last one.
  static TweenCase* DoFloat(float startValue, float resultValue, float time, FloatCallback callback,
                            bool unscaledTime = false, TweenType tweenType = TweenType::Update);
  static TweenCase* DoColor(engine::Color startValue, engine::Color resultValue, float time, ColorCallback callback,
                            bool unscaledTime = false, TweenType tweenType = TweenType::Update);
  // Calls `callback` after `framesOffset` ticks of the chosen list: 1 is the next tick,
  // 0 the current one when called from inside it. Any other list value starts nothing
  // and returns null.
  static TweenCase* NextFrame(TweenCallback callback, int framesOffset = 1, bool unscaledTime = false,
                              TweenType updateMethod = TweenType::Update);

  // Frame routines hosted on the runner's object. An empty routine or handle is logged
  // ("routine is null") and ignored; so is a call while no runner exists.
  static engine::RoutineHandle InvokeRoutine(engine::Routine routine);
  static void StopCustomRoutine(engine::RoutineHandle handle);

  // Act on every live case of one list or of all three.
  static void Pause(TweenType type);
  static void Resume(TweenType type);
  static void PauseAll();
  static void ResumeAll();
  // Kills (no completion callbacks).
  static void Remove(TweenType type);
  static void RemoveAll();

  // Engine-internal: used by StartTween and Kill.
  static void AddTween(TweenCase* tweenCase, TweenType type);
  static void MarkForKilling(TweenCase* tweenCase);

  static int FramesCount(TweenType type);
  static int UpdateFramesCount() { return FramesCount(TweenType::Update); }
  static int FixedUpdateFramesCount() { return FramesCount(TweenType::FixedUpdate); }
  static int LateUpdateFramesCount() { return FramesCount(TweenType::LateUpdate); }
  // The arrays (size = capacity; empty slots are null).
  static const std::vector<TweenCase*>& Tweens(TweenType type);
  static const std::vector<TweenCase*>& UpdateTweens() { return Tweens(TweenType::Update); }
  static const std::vector<TweenCase*>& FixedTweens() { return Tweens(TweenType::FixedUpdate); }
  static const std::vector<TweenCase*>& LateTweens() { return Tweens(TweenType::LateUpdate); }
  // Live cases of a list (killed ones count until the removal pass).
  static int TweensCount(TweenType type);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static void Tick(TweenType type);
};

}  // namespace Korvane
