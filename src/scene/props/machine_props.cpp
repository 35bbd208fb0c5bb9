// Templates of the props that move when tapped: the axe in a log, the windmill and the
// parked van that honks (a TimberAxe).
#include "board/timber_axe.h"
#include "board/windmill.h"
#include "scene/props/prop_model.h"
#include "scene/props/prop_parts.h"
#include "scene/props/prop_templates.h"

using engine::AnimatedProperty;
using engine::Vector3;
using namespace PropParts;

namespace {

// One animation on "Tap Trigger", back to rest when it has played.
std::shared_ptr<engine::AnimatorController> TapAnimation(const char* state, engine::AnimationClip clip) {
  // Idle has to exist before OnTrigger runs, because the return transition it adds aims at the
  // controller's default state.
  auto c = IdleController();
  OnTrigger(*c, state, "Tap Trigger", std::move(clip), true);
  return c;
}

}  // namespace

namespace PropBuilders {

// TapBox comes first in the builders here because it sets the root's layer, which each child
// copies when it is created.
void TimberAxe(engine::GameObject& root) {
  TapBox(root, {0.8f, 1.0f, 0.8f}, {0.0f, 0.5f, 0.0f});
  Part(root, "Log", PropModel::Shared("Prop.Stump", [] {
    return PropModel()
        .Cylinder(0.32f, 0.3f, 0.42f, 8, {0, 0, 0}, "#8D6E63")
        .Cylinder(0.27f, 0.27f, 0.01f, 8, {0.0f, 0.42f, 0.0f}, "#E0A458")
        .Build("Prop.Stump");
  }));
  // The part's origin lies at y 0.42, the top of the stump, so the wobble rocks the axe about the
  // spot where its head is stuck in. The handle's own -18 degree lean is baked into the mesh, so
  // the track can rest at zero.
  Part(root, "Axe", PropModel::Shared("Prop.Axe", [] {
    return PropModel()
        .Box({0.05f, 0.62f, 0.05f}, {0.0f, 0.31f, 0.0f}, "#D4A373", {0.0f, 0.0f, -18.0f})
        .Box({0.24f, 0.15f, 0.03f}, {0.02f, 0.03f, 0.0f}, "#9A9DAF")
        .Build("Prop.Axe");
  }), {0.04f, 0.42f, 0.0f});
  // Built on the first call and shared by later axes. That works because the track finds its
  // target by the child name "Axe", which must match the Part above. The swings shrink from 14 to
  // -3 degrees and end at the resting angle, so going back to Idle shows no jump.
  static const auto controller = TapAnimation(
      "Wobble", Clip({Track("Axe", AnimatedProperty::LocalEulerAngles,
                            {{0.0f, {0, 0, 0}}, {0.08f, {0, 0, 14}}, {0.2f, {0, 0, -10}}, {0.32f, {0, 0, 6}},
                             {0.44f, {0, 0, -3}}, {0.56f, {0, 0, 0}}})}));
  Animate(root, controller);
  Sound(root, "prop_knock.wav");
  // The leading :: is needed: inside PropBuilders the plain name means this builder function, not
  // the component class.
  root.AddComponent<::TimberAxe>();
}

void Windmill(engine::GameObject& root) {
  TapBox(root, {1.4f, 3.4f, 1.0f}, {0.0f, 1.7f, 0.0f});
  Part(root, "Tower", PropModel::Shared("Prop.WindmillTower", [] {
    return PropModel()
        .Cylinder(0.5f, 0.3f, 2.2f, 6, {0, 0, 0}, "#F2F2F2")
        .Cylinder(0.36f, 0.0f, 0.45f, 6, {0.0f, 2.2f, 0.0f}, "#E76F51")
        .Box({0.24f, 0.4f, 0.04f}, {0.0f, 0.2f, -0.47f}, "#8D6E63")
        .Build("Prop.WindmillTower");
  }));
  // Set at z -0.42 to clear the tower, whose radius at height 2.05 is about 0.31. The hub is 0.12
  // deep and centred on the origin, so its back ends at z -0.36.
  engine::GameObject* rotor = Part(root, "Rotor", PropModel::Shared("Prop.WindmillRotor", [] {
    PropModel model;
    model.Cylinder(0.1f, 0.1f, 0.12f, 6, {0.0f, 0.0f, 0.06f}, "#3A3D55", {-90.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
      // A box's euler turns it only about its own centre, so the centre has to be rotated by the
      // same angle. For i = 1 the spar's centre (0, 0.58, 0) moves to (-0.58, 0, 0) and the box
      // lies along x.
      const engine::Quaternion turn = engine::Euler(0.0f, 0.0f, 90.0f * i);
      model.Box({0.06f, 1.05f, 0.03f}, engine::Rotate(turn, {0.0f, 0.58f, 0.0f}), "#8D6E63", {0.0f, 0.0f, 90.0f * i})
          .Box({0.22f, 0.8f, 0.02f}, engine::Rotate(turn, {0.13f, 0.66f, 0.01f}), "#FAEDCD", {0.0f, 0.0f, 90.0f * i});
    }
    return model.Build("Prop.WindmillRotor");
  }), {0.0f, 2.05f, -0.42f});
  auto* windmill = root.AddComponent<::Windmill>();
  // The windmill gets no Animator; the component is handed the rotor's transform instead, so the
  // rotor must exist by now.
  windmill->rotatorTransform = rotor->transform();
  windmill->minWindSpeed = 30.0f;
  windmill->maxWindSpeed = 80.0f;
  windmill->tapWingSpeeed = 420.0f;
  Sound(root, "prop_rustle.wav", 0.6f);
}

void Van(engine::GameObject& root) {
  TapBox(root, {1.1f, 1.1f, 2.0f}, {0.0f, 0.55f, 0.0f});
  // The pivot sits at ground level, so the honk's squash scales towards y 0 and the wheels stay on
  // the ground.
  engine::GameObject* body = Pivot(root, "Body", {0.0f, 0.0f, 0.0f});
  // Kept apart from Details because Recolourable acts on a part's whole renderer; windows and
  // wheels in this mesh would change colour too.
  engine::GameObject* paint = Part(*body, "Paint", PropModel::Shared("Prop.VanBody", [] {
    return PropModel()
        .Box({0.96f, 0.62f, 1.8f}, {0.0f, 0.47f, 0.0f}, "#FFFFFF")
        .Box({0.92f, 0.3f, 1.3f}, {0.0f, 0.92f, 0.2f}, "#FFFFFF")
        .Build("Prop.VanBody");
  }));
  Recolourable(*paint, PropTemplates::kAccentsGroup, "#00BBF9");
  Part(*body, "Details", PropModel::Shared("Prop.VanDetails", [] {
    PropModel model;
    model.Box({0.94f, 0.22f, 0.4f}, {0.0f, 0.92f, -0.66f}, "#22223B", {-30.0f, 0.0f, 0.0f})  // windscreen
        .Box({0.97f, 0.18f, 1.0f}, {0.0f, 0.93f, 0.3f}, "#3A3D55")                          // side windows
        .Box({0.16f, 0.1f, 0.03f}, {-0.32f, 0.5f, -0.91f}, "#FFD93D")                      // head lights
        .Box({0.16f, 0.1f, 0.03f}, {0.32f, 0.5f, -0.91f}, "#FFD93D")
        .Box({0.14f, 0.1f, 0.03f}, {-0.34f, 0.5f, 0.91f}, "#FF6B6B")                       // rear lights
        .Box({0.14f, 0.1f, 0.03f}, {0.34f, 0.5f, 0.91f}, "#FF6B6B");
    // The wheel centres sit one radius, 0.17, above the ground. The sign of the roll makes each
    // cylinder grow outwards, on the right from x 0.45 to 0.57, past the body's side at 0.48.
    for (float x : {-0.45f, 0.45f})
      for (float z : {-0.55f, 0.55f})
        model.Cylinder(0.17f, 0.17f, 0.12f, 8, {x, 0.17f, z}, "#22223B", {0.0f, 0.0f, x < 0 ? 90.0f : -90.0f});
    return model.Build("Prop.VanDetails");
  }));
  // Flattening to 0.9 in height goes with a slight widening, then the reverse. Scaling Body rather
  // than the root leaves the tap box at its size.
  static const auto controller = TapAnimation(
      "Honk", Clip({Track("Body", AnimatedProperty::LocalScale,
                          {{0.0f, {1, 1, 1}}, {0.08f, {1.04f, 0.9f, 1.02f}}, {0.2f, {0.97f, 1.07f, 0.99f}},
                           {0.32f, {1.01f, 0.98f, 1.0f}}, {0.4f, {1, 1, 1}}})}));
  Animate(root, controller);
  Sound(root, "horn_short.wav");
  root.AddComponent<::TimberAxe>();
}

}  // namespace PropBuilders
