// KorvaneToggle's events and sprites; SmartToggle's knob, colours and busy rules.
#include <gtest/gtest.h>

#include "framework/widgets/korvane_toggle.h"
#include "framework/widgets/smart_toggle.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "widget_fixture.h"

namespace Korvane {
namespace {

using engine::Color;
using engine::Vector2;
using testing::WidgetTest;

class KorvaneToggleTest : public WidgetTest {
 protected:
  KorvaneToggle* Make(bool clickOnly, bool value) {
    on = engine::Sprites::Add({.name = "on", .rect = {0, 0, 64, 32}});
    off = engine::Sprites::Add({.name = "off", .rect = {0, 32, 64, 32}});
    engine::Image* image = MakeImage("Toggle", {300, 300}, {200, 100});
    // The scope lasts until the function returns, so the sprites and the starting value are in
    // place before the toggle's creation step uses them. The listener is attached in time as well,
    // which lets a test show that creation raises no event.
    engine::ConstructionScope scope;
    auto* toggle = image->gameObject()->AddComponent<KorvaneToggle>();
    toggle->trueSprite = on;
    toggle->falseSprite = off;
    toggle->clickOnly = clickOnly;
    toggle->value = value;
    toggle->onValueChange.Add([this](bool v) { events.push_back(v); });
    return toggle;
  }
  void Click() {
    Down({300, 300});
    Up({300, 300});
  }
  const engine::Sprite* on = nullptr;
  const engine::Sprite* off = nullptr;
  std::vector<bool> events;
};

TEST_F(KorvaneToggleTest, EveryChangeRaisesTheEventWhenNotClickOnly) {
  KorvaneToggle* toggle = Make(false, true);
  EXPECT_EQ(toggle->image->sprite(), on);  // shown on creation, silently
  EXPECT_TRUE(events.empty());
  // The call from code and the click each add one event, false and then true, so the listener
  // cannot tell the two sources apart in this mode.
  toggle->SetValue(false);
  EXPECT_EQ(toggle->image->sprite(), off);
  Click();
  EXPECT_TRUE(toggle->Value());
  EXPECT_EQ(toggle->image->sprite(), on);
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST_F(KorvaneToggleTest, ClickOnlyRaisesTheEventOnClicksAlone) {
  KorvaneToggle* toggle = Make(true, false);
  // The sprite follows the new value but no event is raised. The click then flips true to false,
  // which is why the only recorded event is false.
  toggle->SetValue(true);
  EXPECT_EQ(toggle->image->sprite(), on);
  EXPECT_TRUE(events.empty());
  Click();
  EXPECT_EQ(events, (std::vector<bool>{false}));
  // The refused click must change neither the value nor the event list: the toggle stays at false
  // with one event.
  toggle->SetInteractable(false);
  Click();
  EXPECT_FALSE(toggle->Value());
  EXPECT_EQ(events.size(), 1u);
}

class SmartToggleTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    engine::Image* track = MakeImage("Switch", {300, 300}, {200, 80});
    knob = engine::RectTransform::Create("Knob", track->transform(), {.sizeDelta = {80, 80}});
    knobImage = knob->gameObject()->AddComponent<engine::Image>();
    const auto label = [&](const char* name) {
      return engine::RectTransform::Create(name, track->transform())->gameObject()->AddComponent<engine::Text>();
    };
    onText = label("On");
    offText = label("Off");
    // As the scope ends with SetUp, the toggle is initialised only after its knob, texts, colours
    // and default state are set. Without it, creation would run on unset fields.
    engine::ConstructionScope scope;
    toggle = track->gameObject()->AddComponent<SmartToggle>();
    toggle->movableElement = knob;
    toggle->enableText = onText;
    toggle->disableText = offText;
    toggle->activeOnTextColor = kGreen;
    toggle->activeOffTextColor = kRed;
    toggle->disabledTextColor = kGrey;
    toggle->defaultState = true;
    toggle->OnStateChanged.Add([this](bool s) { changes.push_back(s); });
  }
  float KnobX() const { return knob->anchoredPosition().x; }
  std::size_t LogCount(const char* line) const { return engine::Log::CountOf(line); }

