// What the prop template builders share: the props' material, parts with renderers, the
// tap collider, sounds, recolourable parts and animation clips. Used by src/scene/props only.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/mesh.h"

namespace PropParts {

// A child of `parent` drawing `mesh` with the props' shared material.
engine::GameObject* Part(engine::GameObject& parent, const char* name, engine::MeshHandle mesh,
                         const engine::Vector3& at = engine::vec3::zero,
                         const engine::Vector3& euler = engine::vec3::zero);
// An empty child (a pivot that animations turn).
engine::GameObject* Pivot(engine::GameObject& parent, const char* name, const engine::Vector3& at);
// The box the touch handler's ray hits, on the props' layer, in the root's space.
void TapBox(engine::GameObject& root, const engine::Vector3& size, const engine::Vector3& center);
void Sound(engine::GameObject& root, const char* file, float volume = 1.0f);
// Makes the part's renderer recolourable by the group `tag` ("_Color"), white until then
// unless given `initial`.
void Recolourable(engine::GameObject& part, const char* tag, const char* initial = "#FFFFFF");
engine::Animator* Animate(engine::GameObject& root, std::shared_ptr<const engine::AnimatorController> controller);

engine::AnimationTrack Track(std::string path, engine::AnimatedProperty property,
                             std::initializer_list<engine::AnimationKey> keys);
// A clip as long as its longest track.
engine::AnimationClip Clip(std::initializer_list<engine::AnimationTrack> tracks);
// A controller with an "Idle" default state that animates nothing.
std::shared_ptr<engine::AnimatorController> IdleController();
// A state entered on `trigger` from any state; `backToIdle` returns to state 0 once played.
void OnTrigger(engine::AnimatorController& controller, const char* state, const char* trigger,
               engine::AnimationClip clip, bool backToIdle);

}  // namespace PropParts

namespace PropBuilders {
void ArrowSign(engine::GameObject& root);
void BuildingSign(engine::GameObject& root);
void RouteSign(engine::GameObject& root);
void TrafficLight(engine::GameObject& root);
void Campfire(engine::GameObject& root);
void Fountain(engine::GameObject& root);
void TimberAxe(engine::GameObject& root);
void Windmill(engine::GameObject& root);
void Van(engine::GameObject& root);
void Tree(engine::GameObject& root);
void Pine(engine::GameObject& root);
void Palm(engine::GameObject& root);
void Bird(engine::GameObject& root);
}  // namespace PropBuilders
