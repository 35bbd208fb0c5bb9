// The press animation and click rules of the framework buttons.
#include <gtest/gtest.h>

#include "framework/widgets/ux_button.h"
#include "framework/widgets/ux_button_animator.h"
#include "platform/animator.h"
#include "platform/canvas_group.h"
#include "platform/log.h"
#include "widget_fixture.h"

namespace Korvane {
namespace {

using engine::Vector2;
using testing::WidgetTest;

class UXButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    image = MakeImage("Button", {300, 300}, {200, 100});
    button = image->gameObject()->AddComponent<UXButton>();
    button->graphic = image;
    button->onClick.Add([this] { ++clicks; });
    // This image spans 700 to 900 on both axes and the button 200 to 400 by 250 to 350, so they do
    // not overlap. It gives a release a real target other than the button.
    MakeImage("Elsewhere", {800, 800}, {200, 200});
  }
  float Scale() const { return image->transform()->localScale().x; }

  engine::Image* image = nullptr;
  UXButton* button = nullptr;
  int clicks = 0;
};

TEST_F(UXButtonTest, ReleaseOverTheButtonClicksOnceAfterTheReleaseAnimation) {
  Down({300, 300});
  Frames(5, kFrame);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  // The release point differs from the press point but is still on the button, so it counts as a
  // click. The scale returns from 0.9 to 1 over five frames, and the click is raised when that
  // ends, not on the release itself.
  Up({310, 290});
  EXPECT_EQ(clicks, 0);  // the release animation plays first
  Frames(2, kFrame);
  EXPECT_EQ(clicks, 0);
  Frames(3, kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  Frames(10, kFrame);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UXButtonTest, ReleaseOverAnotherObjectPlaysBothAnimationsWithoutClick) {
  Down({300, 300});
  Frames(5, kFrame);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  Up({800, 800});
  // The cancel mark is set on the release, but the button must still return to full scale. Only
  // the click at the end of the animation is dropped.
  EXPECT_TRUE(button->isClickCanceled);
  Frames(6, kFrame);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  // Released over nothing at all: cancelled as well.
  Down({300, 300});
  // The point (1000, 100) is on neither image. The release comes before any frame has run, so a
  // press cut short is covered too.
  Up({1000, 100});
  Frames(10, kFrame);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UXButtonTest, AnimationsRunInUnscaledTime) {
  // At time scale 0 an animation in scaled time would never advance, and since the click waits for
  // the end of the release animation, it would never arrive.
  engine::Time::SetTimeScale(0.0f);
  Down({300, 300});
  Frames(5, kFrame);
  Up({300, 300});
  Frames(5, kFrame);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UXButtonTest, PressingWhileNotInteractableOnlyCompletesTheRunningAnimation) {
  Down({300, 300});
  Up({300, 300});  // the release animation (and its click) is running
  button->interactable = false;
  // No frame runs between this press and the checks below, so the running animation is finished
  // within the press itself. That differs from Complete on a tween case, which takes effect on the
  // next tick.
  Down({300, 300});
  // The running animation was completed: its final scale and its click arrive, and no
  // press animation follows.
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  Frames(5, kFrame);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  // The release that follows a refused press must not start an animation or a click of its own, so
  // the count stays at 1 and no tween is left active.
  Up({300, 300});
  Frames(10, kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->tween.IsActive());
}

TEST_F(UXButtonTest, InteractableStateTintsTheGraphicAndTheGroup) {
  auto* group = image->gameObject()->AddComponent<engine::CanvasGroup>();
  button->canvasGroup = group;
  button->normalColor = {1, 1, 1, 1};
  button->disabledColor = {0.5f, 0.5f, 0.5f, 0.4f};
  // The group has no colour to set, so it takes only the alpha of the chosen colour: 0.4 from the
  // disabled one, and 1 again from the normal one.
  button->SetInteractable(false);
  EXPECT_EQ(image->color(), button->disabledColor);
  EXPECT_FLOAT_EQ(group->alpha(), 0.4f);
  button->SetInteractable(true);
  EXPECT_EQ(image->color(), button->normalColor);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(WidgetTest, AnimatorButtonSetsTriggersAndClicksAfterADelayInGameTime) {
  engine::Image* image = MakeImage("Animated", {300, 300}, {200, 100});
  auto* animator = image->gameObject()->AddComponent<engine::Animator>();
  auto* button = image->gameObject()->AddComponent<UXButtonAnimator>();
  button->graphic = image;
  button->animator = animator;
  EXPECT_EQ(button->animationType, BaseButton::AnimationType::Animator);
  // Both trigger parameters have their defaults before anything sets them, stored as hashes of the
  // names. The animator can therefore be driven without further setup.
  EXPECT_EQ(button->pointerDownTriggerParameter, engine::Animator::StringToHash("PointerDown"));
  EXPECT_EQ(button->pointerUpTriggerParameter, engine::Animator::StringToHash("PointerUp"));
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Down({300, 300});
  EXPECT_EQ(animator->TriggerCount("PointerDown"), 1);
  Up({300, 300});
  EXPECT_EQ(animator->TriggerCount("PointerUp"), 1);
  // The triggers are set at once on press and release, but the click comes later: not yet after
  // six frames, and once by the eighth. The delay takes the place of the release animation that
  // times the click of the scaling button.
  Frames(6, kFrame);
  EXPECT_EQ(clicks, 0);
  Frames(2, kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(image->transform()->localScale().x, 1.0f);  // no scale animation
  button->SetEnableAnimator(false);
  EXPECT_FALSE(button->EnableAnimator());
  EXPECT_TRUE(engine::Log::Contains("Enable property: False"));
}

}  // namespace
}  // namespace Korvane
