// Particle effects: emission settings and a simulated set of particles that the window
// backend draws as camera-facing quads. Simulated in every backend, at the end of each
// frame in game time (or unscaled time), from the system's own seeded generator, so
// effects never disturb engine::Random and replay identically.
//
// Life of a system: Play starts it (and, by default, its child systems); it emits at
// rateOverTime and at its bursts while playing; a system that does not loop stops
// emitting after `duration` and stops playing once its last particle has died. Stop
// ends emission and playing (StopEmittingAndClear also removes the particles). An
// object that is deactivated stops and clears its systems; on activation a system
// with playOnAwake plays again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/game_object.h"
#include "platform/random.h"

namespace engine {

// A value drawn uniformly between two bounds for each particle.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a plain number
  constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShapeType { Cone, Sphere, Box };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleMainSettings {
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  float startDelay = 0.0f;
  MinMaxFloat startLifetime{5.0f};
  MinMaxFloat startSpeed{5.0f};
  MinMaxFloat startSize{1.0f};
  Color startColor = Color::White();
  float gravityModifier = 0.0f;  // share of the physics gravity
  int maxParticles = 1000;
  bool playOnAwake = true;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

// Where particles start, in the system's local space: a cone opening along +z from a
// disc of `radius`, a sphere (outwards), or a box (moving along +z).
struct ParticleShapeSettings {
  ParticleShapeType type = ParticleShapeType::Cone;
  float angle = 25.0f;  // cone half-angle, degrees
  float radius = 1.0f;
  Vector3 boxSize{1.0f};
};

// Colour and size at the end of a particle's life, interpolated linearly from its start.
struct ParticleOverLifetimeSettings {
  bool colorEnabled = false;
  Color endColor = Color::Clear();
  bool sizeEnabled = false;
  float endSizeMultiplier = 0.0f;
};

// How the window backend draws the particles: soft round puffs (smoke, dust), sparkles
// (a bright core with four rays) or flat discs (confetti); additive ones brighten what
// is behind them (glints).
enum class ParticleLook { Puff, Sparkle, Disc };
struct ParticleRendererSettings {
  ParticleLook look = ParticleLook::Puff;
  bool additive = false;
};

struct Particle {
  Vector3 position{0.0f};  // local or world space, as simulationSpace says
  Vector3 velocity{0.0f};
  Color startColor;
  Color color;
  float startSize = 1.0f;
  float size = 1.0f;
  float lifetime = 1.0f;  // seconds
  float age = 0.0f;
};

class ParticleSystem final : public Component {
 public:
  ParticleMainSettings main;
  ParticleEmissionSettings emission;
  ParticleShapeSettings shape;
  ParticleOverLifetimeSettings overLifetime;
  ParticleRendererSettings renderer;
  // With useAutoRandomSeed every Play draws a new seed from the App's particle counter
  // (the same sequence in every run); otherwise every Play starts from randomSeed.
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  // Not playing and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds since Play within the current cycle.
  float time() const { return cycleTime_; }
  std::span<const Particle> particles() const { return particles_; }

  // Advances the simulation; the render world calls it once per frame.
  void Simulate(float deltaTime);

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class RenderWorld;
  template <class F>
  void ForEachInTree(bool withChildren, F&& action);
  void EmitOne();
  void PlaySelf();
  void Emission(float deltaTime);

  std::vector<Particle> particles_;
  Pcg32 random_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0.0f;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by rateOverTime
  int slot_ = -1;
};

}  // namespace engine
