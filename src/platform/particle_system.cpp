// Particle emission and simulation.
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/detail/render_world.h"
#include "platform/physics.h"

namespace engine {

namespace {

// Visits the systems of `go`'s children, grandchildren and so on.
template <class F>
void ForEachDescendant(const GameObject& go, F& action) {
  // Pre-order walk: a child's system is acted on before those below it, and children without a
  // system are still descended through. `action` is passed as an lvalue so one callable serves the
  // whole recursion.
  for (Transform* child : go.transform()->children()) {
    if (ParticleSystem* system = child->gameObject()->GetComponent<ParticleSystem>()) action(*system);
    ForEachDescendant(*child->gameObject(), action);
  }
}

}  // namespace

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& action) {
  // Activity is not checked here, so `action` also reaches systems on inactive descendants;
  // PlaySelf has its own guard for them.
  action(*this);
  if (withChildren) ForEachDescendant(*gameObject(), action);
}

// Registration must come first, because PlaySelf does nothing while slot_ is negative.
void ParticleSystem::OnEnable() {
  RenderWorld::Current().Add(*this);
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  RenderWorld::Current().Remove(*this);
  // paused_ must be reset too: otherwise the next PlaySelf would take its resume branch and return
  // without starting a new run.
  playing_ = paused_ = emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
  if (slot_ < 0) return;  // inactive: nothing would simulate it
  // Resuming keeps the generator, delay, cycle position and emission debt, so the effect continues
  // where it was paused.
  if (paused_) {
    paused_ = false;
    return;
  }
  // Also true for a non-looping system whose emission has ended but whose last particles are still
  // alive; Play does not restart it until Simulate ends it.
  if (playing_) return;
  random_ = Pcg32(useAutoRandomSeed ? RenderWorld::Current().NextParticleSeed() : randomSeed);
  playing_ = emitting_ = true;
  delayLeft_ = main.startDelay;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  // The clamp matters before the cast: a negative maxParticles would become a huge unsigned size.
  particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEachInTree(withChildren, [behavior](ParticleSystem& s) {
    // Particles that are kept go on ageing and moving, since Simulate checks only paused_.
    // Stopping a paused system therefore sets its remaining particles moving again.
    s.playing_ = s.paused_ = s.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& s) {
    // Only a playing system can be paused, so paused_ implies playing_.
    if (s.playing_) s.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap the particle is dropped, not postponed, and no random number is drawn. Changing
  // maxParticles can therefore change the rest of a seeded sequence.
  if (particles_.size() >= static_cast<std::size_t>(std::max(main.maxParticles, 0))) return;
  Vector3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
  const float turn = random_.Range(0.0f, 2.0f * Mathf::PI);
  switch (shape.type) {
    case ParticleShapeType::Cone: {
      // Further out on the disc, further out in the cone: the effect opens evenly.
      const float out = std::sqrt(random_.Value());
      // With a random value of 0.25, `out` is 0.5: at angle 25 and radius 1 the particle starts
      // 0.5 from the axis and tilts 12.5 degrees.
      const float tilt = shape.angle * Mathf::Deg2Rad * out;
      position = Vector3(Mathf::Cos(turn), Mathf::Sin(turn), 0.0f) * (shape.radius * out);
      direction = {Mathf::Sin(tilt) * Mathf::Cos(turn), Mathf::Sin(tilt) * Mathf::Sin(turn), Mathf::Cos(tilt)};
      break;
    }
    case ParticleShapeType::Sphere: {
      // A uniform z with a uniform turn spreads directions evenly over the sphere. The Max below
      // keeps rounding from handing sqrt a negative number.
      const float z = random_.Range(-1.0f, 1.0f);
      const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
      direction = {ring * Mathf::Cos(turn), ring * Mathf::Sin(turn), z};
      position = direction * (shape.radius * random_.Value());
      break;
    }
    case ParticleShapeType::Box:
      position = Scale(shape.boxSize, Vector3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f),
                                              random_.Range(-0.5f, 0.5f)));
      break;
  }
  Particle p;
  // The floor keeps Simulate from dividing by zero in age / lifetime.
  p.lifetime = Mathf::Max(random_.Range(main.startLifetime.min, main.startLifetime.max), 1e-3f);
  const float speed = random_.Range(main.startSpeed.min, main.startSpeed.max);
  p.startSize = p.size = random_.Range(main.startSize.min, main.startSize.max);
  p.startColor = p.color = main.startColor;
  // World particles are converted once, at birth, so they stay behind when the object moves; local
  // ones keep coordinates relative to it.
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(position);
    p.velocity = t->TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (paused_) return;
  const float dt = deltaTime * main.simulationSpeed;
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0.0f)) return;

  const Vector3 gravity = main.gravityModifier != 0.0f ? Physics::gravity() * main.gravityModifier : Vector3(0.0f);
  // Ageing and removal come before the update, so t stays below 1 for every particle that is
  // interpolated.
  for (Particle& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    // Colour and size are recomputed from their start values, so nothing accumulates over frames.
    // With startSize 2 and an end multiplier of 0, t = 0.25 gives 1.5.
    p.color = overLifetime.colorEnabled ? p.startColor * LerpUnclamped(Color::White(), overLifetime.endColor, t)
                                        : p.startColor;
    p.size = overLifetime.sizeEnabled ? p.startSize * Mathf::LerpUnclamped(1.0f, overLifetime.endSizeMultiplier, t)
                                      : p.startSize;
  }

  // Emitting after the movement loop leaves new particles at their start position with age 0 until
  // the next call.
  if (playing_ && emitting_) Emission(dt);
  // A system that does not loop ends once its emission is over and its particles died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emission(float dt) {
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    // The part of the step beyond the delay still emits: with 0.1 s left and dt 0.25, delayLeft_
    // becomes -0.15 and emission runs for 0.15 s.
    dt = -delayLeft_;
    delayLeft_ = 0.0f;
  }
  // A duration of zero would make every step below zero long, and a looping system would never
  // leave the loop.
  const float duration = Mathf::Max(main.duration, 1e-3f);
  while (dt > 0.0f) {
    // Steps are cut at the cycle's end. With duration 1, cycleTime_ 0.9 and dt 0.3, the loop runs
    // 0.1 s, wraps, then runs 0.2 s of the next cycle.
    const float step = Mathf::Min(dt, duration - cycleTime_);
    if (emission.enabled) {
      // The interval includes its start and excludes its end, so adjoining steps do not fire a
      // burst twice. A burst at time 0 fires on the first step; one at or after `duration` does
      // not fire.
      for (const ParticleBurst& burst : emission.bursts)
        if (burst.time >= cycleTime_ && burst.time < cycleTime_ + step) Emit(burst.count);
      emitDebt_ += emission.rateOverTime * step;
      // At 10 per second, a 0.25 s step owes 2.5: two are emitted and 0.5 is carried, so the next
      // such step emits three.
      const int count = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(count);
      Emit(count);
    }
    cycleTime_ += step;
    dt -= step;
    if (cycleTime_ >= duration) {
      if (!main.loop) {
        // playing_ stays set here; Simulate clears it once the remaining particles have died.
        emitting_ = false;
        return;
      }
      cycleTime_ = 0.0f;
    }
  }
}

}  // namespace engine
