// Templates of the props with a particle effect that a tap switches off and on: the
// campfire and the fountain (both Campfire components).
#include "board/campfire.h"
#include "platform/particle_system.h"
#include "scene/art/palette.h"
#include "scene/props/prop_model.h"
#include "scene/props/prop_parts.h"

using engine::Vector3;
using namespace PropParts;

namespace {

// How an effect looks: per-particle ranges at birth, the colour and size it fades to.
struct EffectLook {
  engine::MinMaxFloat lifetime, speed, size;
  const char* color;
  engine::Color endColor;
  float endSize;  // share of the start size
  float rate;     // particles per second
  int maxParticles;
  float coneAngle, coneRadius;
};

// A looping effect on a child that points its emission cone (+z) straight up.
engine::ParticleSystem* Effect(engine::GameObject& root, const char* name, const Vector3& at, const EffectLook& look) {
  engine::GameObject* holder = Pivot(root, name, at);
  holder->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* effect = holder->AddComponent<engine::ParticleSystem>();
  effect->main.loop = true;
  effect->main.playOnAwake = true;
  effect->main.startLifetime = look.lifetime;
  effect->main.startSpeed = look.speed;
  effect->main.startSize = look.size;
  effect->main.startColor = art::Hex(look.color);
  effect->main.maxParticles = look.maxParticles;
  effect->emission.rateOverTime = look.rate;
  effect->shape.angle = look.coneAngle;
  effect->shape.radius = look.coneRadius;
  effect->overLifetime.colorEnabled = true;
  effect->overLifetime.endColor = look.endColor;
  effect->overLifetime.sizeEnabled = true;
  effect->overLifetime.endSizeMultiplier = look.endSize;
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
  engine::ParticleSystem* fire =
      Effect(root, "Fire", {0.0f, 0.12f, 0.0f},
             {.lifetime = {0.45f, 0.8f}, .speed = {0.5f, 0.9f}, .size = {0.12f, 0.22f}, .color = "#FF9F45",
              .endColor = {0.95f, 0.25f, 0.15f, 0.0f}, .endSize = 0.25f, .rate = 32.0f, .maxParticles = 60,
              .coneAngle = 14.0f, .coneRadius = 0.12f});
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
  engine::ParticleSystem* water =
      Effect(root, "Water", {0.0f, 0.92f, 0.0f},
             {.lifetime = {0.7f, 0.95f}, .speed = {2.2f, 2.8f}, .size = {0.07f, 0.13f}, .color = "#BDE0FE",
              .endColor = {0.74f, 0.88f, 1.0f, 0.0f}, .endSize = 0.6f, .rate = 60.0f, .maxParticles = 120,
              .coneAngle = 8.0f, .coneRadius = 0.05f});
  water->main.gravityModifier = 0.6f;  // the jet falls back into the basin
  water->main.duration = 2.5f;
  water->emission.bursts = {{0.0f, 24}};  // a splash each cycle, and when switched on again
  Sound(root, "prop_splash.wav", 0.8f);
  root.AddComponent<::Campfire>()->fireParticle = water;
}

}  // namespace PropBuilders
