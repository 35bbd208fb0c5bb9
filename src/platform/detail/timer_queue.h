// Engine-internal: the delayed answers of the service stand-ins. Actions wait a number of
// seconds on the stand-in's own clock (unscaled time); Advance runs the ones due, in
// the order of their due time and then of setting. Actions set while others run wait
// for a later Advance, so an answer always comes a frame or more after its cause.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::detail {

class TimerQueue {
 public:
  double now() const { return now_; }

  void After(double seconds, std::function<void()> action) {
    timers_.push_back({now_ + seconds, order_++, std::move(action)});
  }

  void Advance(double seconds) {
    now_ += seconds;
    std::vector<Timer> due;  // stays empty (no allocation) on frames without answers
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->due <= now_) {
        due.push_back(std::move(*it));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Timer& timer : due) timer.action();
  }

 private:
  struct Timer {
    double due;
    std::uint64_t order;
    std::function<void()> action;
  };
  double now_ = 0.0;
  std::uint64_t order_ = 0;
  std::vector<Timer> timers_;
};

}  // namespace engine::detail