  static constexpr Color kGreen{0, 1, 0, 1};
  static constexpr Color kRed{1, 0, 0, 1};
  static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
  engine::RectTransform* knob = nullptr;
  engine::Image* knobImage = nullptr;
  engine::Text* onText = nullptr;
  engine::Text* offText = nullptr;
  SmartToggle* toggle = nullptr;
  std::vector<bool> changes;
};

TEST_F(SmartToggleTest, CreationPlacesAndColoursTheKnob) {
  EXPECT_TRUE(toggle->isInited);
  EXPECT_FLOAT_EQ(toggle->offsetValue, 60);  // (200 - 80) / 2
  EXPECT_FLOAT_EQ(KnobX(), 60);
  EXPECT_EQ(onText->color(), kGreen);
  EXPECT_EQ(offText->color(), kGrey);
  // The knob takes the colour of the active side: green with the on text now, red with the off
  // text after a change to false.
  EXPECT_EQ(knobImage->color(), kGreen);
  toggle->Init(false);  // once only
  EXPECT_TRUE(toggle->State());
  EXPECT_TRUE(changes.empty());
}

TEST_F(SmartToggleTest, SetStateSlidesAndRecoloursWhenTheSlideEnds) {
  // The state changes and the event is raised within this call, before any frame has run. Only the
  // knob's position and the colours depend on the slide.
  toggle->SetState(false);
  EXPECT_TRUE(engine::Log::Contains("Toggle. Current state: True  new state: False"));
  EXPECT_EQ(changes, (std::vector<bool>{false}));
  EXPECT_TRUE(toggle->isBusy);
  EXPECT_EQ(knobImage->color(), kGreen);  // colours wait for the end of the slide
  Frames(11, kFrame);
  EXPECT_FALSE(toggle->isBusy);
  EXPECT_FLOAT_EQ(KnobX(), -60);
  EXPECT_EQ(onText->color(), kGrey);
  EXPECT_EQ(offText->color(), kRed);
  EXPECT_EQ(knobImage->color(), kRed);
}

TEST_F(SmartToggleTest, SameStateIsIgnoredWhileBusyAndReplayedWhenIdle) {
  toggle->SetState(false);
  Frames(2, kFrame);
  // After two frames the slide is still running towards this very state, so the repeated call
  // neither restarts it nor raises a second event.
  toggle->SetState(false);
  EXPECT_EQ(changes, (std::vector<bool>{false}));
  EXPECT_EQ(LogCount("Toggle. Current state: False  new state: False"), 1u);  // logged all the same
  Frames(11, kFrame);
  toggle->SetState(false);  // idle: slides to the same place and raises again
  // Being busy again shows that a new slide has started, though the knob is already at -60 and
  // ends there too. Listeners must therefore expect the same state twice in a row.
  EXPECT_TRUE(toggle->isBusy);
  EXPECT_EQ(changes, (std::vector<bool>{false, false}));
  Frames(11, kFrame);
  EXPECT_FLOAT_EQ(KnobX(), -60);
  // The other state proceeds while busy.
  toggle->SetState(true);
  Frames(3, kFrame);
  // This call arrives during the slide towards 60 and has to replace it. If both slides kept
  // running, the older one could still move the knob or finish after the newer one.
  toggle->SetState(false);
  Frames(11, kFrame);
  EXPECT_EQ(changes, (std::vector<bool>{false, false, true, false}));
  EXPECT_FLOAT_EQ(KnobX(), -60);
  EXPECT_FALSE(toggle->isBusy);
}

TEST_F(SmartToggleTest, ImmediateChangesActOnlyOnADifferentState) {
  // The toggle starts in the true state, so this call has nothing to change and raises no event.
  toggle->SetStateImmediately(true);
  EXPECT_TRUE(changes.empty());
  toggle->SetState(false);
  Frames(2, kFrame);
  // The slide towards -60 must be killed, not just overtaken, or it would pull the knob away from
  // 60 in the following frames. The eleven frames below would expose that.
  toggle->SetStateImmediately(true);  // kills the slide
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_FLOAT_EQ(KnobX(), 60);
  EXPECT_EQ(knobImage->color(), kGreen);
  Frames(11, kFrame);
  EXPECT_FLOAT_EQ(KnobX(), 60);
  // Nothing is sliding any more, so the same state is not refused as busy.
  EXPECT_FALSE(toggle->isBusy);
  // A killed slide does not reach its normal end, so the busy flag has to be cleared along with
  // it. A flag left set would make this call count as a repeat during a slide, and the third event
  // would be missing.
  toggle->SetState(true);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SmartToggleTest, PointerReleaseToggles) {
  // The press alone changes nothing; the toggle flips on the release, from its default true to
  // false.
  Down({300, 300});
  EXPECT_TRUE(changes.empty());
  Up({300, 300});
  EXPECT_EQ(changes, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace Korvane
