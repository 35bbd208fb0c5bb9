// The tappable props: cooldowns and trigger order, the one-time fall, the campfire's
// relight lock, the traffic light's flicker and slight turn, the windmill's wind changes
// and hand-over, and a tap reaching a prop through a ray on the props' layer.
#include <gtest/gtest.h>

#include <cmath>

#include "board/arrow_sign.h"
#include "board/building_sign.h"
#include "board/campfire.h"
#include "board/layers.h"
#include "board/route_sign.h"
#include "board/timber_axe.h"
#include "board/traffic_light.h"
#include "board/windmill.h"
#include "framework/tween/tween_fixture.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace {

class PropsTest : public Korvane::testing::TweenTest {
 public:
  // Frames of this length add up exactly, so cooldown edges compare exactly.
  static constexpr float kStep = 0.125f;

  void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
  // Waits until game time `t` (seconds since start).
  void WaitUntil(float t) { Wait(t - engine::Time::time()); }

  template <class Prop>
  Prop* Make(const char* name = "Prop") {
    auto* object = engine::GameObject::Create(name);
    object->AddComponent<engine::Animator>();
    return object->AddComponent<Prop>();
  }
  static int Fired(const engine::Animator* animator, const char* trigger) { return animator->TriggerCount(trigger); }
};

TEST_F(PropsTest, ArrowSignStepsThroughItsTopArrowWithTheCooldownOfEachState) {
  ArrowSign* sign = Make<ArrowSign>();
  const char* kFirst = "Top Arrow First Trigger";
  struct Tap {
    float at;             // game time of the tap
    const char* fires;    // the trigger it fires, or null when refused
    int stateAfter;
  };
  const Tap taps[] = {
      {1.5f, nullptr, 0},                       // 2 s after creation are needed
      {2.0f, kFirst, 1},
      {3.5f, "Top Arrow Second Trigger", 2},    // state 1 needs 1 s
      {4.5f, "Top Arrow Third Trigger", 3},     // state 2 needs 1 s
      {5.5f, nullptr, 3},                       // state 3 needs 2 s
      {6.5f, "Top Arrow Fourth Trigger", 0},
      {8.0f, nullptr, 0},                       // back at state 0: 2 s again
      {8.5f, kFirst, 1},
  };
  int accepted = 0;
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.at);
    WaitUntil(tap.at);
    const int before = tap.fires != nullptr ? Fired(sign->animator, tap.fires) : 0;
    sign->Tap();
    accepted += tap.fires != nullptr;
    if (tap.fires != nullptr) {
      EXPECT_EQ(Fired(sign->animator, tap.fires), before + 1);
    }
    EXPECT_EQ(sign->arrowState, tap.stateAfter);
    const int total = Fired(sign->animator, kFirst) + Fired(sign->animator, "Top Arrow Second Trigger") +
                      Fired(sign->animator, "Top Arrow Third Trigger") +
                      Fired(sign->animator, "Top Arrow Fourth Trigger");
    EXPECT_EQ(total, accepted) << "a refused tap fires nothing";
  }
}

TEST_F(PropsTest, ArrowSignWigglesALowerArrowAtMostOnceEvery30Seconds) {
  ArrowSign* sign = Make<ArrowSign>();
  auto wiggles = [&] {
    return Fired(sign->animator, "Middle Arrow Trigger") + Fired(sign->animator, "Bottom Arrow Trigger");
  };
  Wait(29.875f);
  EXPECT_EQ(wiggles(), 0);
  EXPECT_EQ(sign->lastTimeBottomArrows, 0.0f);
  Wait(0.125f);
  EXPECT_EQ(sign->lastTimeBottomArrows, 30.0f);
  Wait(30.0f * 99);  // 100 checks in all
  EXPECT_GT(Fired(sign->animator, "Middle Arrow Trigger"), 0);
  EXPECT_GT(Fired(sign->animator, "Bottom Arrow Trigger"), 0);
  EXPECT_GE(wiggles(), 30);  // about half of the checks
  EXPECT_LE(wiggles(), 70);
}

TEST_F(PropsTest, BuildingSignFallsOnceAndTheAxeWobblesAtEveryTap) {
  BuildingSign* sign = Make<BuildingSign>();
  TimberAxe* axe = Make<TimberAxe>();
  for (int i = 0; i < 3; ++i) {
    sign->Tap();
    axe->Tap();
  }
  EXPECT_TRUE(sign->hasFallen);
  EXPECT_EQ(Fired(sign->animator, "Has Fallen Trigger"), 1);
  EXPECT_EQ(Fired(axe->animator, "Tap Trigger"), 3);
}

