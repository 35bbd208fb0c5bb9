// PCG32 (O'Neill): small, fast, and identical on every target.
#include "platform/random.h"

namespace engine {

// Steps a 64-bit state by a multiply and an add that wrap modulo 2^64, and scrambles the state
// from before the step into 32 bits. The constructor forces the increment odd, which the full
// period needs, and steps once on each side of adding the seed to mix it in. The static Random
// methods share one generator, so a draw by one caller shifts what later callers get.
Pcg32::Pcg32(std::uint64_t seed, std::uint64_t stream) {
  increment = (stream << 1u) | 1u;
  state = 0;
  Next();
  state += seed;
  Next();
}

std::uint32_t Pcg32::Next() {
  const std::uint64_t old = state;
  state = old * 6364136223846793005ULL + increment;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift below 32: for `rot` 0 it gives 0, where a shift by 32 would be
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Pcg32::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling removes the modulo bias.
  const std::uint32_t threshold = (0u - span) % span;
  for (;;) {
    // For a span of 6 the threshold is 4: draws 0 to 3 are repeated, and the 4294967292 left
    // divide evenly by 6.
    const std::uint32_t r = Next();
    if (r >= threshold) return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
  }
}

float Pcg32::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Pcg32::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

namespace {
Pcg32& Generator() {
  static Pcg32 generator(0x2545F4914F6CDD1DULL);
  return generator;
}
std::uint64_t& LastSeed() {
  static std::uint64_t seed = 0x2545F4914F6CDD1DULL;
  return seed;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  Generator() = Pcg32(seed);
  LastSeed() = seed;
}
std::uint64_t Random::Seed() { return LastSeed(); }
int Random::Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Generator().Range(minInclusive, maxInclusive); }
float Random::value() { return Generator().Value(); }
std::uint32_t Random::NextUInt() { return Generator().Next(); }
Random::State Random::GetState() { return {Generator().state, Generator().increment}; }
// Leaves the value of Seed() as it was.
void Random::SetState(State s) {
  Generator().state = s.state;
  Generator().increment = s.increment;
}

}  // namespace engine
