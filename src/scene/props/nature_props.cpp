// Templates of the living scenery: trees that sway when tapped (TimberAxe) and a bird
// that flies off at the first tap (BuildingSign: once per life of the object).
#include "board/building_sign.h"
#include "board/timber_axe.h"
#include "scene/props/prop_model.h"
#include "scene/props/prop_parts.h"

using engine::AnimatedProperty;
using engine::Vector3;
using namespace PropParts;

namespace {

// A tree: the trunk mesh on the root, the crown on a pivot at `crownAt` that sways.
void SwayingTree(engine::GameObject& root, const Vector3& tapSize, engine::MeshHandle trunk, engine::MeshHandle crown,
                 const Vector3& crownAt) {
  // Half the height as centre puts the bottom of the box on the ground: a 2.2 tall box is centred
  // at 1.1.
  TapBox(root, tapSize, {0.0f, tapSize.y * 0.5f, 0.0f});
  Part(root, "Trunk", trunk);
  Part(root, "Crown", crown, crownAt);
  // This function has a single static, so tree, pine and palm share one controller and a changed
  // key alters the three of them. It fits each because the moving child is named "Crown" every
  // time.
  static const auto controller = [] {
    auto c = IdleController();
    // The swings fade from 9 to -2 degrees over 1.35 seconds and end upright, the pose Idle leaves
    // the crown in.
    OnTrigger(*c, "Sway", "Tap Trigger",
              Clip({Track("Crown", AnimatedProperty::LocalEulerAngles,
                          {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, 9}}, {0.55f, {0, 0, -7}}, {0.85f, {0, 0, 4}},
                           {1.1f, {0, 0, -2}}, {1.35f, {0, 0, 0}}})}),
              true);
    return c;
  }();
  Animate(root, controller);
  Sound(root, "prop_rustle.wav");
  root.AddComponent<::TimberAxe>();
}

// Height and radius count only when the name is new; a name already in the mesh store returns the
// stored trunk. Each size therefore needs its own name. The top narrows to three quarters of the
// radius, 0.1 to 0.075 for the tree.
engine::MeshHandle Trunk(const char* name, float height, float radius) {
  return PropModel::Shared(name, [=] {
    return PropModel().Cylinder(radius, radius * 0.75f, height, 6, {0, 0, 0}, "#8D6E63").Build(name);
  });
}

}  // namespace

