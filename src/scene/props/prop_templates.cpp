// Registration of the prop templates and the parts their builders share.
#include "scene/props/prop_templates.h"

#include <algorithm>

#include "board/environment_prop.h"
#include "board/layers.h"
#include "board/prop_sound.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "presentation/color_entity.h"
#include "scene/art/palette.h"
#include "scene/props/prop_model.h"
#include "scene/props/prop_parts.h"

namespace PropTemplates {

void Register() {
  using Builder = void (*)(engine::GameObject&);
  // Each row carries its own name, so the order of the rows need not follow kAll.
  const std::pair<const char*, Builder> builders[] = {
      {kArrowSign, PropBuilders::ArrowSign}, {kBuildingSign, PropBuilders::BuildingSign},
      {kCampfire, PropBuilders::Campfire},   {kRouteSign, PropBuilders::RouteSign},
      {kTimberAxe, PropBuilders::TimberAxe}, {kTrafficLight, PropBuilders::TrafficLight},
      {kWindmill, PropBuilders::Windmill},   {kTree, PropBuilders::Tree},
      {kPine, PropBuilders::Pine},           {kPalm, PropBuilders::Palm},
      {kBird, PropBuilders::Bird},           {kFountain, PropBuilders::Fountain},
      {kVan, PropBuilders::Van}};
  // Compares the counts only: a name added to kAll does not compile until a row is added here.
  static_assert(std::size(builders) == kAll.size(), "every prop template has a builder");
  for (const auto& [name, build] : builders) engine::Templates::Register(name, build);
}

}  // namespace PropTemplates

namespace PropParts {

namespace {

// Parts share this one material, found by name after the first call. Differences in colour must
// therefore come from the mesh or from a renderer's property block, not from changing the
// material.
engine::Material* PropMaterial() {
  if (engine::Material* found = engine::Materials::Find("Props")) return found;
  return engine::Materials::Create("Props");
}

}  // namespace

// Builds on Pivot, so a part takes its parent's layer too. The returned object can itself be a
// parent, as the bird's body is for its wings.
engine::GameObject* Part(engine::GameObject& parent, const char* name, engine::MeshHandle mesh,
                         const engine::Vector3& at, const engine::Vector3& euler) {
  engine::GameObject* part = Pivot(parent, name, at);
  part->transform()->SetLocalEulerAngles(euler);
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetMaterial(PropMaterial());
  return part;
}

engine::GameObject* Pivot(engine::GameObject& parent, const char* name, const engine::Vector3& at) {
  engine::GameObject* pivot = engine::GameObject::Create(name, parent.transform());
  pivot->transform()->SetLocalPosition(at);
  // Copied once, at creation. Changing the parent's layer later does not reach the child, hence
  // TapBox before the first part.
  pivot->SetLayer(parent.layer());
  return pivot;
}

void TapBox(engine::GameObject& root, const engine::Vector3& size, const engine::Vector3& center) {
  root.SetLayer(Layers::Props);
  auto* box = root.AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
}

void Sound(engine::GameObject& root, const char* file, float volume) {
  auto* sound = root.AddComponent<PropSound>();
  sound->clipFile = file;
  sound->volume = volume;
}

// Needs a part made by Part, since the renderer is used without a null check. The colour goes into
// this renderer's property block, leaving the shared material alone. ColorEntity gets the same
// variable name, so a group colour replaces the initial one.
void Recolourable(engine::GameObject& part, const char* tag, const char* initial) {
  auto* renderer = part.GetComponent<engine::MeshRenderer>();
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", art::Hex(initial));
  renderer->SetPropertyBlock(block);
  auto* entity = part.AddComponent<ColorEntity>();
  entity->colorTag = tag;
  entity->shaderVariable = "_Color";
  entity->render = renderer;
}

// The controller is taken as shared and const, which lets the builders hand one static controller
// to each copy of a prop.
engine::Animator* Animate(engine::GameObject& root, std::shared_ptr<const engine::AnimatorController> controller) {
  auto* animator = root.AddComponent<engine::Animator>();
  animator->SetController(std::move(controller));
  return animator;
}

engine::AnimationTrack Track(std::string path, engine::AnimatedProperty property,
                             std::initializer_list<engine::AnimationKey> keys) {
  return {std::move(path), property, keys};
}

engine::AnimationClip Clip(std::initializer_list<engine::AnimationTrack> tracks) {
  engine::AnimationClip clip;
  clip.tracks = tracks;
  // Looks only at each track's last key, so keys must be listed in rising time. Tracks without
  // keys are skipped because back() on an empty list is undefined. Tracks ending at 1.2 and 1.6
  // would give a length of 1.6.
  for (const engine::AnimationTrack& track : clip.tracks)
    if (!track.keys.empty()) clip.length = std::max(clip.length, track.keys.back().time);
  return clip;
}

std::shared_ptr<engine::AnimatorController> IdleController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // Idle is added first, to be state 0, and recorded as the default that OnTrigger later returns
  // to.
  controller->defaultState = controller->AddState("Idle");
  return controller;
}

void OnTrigger(engine::AnimatorController& controller, const char* state, const char* trigger,
               engine::AnimationClip clip, bool backToIdle) {
  // The new state's index is needed for both transitions, so the state is added before them.
  const int index = controller.AddState(state, std::move(clip));
  // Entering from any state lets a trigger interrupt another animation instead of waiting for
  // Idle.
  controller.AddTransition(engine::AnimatorTransition::kAnyState, index, trigger);
  // This transition has no trigger: it follows when the clip has played. Without it the state is
  // kept, as the fallen sign needs.
  if (backToIdle) controller.AddTransition(index, controller.defaultState);
}

}  // namespace PropParts
