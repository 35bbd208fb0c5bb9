// Routine scheduler and the pooled allocator for coroutine frames.
#include "platform/routine.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/app.h"
#include "platform/log.h"

namespace engine {

namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames use the heap directly. Freed
// frames stay on their class's list, so a warmed-up game allocates no frames.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;

  void* Allocate(std::size_t size) {
    // Rounds up to whole granules: 100 bytes give class 2, a block of 128. The last class with a
    // list is 63, so requests above 4032 bytes go to the heap.
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) return ::operator new(size);
    if (Node* node = free_[cls]) {
      free_[cls] = node->next;
      return node;
    }
    return ::operator new(cls * kGranule);
  }

  // The size must be the one passed to Allocate, since it alone decides between list and heap and
  // picks the list.
  void Free(void* frame, std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) {
      ::operator delete(frame);
      return;
    }
    // The link is written into the freed block itself, so the list needs no memory of its own.
    auto* node = static_cast<Node*>(frame);
    node->next = free_[cls];
    free_[cls] = node;
  }

 private:
  struct Node {
    Node* next;
  };
  Node* free_[kClasses] = {};
};

FramePool& Frames() {
  static FramePool pool;
  return pool;
}

RoutineScheduler* Scheduler() { return App::current() != nullptr ? &App::current()->routines() : nullptr; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) { Frames().Free(frame, size); }

// Rethrows the current exception to read its message. Marking the slot failed stops the whole
// chain: the final awaiter then does not go on to the awaiting routine, and ResumeAll releases the
// root.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine stopped by an exception: " + what);
  if (RoutineScheduler* s = Scheduler()) s->MarkFailed(slot);
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  RoutineScheduler* s = Scheduler();
  if (promise.parent && s != nullptr && !s->IsStopped(promise.slot)) {
    s->SetLeaf(promise.slot, promise.parent);
    return promise.parent;  // the awaiting routine goes on in this same frame
  }
  // A root routine, or a stopped one, hands control back to the resume call in ResumeAll. The
  // frame stays suspended at its end, which is what lets the root report done there.
  return coro::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  // The nested routine shares its awaiter's slot, so its waits are recorded in the same entry. The
  // slot must be set before SetLeaf uses it.
  child.slot = awaiting.promise().slot;
  child.parent = awaiting;
  if (RoutineScheduler* s = Scheduler()) s->SetLeaf(child.slot, handle_);
  return handle_;  // start the nested routine now
}

bool RoutineHandle::IsRunning() const {
  RoutineScheduler* s = Scheduler();
  return s != nullptr && s->IsRunning(*this);
}

namespace detail {
void Suspend(Routine::Handle h, WaitKind kind, float seconds, bool (*check)(void*), void* context) {
  if (RoutineScheduler* s = Scheduler()) s->SetWait(h, kind, seconds, check, context);
}
}  // namespace detail

RoutineScheduler::RoutineScheduler() {
  entries_.resize(1);
  entries_.reserve(256);
  order_.reserve(256);
  free_.reserve(256);
  released_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

// Takes over the coroutine frame; an empty routine yields an empty handle. A routine started on
// frame 10 gets 10 as its wait frame, so Ready first lets it through on frame 11.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, int frame) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  // The generation is saved across the reset and raised, so handles to the slot's former routine
  // no longer match.
  const std::uint32_t generation = e.generation + 1;
  e = Entry{};
  e.generation = generation;
  e.used = true;
  e.root = root;
  e.leaf = root;
  e.owner = owner;
  e.wait = detail::WaitKind::Frame;
  e.waitFrame = frame;
  root.promise().slot = slot;
  order_.push_back(slot);
  return {slot, generation};
}

