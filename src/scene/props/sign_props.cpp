// Templates of the signs: the arrow sign, the building sign, the route sign and the
// traffic light.
#include "board/arrow_sign.h"
#include "board/building_sign.h"
#include "board/route_sign.h"
#include "board/traffic_light.h"
#include "scene/props/prop_model.h"
#include "scene/props/prop_parts.h"
#include "scene/props/prop_templates.h"

using engine::AnimatedProperty;
using engine::Vector3;
using namespace PropParts;

namespace {

constexpr const char* kSteel = "#C9CCD5";
constexpr const char* kDark = "#3A3D55";

// The height in hundredths is part of the name, so 1.9 gives "Prop.Post.190" and each height its
// own mesh. The cast drops finer differences, so two heights less than a hundredth apart can share
// the first one's mesh.
engine::MeshHandle Post(float height) {
  const std::string name = "Prop.Post." + std::to_string(static_cast<int>(height * 100.0f));
  return PropModel::Shared(name, [height, name] {
    return PropModel()
        .Box({0.22f, 0.06f, 0.22f}, {0.0f, 0.03f, 0.0f}, kDark)
        .Cylinder(0.045f, 0.045f, height, 6, {0.0f, 0.0f, 0.0f}, kSteel)
        .Build(name);
  });
}

// An arrow board pointing along +x from the post's axis.
engine::MeshHandle Arrow(const char* color) {
  // The colour is part of the name because it is baked into the mesh; without it every arrow would
  // come out in the first colour asked for. The tip is a 0.17 square turned 45 degrees, reaching x
  // 0.45, while the tail ends at -0.23. The pale stripe is slightly thicker than the board, so it
  // shows on both faces.
  const std::string name = std::string("Prop.Arrow.") + color;
  return PropModel::Shared(name, [color, name] {
    return PropModel()
        .Box({0.58f, 0.15f, 0.04f}, {0.06f, 0.0f, 0.0f}, color)
        .Box({0.17f, 0.17f, 0.04f}, {0.33f, 0.0f, 0.0f}, color, {0.0f, 0.0f, 45.0f})
        .Box({0.36f, 0.03f, 0.045f}, {0.02f, 0.0f, 0.0f}, "#F2F2F2")
        .Build(name);
  });
}

// The later swings are fractions of the first: 12 degrees gives 12, then -8.4, then 3.6.
engine::AnimationTrack Wiggle(const char* path, float degrees) {
  return Track(path, AnimatedProperty::LocalEulerAngles,
               {{0.0f, {0, 0, 0}}, {0.12f, {0, 0, degrees}}, {0.3f, {0, 0, -0.7f * degrees}}, {0.45f, {0, 0, 0.3f * degrees}},
                {0.6f, {0, 0, 0}}});
}

engine::AnimationTrack Yaw(const char* path, float from, float to, float seconds) {
  // Goes a tenth of the turn too far and settles back. From 0 to 90 in 0.45 seconds it reaches 99
  // at 0.315 and ends on 90.
  const float overshoot = to + (to - from) * 0.1f;
  return Track(path, AnimatedProperty::LocalEulerAngles,
               {{0.0f, {0, from, 0}}, {seconds * 0.7f, {0, overshoot, 0}}, {seconds, {0, to, 0}}});
}

// Seven-segment digits ("6", "9") of thin boxes on the face at `z`; `mirrored` for the
// back face, which reads correctly once the board has turned half round.
void Digit(PropModel& model, int digit, float centerX, float z, bool mirrored) {
  // `at` is the segment's centre measured from the digit's centre; `horizontal` picks a lying or a
  // standing bar.
  struct Segment {
    Vector3 at;
    bool horizontal;
  };
  // The order must match the string of lit segments: top, upper right, lower right, bottom, lower
  // left, upper left, middle.
  const Segment segments[7] = {{{0, 0.15f, 0}, true},       {{0.08f, 0.075f, 0}, false}, {{0.08f, -0.075f, 0}, false},
                               {{0, -0.15f, 0}, true},      {{-0.08f, -0.075f, 0}, false},
                               {{-0.08f, 0.075f, 0}, false}, {{0, 0, 0}, true}};
  // The 6 leaves out the upper right bar and the 9 the lower left one. Any digit other than 6 is
  // drawn as a 9.
  const char* lit = digit == 6 ? "1011111" : "1111011";  // segments a..g
  for (int s = 0; s < 7; ++s) {
    if (lit[s] != '1') continue;
    const Vector3 size = segments[s].horizontal ? Vector3(0.16f, 0.035f, 0.02f) : Vector3(0.035f, 0.15f, 0.02f);
    // Only the bars within the digit are flipped. centerX is used as given, so the caller has to
    // swap the digits' places on the back face itself.
    const float x = mirrored ? -segments[s].at.x : segments[s].at.x;
    model.Box(size, {centerX + x, segments[s].at.y, z}, "#22223B");
  }
}

}  // namespace

