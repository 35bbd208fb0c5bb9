// ScenePartsBuilder: renderers, particles, UI pieces and materials for the builders.
#include "scene/scene_parts.h"

#include "framework/widgets/canvas_fit.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/text.h"

// Builds the engine objects the scene and screen builders assemble: each helper creates or extends
// a game object, sets its components and returns a raw pointer for the caller to adjust further.
// World pieces go through Model, which places the object and hands it to Renderer; StaticModel
// adds one flag on top. Effects are made in two steps, Particles for the base settings and then
// Styled for the look. Materials are shared by name: a second request returns the existing one and
// ignores its shader argument.
engine::Material* ScenePartsBuilder::Material(const std::string& name, const std::string& shader) {
  if (engine::Material* existing = engine::Materials::Find(name)) return existing;
  return engine::Materials::Create(name, shader);
}

engine::MeshRenderer* ScenePartsBuilder::Renderer(engine::GameObject* object, engine::MeshHandle mesh,
                                                  engine::Material* material) {
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetMaterial(material);
  return renderer;
}

engine::MeshRenderer* ScenePartsBuilder::Model(const std::string& name, engine::Transform* parent,
                                               engine::MeshHandle mesh, engine::Material* material,
                                               const engine::Vector3& local, const engine::Vector3& euler) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform()->SetLocalPosition(local);
  object->transform()->SetLocalEulerAngles(euler);
  return Renderer(object, mesh, material);
}

// Model has already placed the object when the static flag goes on, so the pose is final by then.
engine::MeshRenderer* ScenePartsBuilder::StaticModel(const std::string& name, engine::Transform* parent,
                                                     engine::MeshHandle mesh, engine::Material* material,
                                                     const engine::Vector3& local, const engine::Vector3& euler) {
  engine::MeshRenderer* renderer = Model(name, parent, mesh, material, local, euler);
  renderer->SetStatic(true);
  return renderer;
}

// The effect does not start by itself; the caller has to play it. With `loop` false and `burst` 0
// it has neither a rate nor a burst and emits nothing.
engine::ParticleSystem* ScenePartsBuilder::Particles(const std::string& name, engine::Transform* parent,
                                                     const engine::Vector3& local, const engine::Color& color,
                                                     bool loop, int burst) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform()->SetLocalPosition(local);
  auto* particles = object->AddComponent<engine::ParticleSystem>();
  particles->main.playOnAwake = false;
  particles->main.loop = loop;
  particles->main.duration = loop ? 1.0f : 0.3f;
  particles->main.startLifetime = engine::MinMaxFloat(0.3f, 0.6f);
  particles->main.startSpeed = engine::MinMaxFloat(0.5f, 1.5f);
  particles->main.startSize = engine::MinMaxFloat(0.1f, 0.2f);
  particles->main.startColor = color;
  particles->main.maxParticles = 64;
  particles->main.simulationSpace = engine::ParticleSimulationSpace::World;
  // A trail holds about 24 x 0.6 = 14 live particles at the longest lifetime set here, well below
  // the cap of 64.
  particles->emission.rateOverTime = loop ? 24.0f : 0.0f;
  // The burst fires at time 0, so it falls inside even the short 0.3 second run.
  if (burst > 0) particles->emission.bursts.push_back({0.0f, burst});
  particles->shape.type = engine::ParticleShapeType::Sphere;
  particles->shape.radius = 0.15f;
  particles->overLifetime.colorEnabled = true;
  // Same red, green and blue with alpha 0, so a particle fades out without shifting its hue.
  particles->overLifetime.endColor = engine::Color(color.r, color.g, color.b, 0.0f);
  return particles;
}

// Overwrites the size, speed and lifetime from Particles, so it must run after it; colour,
// emission and shape stay as they were. Returning its argument lets a call wrap the creation.
engine::ParticleSystem* ScenePartsBuilder::Styled(engine::ParticleSystem* particles, Effect effect) {
  struct Look {
    engine::MinMaxFloat size, speed, lifetime;
    float gravity, endSize;  // share of gravity (negative rises), size at the end of a life
    engine::ParticleLook look;
    bool additive;
  };
  // Rows follow the order of the Effect enumerators, which serve as the index: Exhaust is 1 and
  // takes the second row. A new or moved enumerator needs its row at the same position.
  static constexpr Look kLooks[] = {
      {{0.22f, 0.4f}, {0.8f, 1.8f}, {0.35f, 0.6f}, 0.0f, 1.9f, engine::ParticleLook::Puff, false},     // Puff
      {{0.12f, 0.22f}, {0.2f, 0.5f}, {0.4f, 0.8f}, -0.05f, 2.6f, engine::ParticleLook::Puff, false},   // Exhaust
      {{0.25f, 0.5f}, {0.6f, 1.6f}, {0.4f, 0.8f}, 0.0f, 0.2f, engine::ParticleLook::Sparkle, true},    // Sparkle
  };
  const Look& look = kLooks[static_cast<int>(effect)];
  particles->main.startSize = look.size;
  particles->main.startSpeed = look.speed;
  particles->main.startLifetime = look.lifetime;
  particles->main.gravityModifier = look.gravity;
  particles->overLifetime.sizeEnabled = true;
  // A factor on the starting size: a puff born at 0.3 ends at 0.57, while a sparkle born at 0.5
  // shrinks to 0.1.
  particles->overLifetime.endSizeMultiplier = look.endSize;
  particles->renderer.look = look.look;
  particles->renderer.additive = look.additive;
  return particles;
}

// The raycast target keeps its default here; callers switch it off for pictures that must not take
// taps.
engine::Image* ScenePartsBuilder::Image(const std::string& name, engine::Transform* parent,
                                        const engine::RectTransformDef& def, const engine::Color& color) {
  engine::RectTransform* rect = engine::RectTransform::Create(name, parent, def);
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

engine::Text* ScenePartsBuilder::Text(const std::string& name, engine::Transform* parent,
                                      const engine::RectTransformDef& def, const std::string& value, int fontSize,
                                      engine::TextAnchor alignment, const engine::Color& color) {
  engine::RectTransform* rect = engine::RectTransform::Create(name, parent, def);
  auto* text = rect->gameObject()->AddComponent<engine::Text>();
  text->SetText(value);
  text->SetFontSize(fontSize);
  text->alignment = alignment;
  text->SetColor(color);
  // A caption usually lies over a button or a tap zone, and must let the tap through to it.
  text->SetRaycastTarget(false);
  return text;
}

engine::Canvas* ScenePartsBuilder::ScreenCanvas(const std::string& name, int order, engine::CanvasScaler** scalerOut,
                                                float smallestControl) {
  engine::RectTransform* rect = engine::RectTransform::Create(name);
  auto* canvas = rect->gameObject()->AddComponent<engine::Canvas>();
  canvas->sortingOrder = order;
  auto* scaler = rect->gameObject()->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  engine::ConstructionScope scope;  // the fit wakes with its floor set
  // Added inside the scope, which lasts until the function returns, so both fields below are in
  // place first. A field set by the caller afterwards may come too late for the wake-up.
  auto* fit = rect->gameObject()->AddComponent<Korvane::CanvasFit>();
  fit->scaler = scaler;
  fit->smallestControl = smallestControl;
  if (scalerOut != nullptr) *scalerOut = scaler;
  return canvas;
}

engine::RectTransformDef ScenePartsBuilder::Stretch() {
  // With the anchors on opposite corners, sizeDelta is added to the parent's size: zero matches
  // the parent exactly, and 16 would make the rectangle 16 units larger.
  return {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {0.0f, 0.0f}};
}
