// StateTable: the solver's visited set, an open-addressing index from a state's 64-bit
// hash to its node's index. A slot holds the hash's high half (the tag) beside the index
// + 1 (0 is empty), in one of 64 segments chosen by the hash's low bits. A slot's place
// in its segment is the tag's top bits, so a segment grows by one streaming pass over its
// own slots, without reading a node, and only that segment; segments grow at loads from
// 1/2 to 3/4, so their growths come one by one: no growth holds up a search slice for long. Mismatches are told by the tag; the caller compares the node itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class StateTable {
 public:
  StateTable() {
    // Segments fill alike, so each grows at its own load, from 1/2 to 3/4: their growths
    // spread over the search instead of coming all at once.
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      segments_[i].stagger = static_cast<int>(i);
      segments_[i].Resize(kFirstBits);
    }
  }

  static bool Empty(std::uint64_t slot) { return slot == 0; }
  static std::uint32_t Index(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1u; }

  void Prefetch(std::uint64_t hash) const {
    const Segment& s = segments_[hash & kSegmentMask];
    __builtin_prefetch(&s.slots[s.Home(hash)]);
  }
  // The slot that holds `hash` (the first tag match for which `same(index)` holds), or
  // the empty slot where it goes.
  template <class Same>
  std::uint64_t& Find(std::uint64_t hash, Same same) {
    Segment& s = segments_[hash & kSegmentMask];
    const std::uint64_t tag = hash >> 32;
    for (std::size_t i = s.Home(hash);; i = (i + 1) & s.mask) {
      std::uint64_t& slot = s.slots[i];
      if (slot == 0 || ((slot >> 32) == tag && same(Index(slot)))) return slot;
    }
  }
  // The slot a lookup of `hash` reads first, for prefetching what it points to.
  std::uint64_t First(std::uint64_t hash) const {
    const Segment& s = segments_[hash & kSegmentMask];
    return s.slots[s.Home(hash)];
  }
  // Fills the empty slot Find gave with node `index`; references to slots are void after.
  void Put(std::uint64_t& slot, std::uint64_t hash, std::uint32_t index) {
    slot = (hash & 0xFFFFFFFF00000000ULL) | (std::uint64_t{index} + 1u);
    Segment& s = segments_[hash & kSegmentMask];
    if (++s.count > s.limit) Grow(s);
  }

 private:
  static constexpr int kSegmentBits = 6;
  static constexpr std::uint64_t kSegmentMask = (1u << kSegmentBits) - 1u;
  static constexpr int kFirstBits = 6;  // 64 slots per segment at first

  struct Segment {
    std::unique_ptr<std::uint64_t[]> slots;
    std::size_t mask = 0;  // slots - 1
    std::size_t count = 0;
    std::size_t limit = 0;  // it grows past this count
    int stagger = 0;        // 0 .. 63: its load limit is 1/2 + stagger / 256
    int shift = 64;         // a hash's home slot is its top (64 - shift) bits

    std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift); }
    void Resize(int bits) {
      slots = std::make_unique<std::uint64_t[]>(std::size_t{1} << bits);
      mask = (std::size_t{1} << bits) - 1;
      limit = (mask + 1) / 2 + (((mask + 1) * static_cast<std::size_t>(stagger)) >> 8);
      shift = 64 - bits;
    }
  };

  static void Grow(Segment& s) {
    const std::unique_ptr<std::uint64_t[]> old = std::move(s.slots);
    const std::size_t size = s.mask + 1;
    s.Resize(64 - s.shift + 1);
    for (std::size_t j = 0; j < size; ++j) {
      const std::uint64_t slot = old[j];
      if (slot == 0) continue;
      std::size_t i = s.Home(slot);  // the slot keeps the hash's high half
      while (s.slots[i] != 0) i = (i + 1) & s.mask;
      s.slots[i] = slot;
    }
  }

  std::array<Segment, std::size_t{1} << kSegmentBits> segments_;
};
