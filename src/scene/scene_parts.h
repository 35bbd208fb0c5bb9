// ScenePartsBuilder: small helpers the scene and template builders share: a renderer
// with a mesh and material, a particle effect, UI rectangles with an image or a text,
// and the materials of the game (one per look, created once per App).
#pragma once

#include <string>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/rect_transform.h"
#include "platform/ui_types.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class Material;
class MeshRenderer;
class ParticleSystem;
class Text;
}  // namespace engine

class ScenePartsBuilder {
 public:
  // "CarBody" (the car shader with its colour, shine and grey properties), "Lit", or a
  // named material of the lit shader; created on first use.
  static engine::Material* Material(const std::string& name, const std::string& shader = "Unpark/Lit");
  static engine::MeshRenderer* Renderer(engine::GameObject* object, engine::MeshHandle mesh,
                                        engine::Material* material);
  // A child object with a renderer, placed at `local` with `euler`.
  static engine::MeshRenderer* Model(const std::string& name, engine::Transform* parent, engine::MeshHandle mesh,
                                     engine::Material* material, const engine::Vector3& local = engine::Vector3(0.0f),
                                     const engine::Vector3& euler = engine::Vector3(0.0f));
  // The same for scenery that keeps its place under its parent: static, so the renderer
  // draws it merged with its neighbours (Renderer::SetStatic).
  static engine::MeshRenderer* StaticModel(const std::string& name, engine::Transform* parent,
                                           engine::MeshHandle mesh, engine::Material* material,
                                           const engine::Vector3& local = engine::Vector3(0.0f),
                                           const engine::Vector3& euler = engine::Vector3(0.0f));
  // A one-shot burst (`loop` false) or a steady trail.
  static engine::ParticleSystem* Particles(const std::string& name, engine::Transform* parent,
                                           const engine::Vector3& local, const engine::Color& color, bool loop,
                                           int burst);
  // How an effect looks: soft puffs that grow as they fade (bumps), rising exhaust
  // smoke, or bright sparkles (key, coins).
  enum class Effect { Puff, Exhaust, Sparkle };
  static engine::ParticleSystem* Styled(engine::ParticleSystem* particles, Effect effect);
  static engine::Image* Image(const std::string& name, engine::Transform* parent, const engine::RectTransformDef& def,
                              const engine::Color& color);
  static engine::Text* Text(const std::string& name, engine::Transform* parent, const engine::RectTransformDef& def,
                            const std::string& text, int fontSize, engine::TextAnchor alignment,
                            const engine::Color& color = engine::Color::White());
  // A root screen-space canvas with the game's scaler (reference 1080 x 1920), scaled
  // again on every screen change (Korvane::CanvasFit); `smallestControl` (canvas units,
  // 0 for none) is the height of its smallest control, kept at least 7 mm on screen.
  static engine::Canvas* ScreenCanvas(const std::string& name, int order, engine::CanvasScaler** scalerOut = nullptr,
                                      float smallestControl = 0.0f);
  // Full-stretch rectangle definition.
  static engine::RectTransformDef Stretch();
};