namespace PropBuilders {

// The three crown pieces meet at equal radii, 0.55 and then 0.35, so the outline has no steps. The
// crown starts at 0.8, just below the trunk's top at 0.9, which hides the joint.
void Tree(engine::GameObject& root) {
  SwayingTree(root, {1.2f, 2.2f, 1.2f}, Trunk("Prop.TreeTrunk", 0.9f, 0.1f), PropModel::Shared("Prop.TreeCrown", [] {
                return PropModel()
                    .Cylinder(0.45f, 0.55f, 0.35f, 7, {0, 0, 0}, "#6BCB77")
                    .Cylinder(0.55f, 0.35f, 0.45f, 7, {0.0f, 0.35f, 0.0f}, "#8AC926")
                    .Cylinder(0.35f, 0.0f, 0.35f, 7, {0.0f, 0.8f, 0.0f}, "#8AC926")
                    .Build("Prop.TreeCrown");
              }),
              {0.0f, 0.8f, 0.0f});
}

void Pine(engine::GameObject& root) {
  SwayingTree(root, {1.1f, 2.6f, 1.1f}, Trunk("Prop.PineTrunk", 0.5f, 0.09f), PropModel::Shared("Prop.PineCrown", [] {
                PropModel model;
                // Tiers start at 0, 0.55 and 1.1 with radii 0.55, 0.41 and 0.27. Each is 0.8 high,
                // so it reaches 0.25 into the next. The pale tip takes its size from the green
                // cone: 0.44 up, that cone has narrowed to 0.45 of r and has 0.36 left to its
                // point.
                for (int i = 0; i < 3; ++i) {
                  const float y = 0.55f * i;
                  const float r = 0.55f - 0.14f * i;
                  model.Cylinder(r, 0.0f, 0.8f, 7, {0.0f, y, 0.0f}, "#2D6A4F")
                      .Cylinder(r * 0.45f, 0.0f, 0.36f, 7, {0.0f, y + 0.44f, 0.0f}, "#F2F2F2");
                }
                return model.Build("Prop.PineCrown");
              }),
              {0.0f, 0.45f, 0.0f});
}

void Palm(engine::GameObject& root) {
  SwayingTree(root, {1.3f, 2.6f, 1.3f}, PropModel::Shared("Prop.PalmTrunk", [] {
                PropModel model;
                // The offset grows with the square of i and the tilt by 3 degrees a piece, which
                // bends the trunk towards +x. The last piece starts at x 0.125, tilts 15 degrees
                // and ends near (0.21, 1.98). The crown's position below is chosen to meet that
                // end, so move both together.
                for (int i = 0; i < 6; ++i)
                  model.Cylinder(0.1f - 0.008f * i, 0.09f - 0.008f * i, 0.34f, 6, {0.025f * i * i * 0.2f, 0.33f * i, 0.0f},
                                 i % 2 == 0 ? "#D4A373" : "#CB997E", {0.0f, 0.0f, -3.0f * i});
                return model.Build("Prop.PalmTrunk");
              }),
              PropModel::Shared("Prop.PalmLeaves", [] {
                PropModel model;
                for (int i = 0; i < 6; ++i) {
                  // The yaw goes into both the leaf's centre and its euler, so the leaf points
                  // away from the trunk in its own direction. Six steps of 60 degrees close the
                  // circle.
                  const engine::Quaternion turn = engine::Euler(0.0f, 60.0f * i, 0.0f);
                  model.Box({0.22f, 0.04f, 0.8f}, engine::Rotate(turn, {0.0f, -0.05f, 0.38f}), i % 2 ? "#6BCB77" : "#2EC4B6",
                            {18.0f, 60.0f * i, 0.0f});
                }
                model.Cylinder(0.12f, 0.08f, 0.12f, 6, {0.0f, -0.06f, 0.0f}, "#8D6E63");
                return model.Build("Prop.PalmLeaves");
              }),
              {0.18f, 2.0f, 0.0f});
}

void Bird(engine::GameObject& root) {
  TapBox(root, {0.6f, 1.3f, 0.6f}, {0.0f, 0.65f, 0.0f});
  Part(root, "Perch", PropModel::Shared("Prop.Bollard", [] {
    return PropModel()
        .Cylinder(0.14f, 0.12f, 0.85f, 8, {0, 0, 0}, "#8D6E63")
        .Cylinder(0.15f, 0.15f, 0.05f, 8, {0.0f, 0.85f, 0.0f}, "#7A5C52")
        .Build("Prop.Bollard");
  }));
  // The bird stands at 0.9, the post's 0.85 plus its 0.05 cap. The flight's first position key
  // repeats this value; if they differed, the bird would jump at take-off.
  engine::GameObject* bird = Part(root, "Bird", PropModel::Shared("Prop.BirdBody", [] {
    return PropModel()
        .Box({0.14f, 0.14f, 0.24f}, {0.0f, 0.09f, 0.0f}, "#F2F2F2")
        .Box({0.11f, 0.11f, 0.11f}, {0.0f, 0.19f, -0.12f}, "#F2F2F2")
        .Box({0.04f, 0.04f, 0.07f}, {0.0f, 0.18f, -0.2f}, "#FF9F45")
        .Box({0.1f, 0.04f, 0.1f}, {0.0f, 0.11f, 0.15f}, "#9A9DAF")
        .Build("Prop.BirdBody");
  }), {0.0f, 0.9f, 0.0f});
  // The box is centred half its width from the origin, so the inner edge is the hinge. One mesh
  // serves both wings, the left one turned half round.
  const engine::MeshHandle wing = PropModel::Shared("Prop.BirdWing", [] {
    return PropModel().Box({0.18f, 0.02f, 0.14f}, {0.09f, 0.0f, 0.0f}, "#C9CCD5").Build("Prop.BirdWing");
  });
  Part(*bird, "WingRight", wing, {0.06f, 0.12f, 0.0f});
  Part(*bird, "WingLeft", wing, {-0.06f, 0.12f, 0.0f}, {0.0f, 180.0f, 0.0f});
  static const auto controller = [] {
    auto c = IdleController();
    auto flap = [](const char* path, float sign) {
      engine::AnimationTrack track{path, AnimatedProperty::LocalEulerAngles, {}};
      // A key sets the whole rotation, so the left wing's 180 degree yaw has to be repeated in
      // each one, or the wing would swing over to the right side.
      const float yaw = sign > 0.0f ? 0.0f : 180.0f;
      // Seventeen keys 0.1 apart end at 1.6 seconds, together with the flight path. Changing one
      // length means changing the other.
      for (int i = 0; i <= 16; ++i) track.keys.push_back({0.1f * i, {0, yaw, i % 2 == 0 ? -35.0f : 45.0f}});
      return track;
    };
    // The bird keeps its full size until 1.2 seconds and shrinks to nothing by 1.6, so it vanishes
    // while far off. No way back to Idle is added, as the flight is not meant to repeat.
    OnTrigger(*c, "Flown Off", "Has Fallen Trigger",
              Clip({Track("Bird", AnimatedProperty::LocalPosition,
                          {{0.0f, {0.0f, 0.9f, 0.0f}}, {0.3f, {0.3f, 1.4f, 0.2f}}, {0.9f, {1.6f, 3.0f, 1.2f}},
                           {1.6f, {4.0f, 5.5f, 3.0f}}}),
                    Track("Bird", AnimatedProperty::LocalScale,
                          {{0.0f, {1, 1, 1}}, {1.2f, {1, 1, 1}}, {1.6f, {0, 0, 0}}}),
                    flap("Bird/WingRight", 1.0f), flap("Bird/WingLeft", -1.0f)}),
              false);
    return c;
  }();
  Animate(root, controller);
  Sound(root, "prop_flutter.wav");
  root.AddComponent<::BuildingSign>();
}

}  // namespace PropBuilders