TEST_F(PropsTest, RouteSignFlipsBetween66And69AtMostOnceEvery2Seconds) {
  RouteSign* sign = Make<RouteSign>();
  Wait(1.875f);
  sign->Tap();  // within 2 s of its creation
  EXPECT_EQ(Fired(sign->animator, "69 Trigger"), 0);
  EXPECT_TRUE(sign->is66);
  Wait(0.125f);
  sign->Tap();
  EXPECT_EQ(Fired(sign->animator, "69 Trigger"), 1);
  EXPECT_FALSE(sign->is66);
  Wait(1.0f);
  sign->Tap();
  EXPECT_EQ(Fired(sign->animator, "66 Trigger"), 0);
  Wait(1.0f);
  sign->Tap();
  EXPECT_EQ(Fired(sign->animator, "66 Trigger"), 1);
  EXPECT_TRUE(sign->is66);
}

TEST_F(PropsTest, CampfireGoesOutStaysOutForASecondAndThenLightsAgain) {
  auto* object = engine::GameObject::Create("Campfire");
  auto* fire = engine::GameObject::Create("Fire", object->transform())->AddComponent<engine::ParticleSystem>();
  auto* campfire = object->AddComponent<Campfire>();
  campfire->fireParticle = fire;
  Wait(0.5f);
  ASSERT_TRUE(fire->isPlaying());

  campfire->Tap();
  EXPECT_FALSE(campfire->isOn);
  EXPECT_FALSE(fire->isEmitting());
  Wait(0.5f);
  campfire->Tap();  // within the lock: stays out
  EXPECT_FALSE(campfire->isOn);
  EXPECT_FALSE(fire->isEmitting());
  Wait(0.5f);
  campfire->Tap();
  EXPECT_TRUE(campfire->isOn);
  EXPECT_TRUE(fire->isPlaying());

  // Put out, then removed before the lock ends: the pending unlock finds nothing.
  campfire->Tap();
  engine::Object::Destroy(object);
  Wait(1.5f);
}

TEST_F(PropsTest, TrafficLightSpinsAtMostEvery2SecondsAndNeverTurnsSlightlyRightAfterATap) {
  TrafficLight* light = Make<TrafficLight>();
  Wait(2.0f);
  light->Tap();
  light->Tap();
  EXPECT_EQ(Fired(light->animator, "Tap Rotation Trigger"), 1);

  WaitUntil(9.0f);
  light->Tap();
  EXPECT_EQ(Fired(light->animator, "Tap Rotation Trigger"), 2);
  // 10 s after the last slight turn, but within 2 s of the tap: no check is made.
  WaitUntil(10.875f);
  EXPECT_EQ(light->lastTimeSlightRotation, 0.0f);
  EXPECT_EQ(Fired(light->animator, "Slight Rotation Trigger"), 0);
  Wait(0.125f);
  EXPECT_EQ(light->lastTimeSlightRotation, 11.0f);
}

TEST_F(PropsTest, TrafficLightLampsFlickerOffForOneSecondEachInTurn) {
  TrafficLight* light = Make<TrafficLight>();
  engine::GameObject* colored[3];
  engine::GameObject* gray[3];
  for (int i = 0; i < 3; ++i) {
    colored[i] = engine::GameObject::Create("Lit", light->transform());
    gray[i] = engine::GameObject::Create("Unlit", light->transform());
    gray[i]->SetActive(false);
  }
  light->topColoredLight = colored[0];
  light->middleColoredLight = colored[1];
  light->bottomColoredLight = colored[2];
  light->topGrayLight = gray[0];
  light->middleGrayLight = gray[1];
  light->bottomGrayLight = gray[2];

  int flickers[3] = {0, 0, 0};
  for (int check = 1; check <= 60; ++check) {
    WaitUntil(5.0f * check);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(colored[i]->activeSelf(), gray[i]->activeSelf()) << "a lamp is lit or unlit, never both";
      if (gray[i]->activeSelf()) ++flickers[i];
    }
    Wait(1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(colored[i]->activeSelf() && !gray[i]->activeSelf()) << "relit after 1 s";
  }
  for (int count : flickers) EXPECT_GT(count, 0);
  EXPECT_LT(flickers[0] + flickers[1] + flickers[2], 60) << "only about half of the checks flicker";

  // Lamps removed while one is off: the relight skips what is gone.
  for (int check = 61; check < 200 && !(gray[0]->activeSelf() || gray[1]->activeSelf() || gray[2]->activeSelf());
       ++check)
    WaitUntil(5.0f * check);
  for (int i = 0; i < 3; ++i) engine::Object::Destroy(colored[i]);
  Wait(2.0f);
}

// Records the windmill's speed every frame, after the frame's routines have run.
class SpeedProbe final : public engine::Behaviour {
 public:
  Windmill* windmill = nullptr;
  bool tapInUpdate = false;  // taps from a component's Update (as a touch handler would)
  std::vector<float> speeds;
  void Update() override {
    if (tapInUpdate) {
      tapInUpdate = false;
      windmill->Tap();
    }
  }
  void LateUpdate() override { speeds.push_back(windmill->currentWindSpeed); }
};

