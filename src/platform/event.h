// Ordered multicast event: subscribers run in subscription order; adding or removing
// during a raise is safe (an added handler first runs on the next raise, a removed one
// is skipped at once).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription; 0 is never issued and means "none".
using EventToken = std::uint32_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    const EventToken token = ++lastToken_;
    entries_.push_back(std::make_unique<Entry>(Entry{token, std::move(handler)}));
    return token;
  }

  // Removes the subscription; unknown tokens are ignored.
  void Remove(EventToken token) {
    for (auto& entry : entries_) {
      if (entry->token == token) {
        entry->token = 0;
        dirty_ = true;
      }
    }
    if (raising_ == 0) Compact();
  }

  void Clear() {
    for (auto& entry : entries_) entry->token = 0;
    dirty_ = true;
    if (raising_ == 0) Compact();
  }

  // Calls every subscriber present when the raise began, in subscription order.
  void Invoke(Args... args) {
    ++raising_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Entries are heap nodes freed only after the outermost raise, so a handler
      // that removes itself or adds others leaves this one intact.
      Entry& entry = *entries_[i];
      if (entry.token != 0) entry.handler(args...);
    }
    --raising_;
    if (raising_ == 0) Compact();
  }

  bool Empty() const {
    for (const auto& entry : entries_)
      if (entry->token != 0) return false;
    return true;
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& entry : entries_) n += entry->token != 0;
    return n;
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };

  void Compact() {
    if (!dirty_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->token == 0; });
    dirty_ = false;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  EventToken lastToken_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
