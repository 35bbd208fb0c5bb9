// Frame routines: C++20 coroutines resumed once per frame, after Update.
//
//   engine::Routine Blink(Light* light) {
//     for (;;) {
//       light->Toggle();
//       co_await engine::Seconds(0.5f);
//     }
//   }
//   component->StartRoutine(Blink(light));
//
// Semantics:
// - A routine takes its first step on the frame after it was started.
// - Every wait resumes on a later frame than the one it began on:
//   NextFrame() on the next frame; Seconds(s) once the game time elapsed since the
//   wait began (frame times of the following frames, added up in 32-bit floats)
//   reaches s; SecondsUnscaled(s) the same in unscaled time; Until(pred) on the first
//   later frame on which pred() is true.
// - co_await another routine runs it at once as part of this one; this one goes on,
//   in the same frame, when it ends.
// - Routines resume in the order they were started; they stop when their component's
//   object is deactivated or destroyed, or by handle.
// - Coroutine frames come from a size-class pool, and waiting allocates nothing, so a
//   steady frame of waiting routines does not touch the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/coroutine.h"
#include "platform/time.h"

namespace engine {

class Component;

// Identifies a started routine; empty or stale handles are ignored everywhere.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  bool IsRunning() const;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::uint32_t slot = 0;  // scheduler entry this routine runs in
    Handle parent;           // routine awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it to its end within the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  coro::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

  // True for a default-constructed or moved-from routine (nothing to run).
  bool IsEmpty() const noexcept { return !handle_; }

  // Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
enum class WaitKind : std::uint8_t { Frame, Scaled, Unscaled, Until };
void Suspend(Routine::Handle h, WaitKind kind, float seconds, bool (*check)(void*), void* context);
}  // namespace detail

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::Suspend(h, detail::WaitKind::Frame, 0.0f, nullptr, nullptr); }
  void await_resume() const noexcept {}
};

struct SecondsAwaiter {
  float seconds;
  bool unscaled;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::Suspend(h, unscaled ? detail::WaitKind::Unscaled : detail::WaitKind::Scaled, seconds, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

// The predicate lives in the awaiter, inside the coroutine frame: no allocation.
template <class Predicate>
struct UntilAwaiter {
  Predicate predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    detail::Suspend(h, detail::WaitKind::Until, 0.0f, &UntilAwaiter::Check, this);
  }
  void await_resume() const noexcept {}
  static bool Check(void* self) { return static_cast<UntilAwaiter*>(self)->predicate(); }
};

inline NextFrameAwaiter NextFrame() { return {}; }
inline SecondsAwaiter Seconds(float seconds) { return {seconds, false}; }
inline SecondsAwaiter SecondsUnscaled(float seconds) { return {seconds, true}; }
template <class Predicate>
UntilAwaiter<Predicate> Until(Predicate predicate) {
  return {static_cast<Predicate&&>(predicate)};
}

// Where an elapsed-time loop takes its first step: on the next frame (an animation that
// follows what started it) or in the frame it is awaited (one that goes straight on from
// the step before it, in a routine that is already running).
enum class From : std::uint8_t { NextFrame, ThisFrame };

// The elapsed-time loop itself: once a frame, t += Time::deltaTime() (the frame times
// added up in a 32-bit float, so every build ends an animation on the same frame), then
// step(t); it ends, within that frame, on the first step that returns false.
template <class Step>
Routine Elapsed(Step step, From from = From::NextFrame) {
  float t = 0.0f;
  if (from == From::NextFrame) co_await NextFrame();
  for (;;) {
    t += Time::deltaTime();
    if (!step(t)) co_return;
    co_await NextFrame();
  }
}

// An animation over `duration` seconds of game time: step(t) once a frame until the
// frame on which t reaches `duration` (whose step runs too: t may overshoot, so steps
// clamp what needs clamping). A step that returns a bool ends the animation at once by
// returning false (it was cancelled). Awaited, it ends within that frame:
//   co_await engine::Over(0.5f, [&](float t) { SetAlpha(t / 0.5f); });
template <class Step>
Routine Over(float duration, Step step, From from = From::NextFrame) {
  return Elapsed(
      [duration, step](float t) mutable {
        if constexpr (std::is_same_v<decltype(step(t)), bool>) {
          if (!step(t)) return false;
        } else {
          step(t);
        }
        return !(t >= duration);
      },
      from);
}

// Runs the routines of one App. Engine-internal: game code starts and stops routines
// through Component.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine, int frame);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over; `frame` is the current frame number.
  void ResumeAll(int frame, float deltaTime, float unscaledDeltaTime);
  std::size_t RunningCount() const;
  void StopEverything();

  // Called by the awaiters of the routine now running.
  void SetWait(Routine::Handle leaf, detail::WaitKind kind, float seconds, bool (*check)(void*), void* context);
  void SetLeaf(std::uint32_t slot, coro::coroutine_handle<> leaf);
  void MarkFailed(std::uint32_t slot);
  bool IsStopped(std::uint32_t slot) const;

 private:
  struct Entry {
    std::uint32_t generation = 0;
    bool used = false;
    bool running = false;
    bool stopped = false;
    detail::WaitKind wait = detail::WaitKind::Frame;
    int waitFrame = 0;  // frame on which the current wait began
    float seconds = 0.0f;
    float elapsed = 0.0f;
    bool (*check)(void*) = nullptr;
    void* context = nullptr;
    Routine::Handle root;
    coro::coroutine_handle<> leaf;  // innermost routine, the one to resume
    const Component* owner = nullptr;
  };
  void Release(std::uint32_t slot);
  Entry* Get(RoutineHandle handle);
  const Entry* Get(RoutineHandle handle) const;
  bool Ready(Entry& entry, int frame, float deltaTime, float unscaledDeltaTime);
  void CompactOrder();

  std::vector<Entry> entries_;          // slot 0 is never used
  std::vector<std::uint32_t> free_;     // slots ready for reuse
  std::vector<std::uint32_t> released_; // freed, but possibly still listed in order_
  std::vector<std::uint32_t> order_;    // slots in start order
  int currentFrame_ = 0;
};

}  // namespace engine
