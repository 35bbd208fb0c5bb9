// ObstacleCollisionParticle: plays the hit effect.
#include "board/obstacle_collision_particle.h"

#include "platform/particle_system.h"

// Keeps the effect's starting angles from Awake, so each hit adds its yaw to the same base and
// turns do not build up.
void ObstacleCollisionParticle::Awake() {
  initialRotation = transform()->localEulerAngles();
  if (particle == nullptr) particle = GetComponent<engine::ParticleSystem>();
}

void ObstacleCollisionParticle::Collide(const engine::Vector3& rotation) {
  if (particle == nullptr) return;
  if (changeRotation) particle->transform()->SetEulerAngles(initialRotation + rotation);
  particle->Play(true);
}
