// The engine's one seeded random generator (PCG32): the same seed gives the same
// sequence on every target. Never seeded from the clock inside simulation code.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the
  // range is empty or reversed.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive], both ends reachable.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  static std::uint32_t NextUInt();

  // The generator's full state, for snapshots and replays.
  struct State {
    std::uint64_t state;
    std::uint64_t increment;
  };
  static State GetState();
  static void SetState(State state);

  // The seed of the last InitState: streams of their own (Pcg32 with this seed and a
  // stream id) give draws that do not depend on how often per-frame effects drew from
  // the shared generator before them, so they come out the same at every frame rate.
  static std::uint64_t Seed();
};

// A standalone generator with the same algorithm, for tools that must not disturb
// the game's sequence (level generation, simulated networks).
class Pcg32 {
 public:
  explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL, std::uint64_t stream = 0xda3e39cb94b95bdbULL);
  std::uint32_t Next();
  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float Value();

  std::uint64_t state = 0;
  std::uint64_t increment = 0;
};

}  // namespace engine
