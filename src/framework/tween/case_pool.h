// Framework-internal: the runner's per-type pools of tween cases. A finished case's
// memory is reused by the next case of the same type, so a warmed-up game starts and
// ends tweens without touching the heap. Included by tween.h only.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "framework/tween/tween_case.h"

namespace Korvane::detail {

class CasePoolBase {
 public:
  virtual ~CasePoolBase() = default;
  virtual void Release(TweenCase* tweenCase) = 0;
};

template <class T>
class CasePool final : public CasePoolBase {
 public:
  static constexpr std::size_t kChunk = 64;

  CasePool() = default;
  CasePool(const CasePool&) = delete;
  CasePool& operator=(const CasePool&) = delete;
  ~CasePool() override {
    for (auto& chunk : chunks_)
      for (std::size_t i = 0; i < kChunk; ++i)
        if (chunk[i].live) reinterpret_cast<T*>(chunk[i].storage)->~T();
  }

  template <class... Args>
  T* New(Args&&... args) {
    if (free_.empty()) Grow();
    Cell* cell = free_.back();
    free_.pop_back();
    T* made = ::new (static_cast<void*>(cell->storage)) T(std::forward<Args>(args)...);
    cell->live = true;
    made->slot_ = &cell->slot;
    made->pool_ = this;
    return made;
  }

  void Release(TweenCase* tweenCase) override {
    // The slot is the cell's first member, so its address is the cell's.
    Cell* cell = reinterpret_cast<Cell*>(tweenCase->slot_);
    ++cell->slot.generation;
    static_cast<T*>(tweenCase)->~T();
    cell->live = false;
    free_.push_back(cell);
  }

 private:
  struct Cell {
    CaseSlot slot;
    bool live = false;
    alignas(T) unsigned char storage[sizeof(T)];
  };

  void Grow() {
    chunks_.push_back(std::make_unique<Cell[]>(kChunk));
    free_.reserve(chunks_.size() * kChunk);
    Cell* cells = chunks_.back().get();
    for (std::size_t i = kChunk; i-- > 0;) free_.push_back(&cells[i]);
  }

  std::vector<std::unique_ptr<Cell[]>> chunks_;
  std::vector<Cell*> free_;
};

int NextCaseTypeIndex();
template <class T>
int CaseTypeIndex() {
  static const int index = NextCaseTypeIndex();
  return index;
}

}  // namespace Korvane::detail
