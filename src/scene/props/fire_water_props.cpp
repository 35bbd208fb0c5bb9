// Templates of the props with a particle effect that a tap switches off and on: the
// campfire and the fountain (both Campfire components).
#include "board/campfire.h"
#include "platform/particle_system.h"
#include "scene/props/prop_model.h"
#include "scene/props/prop_parts.h"

using engine::Vector3;
using namespace PropParts;

namespace {

// A looping effect on a child that points its emission cone (+z) straight up.
engine::ParticleSystem* Effect(engine::GameObject& root, const char* name, const Vector3& at) {
  engine::GameObject* holder = Pivot(root, name, at);
  holder->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* effect = holder->AddComponent<engine::ParticleSystem>();
  effect->main.loop = true;
  effect->main.playOnAwake = true;
  effect->overLifetime.colorEnabled = true;
  effect->overLifetime.sizeEnabled = true;
  return effect;
}

}  // namespace

namespace PropBuilders {

void Campfire(engine::GameObject& root) {
  TapBox(root, {0.9f, 0.6f, 0.9f}, {0.0f, 0.3f, 0.0f});
  Part(root, "Logs", PropModel::Shared("Prop.Campfire", [] {
    PropModel model;
    for (int i = 0; i < 8; ++i) {
      const float angle = 45.0f * i;
      model.Box({0.14f, 0.1f, 0.1f}, engine::Rotate(engine::Euler(0.0f, angle, 0.0f), {0.0f, 0.05f, 0.34f}),
                i % 2 == 0 ? "#9A9DAF" : "#B7BACB", {0.0f, angle, 0.0f});
    }
    model.Box({0.5f, 0.08f, 0.08f}, {0.0f, 0.08f, 0.0f}, "#8D6E63", {0.0f, 30.0f, 12.0f})
        .Box({0.5f, 0.08f, 0.08f}, {0.0f, 0.08f, 0.0f}, "#7A5C52", {0.0f, -40.0f, -12.0f})
        .Box({0.45f, 0.08f, 0.08f}, {0.0f, 0.12f, 0.0f}, "#8D6E63", {0.0f, 100.0f, 8.0f});
    return model.Build("Prop.Campfire");
  }));
  engine::ParticleSystem* fire = Effect(root, "Fire", {0.0f, 0.12f, 0.0f});
  fire->main.startLifetime = {0.45f, 0.8f};
  fire->main.startSpeed = {0.5f, 0.9f};
  fire->main.startSize = {0.12f, 0.22f};
  fire->main.startColor = PropModel::Hex("#FF9F45");
  fire->main.maxParticles = 60;
  fire->emission.rateOverTime = 32.0f;
  fire->shape.angle = 14.0f;
  fire->shape.radius = 0.12f;
  fire->overLifetime.endColor = engine::Color(0.95f, 0.25f, 0.15f, 0.0f);
  fire->overLifetime.endSizeMultiplier = 0.25f;
  Sound(root, "prop_whoosh.wav", 0.8f);
  root.AddComponent<::Campfire>()->fireParticle = fire;
}

void Fountain(engine::GameObject& root) {
  TapBox(root, {1.5f, 1.0f, 1.5f}, {0.0f, 0.5f, 0.0f});
  Part(root, "Basin", PropModel::Shared("Prop.Fountain", [] {
    return PropModel()
        .Cylinder(0.72f, 0.7f, 0.3f, 8, {0, 0, 0}, "#C9CCD5")
        .Cylinder(0.62f, 0.62f, 0.02f, 8, {0.0f, 0.3f, 0.0f}, "#4D96FF")
        .Cylinder(0.1f, 0.08f, 0.55f, 6, {0.0f, 0.3f, 0.0f}, "#B7BACB")
        .Cylinder(0.22f, 0.26f, 0.06f, 8, {0.0f, 0.85f, 0.0f}, "#C9CCD5")
        .Build("Prop.Fountain");
  }));
  engine::ParticleSystem* water = Effect(root, "Water", {0.0f, 0.92f, 0.0f});
  water->main.startLifetime = {0.7f, 0.95f};
  water->main.startSpeed = {2.2f, 2.8f};
  water->main.startSize = {0.07f, 0.13f};
  water->main.startColor = PropModel::Hex("#BDE0FE");
  water->main.gravityModifier = 0.6f;
  water->main.maxParticles = 120;
  water->main.duration = 2.5f;
  water->emission.rateOverTime = 60.0f;
  water->emission.bursts = {{0.0f, 24}};  // a splash each cycle, and when switched on again
  water->shape.angle = 8.0f;
  water->shape.radius = 0.05f;
  water->overLifetime.endColor = engine::Color(0.74f, 0.88f, 1.0f, 0.0f);
  water->overLifetime.endSizeMultiplier = 0.6f;
  Sound(root, "prop_splash.wav", 0.8f);
  root.AddComponent<::Campfire>()->fireParticle = water;
}

}  // namespace PropBuilders
