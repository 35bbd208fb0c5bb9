// What each kind of case writes: start values read at construction, eased values every
// tick (overshooting where the easing does), exact final values, and the cases that
// are more than a lerp (paths, push scales, 2D look-at, fills, font sizes).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/tween/animation_curve.h"
#include "framework/tween/tween_extensions.h"
#include "framework/tween/tween_fixture.h"

namespace Korvane {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using testing::kQuarter;
using testing::TweenTest;
namespace TE = TweenExtensions;

// A component with every animatable member the UI, sprite and audio cases use.
struct FakeWidget : engine::Behaviour {
  // Four different channels, so a case that mixes them up or writes too many shows in the result.
  Color tint{0.2f, 0.4f, 0.6f, 1.0f};
  float groupAlpha = 1.0f, fill = 0.0f, gain = 1.0f;
  int size = 10;
  Vector2 anchored{0.0f}, delta{100.0f, 50.0f};
  // The tween cases are templates that reach a component through accessors with these names, so
  // renaming one here breaks the tests that use it.
  Color color() const { return tint; }
  void SetColor(const Color& c) { tint = c; }
  // The widget has both a colour and an alpha. DOFade on it is expected to change the tint's
  // alpha, not this one.
  float alpha() const { return groupAlpha; }
  void SetAlpha(float a) { groupAlpha = a; }
  float fillAmount() const { return fill; }
  // Stores what it is given, so the clamping seen in the fill test has to come from the tween
  // case.
  void SetFillAmount(float f) { fill = f; }
  int fontSize() const { return size; }
  void SetFontSize(int s) { size = s; }
  Vector2 anchoredPosition() const { return anchored; }
  void SetAnchoredPosition(const Vector2& p) { anchored = p; }
  Vector2 sizeDelta() const { return delta; }
  void SetSizeDelta(const Vector2& d) { delta = d; }
  float volume() const { return gain; }
  void SetVolume(float v) { gain = v; }
};

// Compares by component with a tolerance, because world positions and Euler angles pass through
// float conversions.
void ExpectVec(const Vector3& a, const Vector3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct TransformCase {
  const char* name;
  std::function<TweenCase*(Transform*)> start;  // a one-second tween from the fixture pose
  std::function<Vector3(const Transform*)> read;
  // The value after half a second, which for these tweens is the plain midpoint of start and end.
  Vector3 half;
  Vector3 end;
};

TEST_F(TweenTest, TransformCasesWriteHalfwayAndEndValues) {
  // The world start is parent plus local, (1,2,2) + (1,2,3) = (2,4,5). DOMove to (4,6,8) is
  // therefore at (3,5,6.5) halfway, while DOLocalMove starts from (1,2,3) and is at (0.5,1,1.5).
  // The single-axis cases must leave the other axes alone.
  const TransformCase cases[] = {
      {"DOMove", [](Transform* t) { return TE::DOMove(t, {4, 6, 8}, 1); }, [](auto* t) { return t->position(); },
       {3, 5, 6.5f}, {4, 6, 8}},
      {"DOMoveY", [](Transform* t) { return TE::DOMoveY(t, 6, 1); }, [](auto* t) { return t->position(); },
       {2, 5, 5}, {2, 6, 5}},
      {"DOLocalMove", [](Transform* t) { return TE::DOLocalMove(t, {0, 0, 0}, 1); },
       [](auto* t) { return t->localPosition(); }, {0.5f, 1, 1.5f}, {0, 0, 0}},
      {"DOLocalMoveZ", [](Transform* t) { return TE::DOLocalMoveZ(t, 5, 1); },
       [](auto* t) { return t->localPosition(); }, {1, 2, 4}, {1, 2, 5}},
      {"DOScale", [](Transform* t) { return TE::DOScale(t, 3.0f, 1); }, [](auto* t) { return t->localScale(); },
       {2, 2, 2}, {3, 3, 3}},
      {"DOScaleX", [](Transform* t) { return TE::DOScaleX(t, 0, 1); }, [](auto* t) { return t->localScale(); },
       {0.5f, 1, 1}, {0, 1, 1}},
      {"DORotate angles", [](Transform* t) { return TE::DORotate(t, Vector3(0, 90, 0), 1); },
       [](auto* t) { return t->eulerAngles(); }, {0, 45, 0}, {0, 90, 0}},
      {"DOLocalRotate rotation", [](Transform* t) { return TE::DOLocalRotate(t, engine::Euler(0, 90, 0), 1); },
       [](auto* t) { return t->localEulerAngles(); }, {0, 45, 0}, {0, 90, 0}},
  };
  for (const TransformCase& c : cases) {
    auto* parent = engine::GameObject::Create("parent");
    // An offset parent makes world and local positions differ, so a case that reads or writes the
    // wrong space fails.
    parent->transform()->SetPosition({1, 2, 2});
    auto* object = engine::GameObject::Create(c.name, parent->transform());
    object->transform()->SetLocalPosition({1, 2, 3});
    // Kept as a handle, so it can still be asked about the tween after the tween has ended.
    TweenHandle tween = c.start(object->transform());
    Frames(2, kQuarter);
    ExpectVec(c.read(object->transform()), c.half, std::string(c.name) + " halfway");
    Frames(2, kQuarter);
    ExpectVec(c.read(object->transform()), c.end, std::string(c.name) + " end");
    EXPECT_FALSE(tween) << c.name << " finished and left its list";
    engine::Object::Destroy(parent);
    Frames(1);
  }
}

TEST_F(TweenTest, OvershootingEasingsOvershootTheValue) {
  auto* object = engine::GameObject::Create("pop");
  // Going from 0 to 1 makes the scale equal to the eased progress, so the 1.375 below is
  // BackOut(0.5) itself.
  object->transform()->SetLocalScale(Vector3(0.0f));
  TE::DOScale(object->transform(), 1.0f, 1.0f)->SetEasing(Ease::Type::BackOut);
  Frames(2, kQuarter);
  EXPECT_NEAR(object->transform()->localScale().x, 1.375f, 1e-5f);
  Frames(2, kQuarter);
  // Exact on purpose: the last tick has to land on the target without rounding left over from the
  // lerp.
  EXPECT_EQ(object->transform()->localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, ComponentCasesWriteTheirMember) {
  auto* widget = engine::GameObject::Create("widget")->AddComponent<FakeWidget>();
  TE::DOColor(widget, Color(1, 1, 1, 0), 1);
  TE::DOFade(static_cast<FakeWidget*>(nullptr), 0.0f, 1);  // null target: dropped on its first tick
  TE::DOAnchoredPosition(widget, {10, -20, 99}, 1);
  // The 2 is a factor on the starting size, not a size: (100, 50) heads for (200, 100) and is at
  // (150, 75) halfway.
  TE::DOSizeScale(widget, 2.0f, 1);
  TE::DOFontSize(widget, 13, 1);
  TE::DOVolume(widget, 0.0f, 1);
  Frames(2, kQuarter);
  EXPECT_NEAR(widget->tint.r, 0.6f, 1e-6f);
  EXPECT_NEAR(widget->tint.a, 0.5f, 1e-6f);
  EXPECT_EQ(widget->anchored, Vector2(5, -10)) << "z is ignored";
  EXPECT_EQ(widget->delta, Vector2(150, 75));
  EXPECT_EQ(widget->size, 11) << "11.5 truncates toward zero";
  EXPECT_EQ(widget->gain, 0.5f);
  Frames(2, kQuarter);
  EXPECT_EQ(widget->tint, Color(1, 1, 1, 0));
  EXPECT_EQ(widget->delta, Vector2(200, 100));
  EXPECT_EQ(widget->size, 13);
  // Covers the finished tweens and the one with a null target, none of which may stay in the list.
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0);
}

TEST_F(TweenTest, FadesReReadColourAndGroupsUseTheirAlpha) {
  // Has an alpha but no colour, which makes DOFade work on the alpha instead.
  struct Group : engine::Behaviour {
    float a = 1.0f;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
  };
  auto* widget = engine::GameObject::Create("widget")->AddComponent<FakeWidget>();
  auto* group = widget->gameObject()->AddComponent<Group>();
  TE::DOFade(widget, 0.0f, 1);
  TE::DOFade(group, 0.0f, 1);
  Frames(1, kQuarter);
  widget->tint.r = 0.9f;  // someone else recolours the graphic mid-fade
  Frames(1, kQuarter);
  // The fade must read the current colour on its ticks and replace the alpha alone. Had it kept
  // the colour from the start, red would be back at 0.2.
  EXPECT_EQ(widget->tint.r, 0.9f);
  EXPECT_EQ(widget->tint.a, 0.5f);
  EXPECT_EQ(group->a, 0.5f);
}

TEST_F(TweenTest, FillIsClampedAfterTheLerp) {
  auto* widget = engine::GameObject::Create("widget")->AddComponent<FakeWidget>();
  // Built directly with Tween::New, which needs the time, the easing and an explicit StartTween.
  // The TE helpers used elsewhere take the time as an argument and need no such call.
  Tween::New<TweenCaseFill<FakeWidget>>(widget, 1.0f)->SetTime(1)->SetEasing(Ease::Type::BackOut)->StartTween();
  Frames(2, kQuarter);
  EXPECT_EQ(widget->fill, 1.0f) << "1.375 clamped";
  // With no duration the tween ends on its first tick, and the final value is clamped as well: a
  // target of 3 gives 1.
  Tween::New<TweenCaseFill<FakeWidget>>(widget, 3.0f)->SetTime(0)->StartTween();
  Frames(1);
  EXPECT_EQ(widget->fill, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetsStopTheirCasesWithoutCallbacks) {
  // The callbacks hold this by reference, so it has to outlive the frames run below.
  int calls = 0;
  auto* object = engine::GameObject::Create("doomed");
  auto* widget = engine::GameObject::Create("widget")->AddComponent<FakeWidget>();
  TE::DOMove(object->transform(), {5, 0, 0}, 1)->OnComplete([&] { ++calls; });
  TE::DOVolume(widget, 0.0f, 1)->OnComplete([&] { ++calls; });
  Frames(1, kQuarter);
  engine::Object::Destroy(object);
  engine::Object::Destroy(widget);  // the component alone; its object lives on
  // Together with the first quarter this makes 1.25 seconds, past the end of both tweens, so one
  // that had survived its target would have completed and been counted.
  Frames(4, kQuarter);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0);
}

TEST_F(TweenTest, PathSharesProgressByLengthAndEasesEachSegment) {
  auto* object = engine::GameObject::Create("car");
  // Segment lengths 1 and 3: the first point is reached at a quarter of the progress.
  auto* path = static_cast<TweenCaseTransfomDoPath*>(
      TE::DoPath(object->transform(), {{1, 0, 0}, {1, 0, 3}}, 1)->SetEasing(Ease::Type::QuadIn));
  // Each entry is the share of the whole length reached at the end of a segment: 1 / 4 and (1 + 3)
  // / 4.
  EXPECT_EQ(path->maxStateValues, (std::vector<float>{0.25f, 1.0f}));
  // Steps of an eighth are exact in binary, so the progress adds up without rounding. 0.125 / 0.25
  // is half of the segment, and QuadIn(0.5) = 0.25.
  Frames(1, 0.125f);  // halfway through segment 0: QuadIn gives a quarter of it
  ExpectVec(object->transform()->position(), {0.25f, 0, 0}, "segment 0");
  // (0.5 - 0.25) / 0.75 is a third of the second segment. Squared it is a ninth, applied to a
  // length of 3.
  Frames(3, 0.125f);  // state 0.5: a third of segment 1, eased to a ninth
  ExpectVec(object->transform()->position(), {1, 0, 3.0f / 9.0f}, "segment 1");
  Frames(4, 0.125f);
  EXPECT_EQ(object->transform()->position(), Vector3(1, 0, 3));

  // A route of no length lands on its point at once instead of dividing by zero.
  auto* still = engine::GameObject::Create("still");
  TE::DoPath(still->transform(), {{0, 0, 0}}, 1);
  Frames(1, kQuarter);
  EXPECT_EQ(still->transform()->position(), Vector3(0));
}

TEST_F(TweenTest, PushScaleRunsTwoPartsWithTheirOwnEasing) {
  auto* object = engine::GameObject::Create("key");
  // The scale goes from 1 to 2 in the first half second and from 2 to 0 in the second, with one
  // easing for each part.
  TE::DOPushScale(object->transform(), 2.0f, 0.0f, 0.5f, 0.5f, Ease::Type::Linear, Ease::Type::QuadIn)
      ->SetEasing(Ease::Type::BounceOut);  // not used by this case
  Frames(1, kQuarter);
  EXPECT_NEAR(object->transform()->localScale().x, 1.5f, 1e-6f);
  Frames(1, kQuarter);
  EXPECT_NEAR(object->transform()->localScale().x, 2.0f, 1e-6f);
  Frames(1, kQuarter);
  // QuadIn(0.5) is 0.25, so 2 - 2 * 0.25 = 1.5. A linear second part would be at 1 here.
  EXPECT_NEAR(object->transform()->localScale().x, 1.5f, 1e-6f) << "2 - 2 * QuadIn(0.5)";
  Frames(1, kQuarter);
  EXPECT_EQ(object->transform()->localScale(), Vector3(0));
}

TEST_F(TweenTest, LookAt2DTurnsAboutZAndClampsItsLerp) {
  auto* arrow = engine::GameObject::Create("arrow");
  TE::DOLookAt2D(arrow->transform(), {0, 5, 0}, LookAtType::Right, 1)->SetEasing(Ease::Type::BackOut);
  Frames(2, kQuarter);
  // The target lies straight up, 90 degrees from the x axis. Unclamped, the turn would be at 1.375
  // * 90 = 123.75 degrees.
  EXPECT_NEAR(arrow->transform()->eulerAngles().z, 90.0f, 1e-3f) << "the 1.375 overshoot is clamped";
  auto* up = engine::GameObject::Create("up");
  auto* look = static_cast<TweenCaseTransfomLookAt2D*>(TE::DOLookAt2D(up->transform(), {-5, 0, 0}, LookAtType::Up, 1));
  // Read before a frame has run, so the angle must be worked out when the case is created. The
  // direction (-5, 0) is at 180 degrees.
  EXPECT_NEAR(look->rotationZ, 90.0f, 1e-4f) << "180 minus 90 for Up";
}

TEST_F(TweenTest, ValueAndActionCasesReportEveryTickAndTheExactEnd) {
  std::vector<float> progress;
  // The callback gets start, end and progress and does its own interpolation.
  TE::DOAction<int>(nullptr, [&](int a, int b, float t) { progress.push_back(static_cast<float>(b - a) * t); }, 0, 8,
                    0.5f);
  Color last;
  Tween::DoColor(Color::Black(), Color::White(), 0.5f, [&](Color c) { last = c; });
  Frames(2, kQuarter);
  // The first tick is halfway, 8 * 0.5 = 4. The second reaches the end, and completion then
  // reports the end once more, so a callback must cope with getting the final value twice.
  EXPECT_EQ(progress, (std::vector<float>{4.0f, 8.0f, 8.0f}));
  EXPECT_EQ(last, Color::White());
}

TEST_F(TweenTest, CustomEasingFollowsTheCurveOverItsLastKeyTime) {
  const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);  // value 2t over [0, 2]
  float value = 0.0f;
  // The curve is passed by address and must stay alive while the tween runs.
  Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })->EnableCustomEasing(&curve);
  Frames(1, kQuarter);
  // Progress is stretched to the curve's last key time before the lookup. The curve's value then
  // serves as the eased progress, so it is not held to 0 to 1.
  EXPECT_NEAR(value, 1.0f, 1e-5f) << "curve(0.25 * 2) = 1";
  // Outside its keys the curve holds its end values. The zero tolerance makes both checks exact.
  EXPECT_NEAR(curve.Evaluate(-1.0f), 0.0f, 0.0f);
  EXPECT_NEAR(curve.Evaluate(3.0f), 4.0f, 0.0f);
}

}  // namespace
}  // namespace Korvane