namespace PropBuilders {

void ArrowSign(engine::GameObject& root) {
  TapBox(root, {1.0f, 2.0f, 0.4f}, {0.1f, 1.0f, 0.0f});
  Part(root, "Post", Post(1.9f));
  // The three boards differ only in colour, height and yaw; half a turn makes this one point along
  // -x.
  Part(root, "BottomArrow", Arrow("#4D96FF"), {0.0f, 1.0f, 0.0f}, {0.0f, 180.0f, 0.0f});
  Part(root, "MiddleArrow", Arrow("#6BCB77"), {0.0f, 1.3f, 0.0f}, {0.0f, 20.0f, 0.0f});
  Part(root, "TopArrow", Arrow("#FF6B6B"), {0.0f, 1.62f, 0.0f});
  static const auto controller = [] {
    auto c = IdleController();
    const char* steps[4] = {"Top Arrow First Trigger", "Top Arrow Second Trigger", "Top Arrow Third Trigger",
                            "Top Arrow Fourth Trigger"};
    // Step i turns from 90 * i to 90 * (i + 1), and the fourth ends at 360, the heading the first
    // starts from. The states do not go back to Idle, so the arrow keeps its heading between taps.
    // The triggers have to come in order, since a step played early would start with a jump to its
    // own first angle.
    for (int i = 0; i < 4; ++i)
      OnTrigger(*c, steps[i], steps[i], Clip({Yaw("TopArrow", 90.0f * i, 90.0f * (i + 1), 0.45f)}), false);
    OnTrigger(*c, "Middle Wiggle", "Middle Arrow Trigger", Clip({Wiggle("MiddleArrow", 12.0f)}), true);
    OnTrigger(*c, "Bottom Wiggle", "Bottom Arrow Trigger", Clip({Wiggle("BottomArrow", 10.0f)}), true);
    return c;
  }();
  Animate(root, controller);
  Sound(root, "prop_knock.wav", 0.7f);
  root.AddComponent<::ArrowSign>();
}

void BuildingSign(engine::GameObject& root) {
  TapBox(root, {1.4f, 1.2f, 0.4f}, {0.0f, 0.6f, 0.0f});
  const engine::MeshHandle legs = PropModel::Shared("Prop.SignLegs", [] {
    return PropModel()
        .Box({0.06f, 0.55f, 0.06f}, {-0.45f, 0.275f, 0.05f}, kDark)
        .Box({0.06f, 0.55f, 0.06f}, {0.45f, 0.275f, 0.05f}, kDark)
        .Build("Prop.SignLegs");
  });
  Part(root, "Legs", legs);
  // The pivot lies on the panel's lower edge, so the board tips over about that edge. The legs
  // hang on the root instead and stay standing.
  engine::GameObject* board = Pivot(root, "Board", {0.0f, 0.5f, 0.0f});
  // A mesh of its own, so that recolouring the panel leaves the trim and the dark line as they
  // are.
  engine::GameObject* panel = Part(*board, "Panel", PropModel::Shared("Prop.SignPanel", [] {
    return PropModel().Box({1.2f, 0.5f, 0.06f}, {0.0f, 0.25f, 0.0f}, "#FFFFFF").Build("Prop.SignPanel");
  }));
  Recolourable(*panel, PropTemplates::kAccentsGroup, "#FF9F45");
  Part(*board, "Trim", PropModel::Shared("Prop.SignTrim", [] {
    return PropModel()
        .Box({1.26f, 0.05f, 0.07f}, {0.0f, 0.5f, 0.0f}, "#F2F2F2")
        .Box({1.26f, 0.05f, 0.07f}, {0.0f, 0.0f, 0.0f}, "#F2F2F2")
        .Box({0.8f, 0.08f, 0.02f}, {0.0f, 0.25f, -0.035f}, "#22223B")
        .Build("Prop.SignTrim");
  }));
  static const auto controller = [] {
    auto c = IdleController();
    // The board falls past flat to 100 degrees, bounces up to 84 and comes to rest at 90. No
    // return to Idle is added, so it stays down.
    OnTrigger(*c, "Fallen", "Has Fallen Trigger",
              Clip({Track("Board", AnimatedProperty::LocalEulerAngles,
                          {{0.0f, {0, 0, 0}}, {0.35f, {100, 0, 0}}, {0.5f, {84, 0, 0}}, {0.62f, {90, 0, 0}}})}),
              false);
    return c;
  }();
  Animate(root, controller);
  Sound(root, "prop_knock.wav");
  root.AddComponent<::BuildingSign>();
}

void RouteSign(engine::GameObject& root) {
  TapBox(root, {0.8f, 1.7f, 0.4f}, {0.0f, 0.85f, 0.0f});
  Part(root, "Post", Post(1.3f));
  // Placed on the post's axis at its top, so the shield turns round the post. The mesh is centred
  // on this pivot and reaches 0.31 up and down.
  engine::GameObject* board = Pivot(root, "Board", {0.0f, 1.3f, 0.0f});
  Part(*board, "Shield", PropModel::Shared("Prop.RouteShield", [] {
    PropModel model;
    model.Box({0.62f, 0.62f, 0.05f}, {0.0f, 0.0f, 0.0f}, "#F2F2F2")
        .Box({0.68f, 0.06f, 0.055f}, {0.0f, 0.31f, 0.0f}, "#22223B")
        .Box({0.68f, 0.06f, 0.055f}, {0.0f, -0.31f, 0.0f}, "#22223B");
    // The shield's faces lie at z -0.025 and 0.025. Digits 0.02 thick centred at 0.035 rest on a
    // face and stand out from it.
    Digit(model, 6, -0.1f, -0.035f, false);  // front "66"
    Digit(model, 6, 0.1f, -0.035f, false);
    // On the back face +x is at the reader's left once the board has turned, so the 6 goes to 0.1
    // and the 9 to -0.1 to read "69".
    Digit(model, 6, 0.1f, 0.035f, true);  // back "69", mirrored
    Digit(model, 9, -0.1f, 0.035f, true);
    return model.Build("Prop.RouteShield");
  }));
  static const auto controller = [] {
    auto c = IdleController();
    OnTrigger(*c, "Shows 69", "69 Trigger", Clip({Yaw("Board", 0.0f, 180.0f, 0.5f)}), false);
    // Carries on from 180 to 360 instead of turning back, so the board keeps spinning the same
    // way. Since 360 is the same heading as 0, "Shows 69" can follow without a jump.
    OnTrigger(*c, "Shows 66", "66 Trigger", Clip({Yaw("Board", 180.0f, 360.0f, 0.5f)}), false);
    return c;
  }();
  Animate(root, controller);
  Sound(root, "prop_knock.wav", 0.8f);
  root.AddComponent<::RouteSign>();
}

void TrafficLight(engine::GameObject& root) {
  TapBox(root, {0.5f, 2.4f, 0.5f}, {0.0f, 1.2f, 0.0f});
  Part(root, "Pole", Post(1.5f));
  // The head's origin is at the pole's top and its mesh grows up from there, so turning the head
  // spins it on the pole. The three hoods are 0.26 apart, each 0.05 above the centre of its lamp.
  engine::GameObject* head = Part(root, "Head", PropModel::Shared("Prop.TrafficHead", [] {
    return PropModel()
        .Box({0.32f, 0.86f, 0.26f}, {0.0f, 0.43f, 0.0f}, "#22223B")
        .Box({0.26f, 0.03f, 0.1f}, {0.0f, 0.74f, -0.16f}, "#22223B")
        .Box({0.26f, 0.03f, 0.1f}, {0.0f, 0.48f, -0.16f}, "#22223B")
        .Box({0.26f, 0.03f, 0.1f}, {0.0f, 0.22f, -0.16f}, "#22223B")
        .Build("Prop.TrafficHead");
  }), {0.0f, 1.5f, 0.0f});
  // Named by colour, so the three gray lamps share one mesh. The -90 degree turn makes the disc
  // grow towards -z, out of the head's front face.
  auto lamp = [](const char* color) {
    const std::string name = std::string("Prop.Lamp.") + color;
    return PropModel::Shared(name, [color, name] {
      return PropModel().Cylinder(0.095f, 0.095f, 0.04f, 10, {0, 0, 0}, color, {-90.0f, 0.0f, 0.0f}).Build(name);
    });
  };
  // Added before the lamps exist because the loop below writes each lamp straight into the
  // component's fields through the pointer tables.
  auto* light = root.AddComponent<::TrafficLight>();
  engine::GameObject** colored[3] = {&light->topColoredLight, &light->middleColoredLight, &light->bottomColoredLight};
  engine::GameObject** gray[3] = {&light->topGrayLight, &light->middleGrayLight, &light->bottomGrayLight};
  const char* colors[3] = {"#FF6B6B", "#FFD93D", "#6BCB77"};
  const char* names[3][2] = {{"TopColored", "TopGray"}, {"MiddleColored", "MiddleGray"}, {"BottomColored", "BottomGray"}};
  // Each pair sits at one spot, at heights 0.69, 0.43 and 0.17 on the head. The gray one is
  // switched off at once, so the light starts with its three colours showing and the two discs
  // never overlap at the start.
  for (int i = 0; i < 3; ++i) {
    const Vector3 at{0.0f, 0.69f - 0.26f * i, -0.13f};
    *colored[i] = Part(*head, names[i][0], lamp(colors[i]), at);
    *gray[i] = Part(*head, names[i][1], lamp("#5C5F73"), at);
    (*gray[i])->SetActive(false);
  }
  // Both clips turn Head, and the lamps are its children, so they move along. The tap spin
  // overshoots to 396 degrees and ends at 360, which looks the same as the resting pose, so the
  // return to Idle is not seen.
  static const auto controller = [] {
    auto c = IdleController();
    OnTrigger(*c, "Slight Rotation", "Slight Rotation Trigger",
              Clip({Track("Head", AnimatedProperty::LocalEulerAngles,
                          {{0.0f, {0, 0, 0}}, {0.3f, {0, 7, 0}}, {0.7f, {0, -5, 0}}, {1.0f, {0, 2, 0}}, {1.2f, {0, 0, 0}}})}),
              true);
    OnTrigger(*c, "Tap Rotation", "Tap Rotation Trigger", Clip({Yaw("Head", 0.0f, 360.0f, 0.8f)}), true);
    return c;
  }();
  Animate(root, controller);
  Sound(root, "roulette_tick.wav", 0.8f);
}

}  // namespace PropBuilders