RoutineScheduler::Entry* RoutineScheduler::Get(RoutineHandle h) {
  if (h.slot == 0 || h.slot >= entries_.size()) return nullptr;
  Entry& e = entries_[h.slot];
  return e.used && e.generation == h.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Get(RoutineHandle h) const {
  return const_cast<RoutineScheduler*>(this)->Get(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  const Entry* e = Get(h);
  return e != nullptr && !e->stopped;
}

void RoutineScheduler::Release(std::uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.used) return;
  Routine::Handle root = e.root;
  // The entry is cleared before the frame is destroyed, because destructors of the routine's
  // locals may call back into the scheduler; a Stop on the same handle then finds nothing.
  e.used = false;
  e.root = nullptr;
  e.leaf = nullptr;
  e.owner = nullptr;
  // The slot may still sit in order_; it becomes reusable once order_ is compacted.
  released_.push_back(slot);
  // Destroying the root frame destroys any nested routine it was awaiting.
  if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
  Entry* e = Get(h);
  if (e == nullptr) return;
  // A routine may stop itself, and its frame cannot be destroyed while it executes. In that case
  // only the flag is set and ResumeAll releases it once it suspends.
  e->stopped = true;
  if (!e->running) Release(h.slot);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (std::uint32_t slot : order_) {
    Entry& e = entries_[slot];
    if (!e.used || e.owner != owner) continue;
    e.stopped = true;
    if (!e.running) Release(slot);
  }
}

void RoutineScheduler::StopEverything() {
  for (std::uint32_t slot = 1; slot < entries_.size(); ++slot) {
    entries_[slot].stopped = true;
    if (!entries_[slot].running) Release(slot);
  }
  order_.clear();
  // With the order list emptied, no released slot is still listed, so all can be reused at once.
  free_.insert(free_.end(), released_.begin(), released_.end());
  released_.clear();
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (std::uint32_t slot : order_) n += entries_[slot].used && !entries_[slot].stopped;
  return n;
}

void RoutineScheduler::SetWait(Routine::Handle leaf, detail::WaitKind kind, float seconds, bool (*check)(void*),
                               void* context) {
  const std::uint32_t slot = leaf.promise().slot;
  if (slot == 0 || slot >= entries_.size()) return;
  Entry& e = entries_[slot];
  // Recording the suspended routine as leaf makes the next resume continue the innermost one, not
  // the root.
  e.leaf = leaf;
  e.wait = kind;
  e.seconds = seconds;
  e.elapsed = 0.0f;
  e.check = check;
  e.context = context;
  e.waitFrame = currentFrame_;
}

void RoutineScheduler::SetLeaf(std::uint32_t slot, coro::coroutine_handle<> leaf) {
  if (slot != 0 && slot < entries_.size()) entries_[slot].leaf = leaf;
}

void RoutineScheduler::MarkFailed(std::uint32_t slot) {
  if (slot != 0 && slot < entries_.size()) entries_[slot].stopped = true;
}

bool RoutineScheduler::IsStopped(std::uint32_t slot) const {
  return slot == 0 || slot >= entries_.size() || entries_[slot].stopped;
}

// Timed waits add up here, so this must run once per entry and frame. A wait of 0.05 s at 0.02 s a
// frame reaches 0.02, 0.04, then 0.06 and ends on the third frame after it began.
bool RoutineScheduler::Ready(Entry& e, int frame, float deltaTime, float unscaledDeltaTime) {
  if (frame <= e.waitFrame) return false;
  switch (e.wait) {
    case detail::WaitKind::Frame: return true;
    case detail::WaitKind::Scaled:
      e.elapsed += deltaTime;
      return e.elapsed >= e.seconds;
    case detail::WaitKind::Unscaled:
      e.elapsed += unscaledDeltaTime;
      return e.elapsed >= e.seconds;
    case detail::WaitKind::Until: return e.check(e.context);
  }
  return true;
}

void RoutineScheduler::ResumeAll(int frame, float deltaTime, float unscaledDeltaTime) {
  currentFrame_ = frame;
  // The count is fixed up front, so routines started during this pass are left for the next frame.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = order_[i];
    // Index, not reference: a resumed routine may start others and grow entries_.
    if (!entries_[slot].used || entries_[slot].stopped) continue;
    if (!Ready(entries_[slot], frame, deltaTime, unscaledDeltaTime)) continue;
    entries_[slot].running = true;
    entries_[slot].waitFrame = frame;
    coro::coroutine_handle<> leaf = entries_[slot].leaf;
    leaf.resume();
    entries_[slot].running = false;
    // The root decides, since a nested routine ending does not end the entry. The entry is looked
    // up again because the resume may have moved the table.
    if (entries_[slot].root.done() || entries_[slot].stopped) Release(slot);
  }
  CompactOrder();
}

void RoutineScheduler::CompactOrder() {
  if (released_.empty()) return;
  // Slots leave the order list before they become reusable; otherwise a reused slot would be
  // listed twice and visited twice a frame. Start order is kept.
  std::erase_if(order_, [this](std::uint32_t slot) { return !entries_[slot].used; });
  free_.insert(free_.end(), released_.begin(), released_.end());
  released_.clear();
}

}  // namespace engine