class WindmillTest : public PropsTest {
 public:
  void SetUp() override {
    PropsTest::SetUp();
    auto* object = engine::GameObject::Create("Windmill");
    rotor = engine::GameObject::Create("Rotor", object->transform())->transform();
    windmill = object->AddComponent<Windmill>();
    windmill->rotatorTransform = rotor;
    windmill->minWindSpeed = windmill->maxWindSpeed = 60.0f;
    windmill->tapWingSpeeed = 420.0f;
    probe = object->AddComponent<SpeedProbe>();
    probe->windmill = windmill;
  }

  // Speeds from the frame of `from` on: they move steadily towards `to`, reach it
  // within the 1 s change (and a frame), and stay there.
  void ExpectSteadyChange(std::size_t from, float to) const {
    ASSERT_LT(from + 10, probe->speeds.size());
    for (std::size_t i = from + 1; i < probe->speeds.size(); ++i)
      EXPECT_GE(probe->speeds[i], probe->speeds[i - 1]) << "frame " << i << ": a second change is writing";
    EXPECT_EQ(probe->speeds[from + 9], to);
    EXPECT_EQ(probe->speeds.back(), to);
    EXPECT_FALSE(windmill->isWindSpeedChanging);
    EXPECT_FALSE(windmill->hasToKillChange);
  }

  engine::Transform* rotor = nullptr;
  Windmill* windmill = nullptr;
  SpeedProbe* probe = nullptr;
};

TEST_F(WindmillTest, SpinsUpToTheWindWithinOneSecondAndTurnsTheRotorAtThatSpeed) {
  Wait(0.125f);
  EXPECT_TRUE(windmill->isWindSpeedChanging);
  EXPECT_GE(windmill->windChangeDelay, 10.0f);
  EXPECT_LE(windmill->windChangeDelay, 20.0f);
  Wait(1.0f);
  EXPECT_EQ(windmill->currentWindSpeed, 60.0f);
  EXPECT_FALSE(windmill->isWindSpeedChanging);
  const float before = rotor->localEulerAngles().z;
  Wait(0.5f);
  EXPECT_NEAR(std::remainder(rotor->localEulerAngles().z - before, 360.0f), 30.0f, 0.01f);
}

// A tap half-way through the spin-up to 60: the running change is abandoned where it got
// to and one change alone moves on to the tap speed.
void TapDuringAChange(WindmillTest& test, Windmill* windmill, SpeedProbe* probe, bool fromUpdate) {
  test.Wait(0.5f);
  ASSERT_TRUE(windmill->isWindSpeedChanging);
  const float midway = windmill->currentWindSpeed;
  ASSERT_GT(midway, 0.0f);
  ASSERT_LT(midway, 60.0f);
  const std::size_t tapFrame = probe->speeds.size();
  if (fromUpdate) probe->tapInUpdate = true;
  else windmill->Tap();
  test.Wait(4.0f);  // the tap speed holds for at least 5 s
  EXPECT_EQ(probe->speeds[tapFrame], midway) << "the abandoned change writes nothing more";
  test.ExpectSteadyChange(tapFrame, 420.0f);
}

// The touch handler may tap from input handling, before the frame's tween tick and
// routines, or from its Update, after the tick: both hand over cleanly.
TEST_F(WindmillTest, ATapFromInputDuringAChangeTakesOverFromTheCurrentSpeed) {
  TapDuringAChange(*this, windmill, probe, false);
}

TEST_F(WindmillTest, ATapFromAnUpdateDuringAChangeTakesOverFromTheCurrentSpeed) {
  TapDuringAChange(*this, windmill, probe, true);
}

TEST_F(PropsTest, ATapRayOnThePropsLayerReachesTheProp) {
  auto* object = engine::GameObject::Create("Axe");
  object->SetLayer(Layers::Props);
  object->AddComponent<engine::BoxCollider>();
  object->AddComponent<engine::Animator>();
  auto* axe = object->AddComponent<TimberAxe>();
  auto* car = engine::GameObject::Create("Car");  // in front of it, on the cars' layer
  car->SetLayer(Layers::Cars);
  car->transform()->SetPosition({0.0f, 3.0f, 0.0f});
  car->AddComponent<engine::BoxCollider>();

  const engine::Ray ray({0.0f, 50.0f, 0.0f}, engine::vec3::down);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(ray, hit, EnvironmentProp::kTapRayLength,
                                       engine::LayerMask::Of(Layers::Props)));
  EnvironmentProp* prop = EnvironmentProp::On(hit.collider->gameObject());
  ASSERT_EQ(prop, axe);
  prop->Tap();
  EXPECT_EQ(Fired(axe->animator, "Tap Trigger"), 1);

  EXPECT_EQ(EnvironmentProp::On(car), nullptr);
  EXPECT_EQ(EnvironmentProp::On(nullptr), nullptr);
}

}  // namespace
