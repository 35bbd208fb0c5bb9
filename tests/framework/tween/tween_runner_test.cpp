// The runner's lists: timing, kill and complete rules, next-frame calls, growth,
// compaction, the list-wide operations and re-entrant callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "framework/tween/tween.h"
#include "framework/tween/tween_fixture.h"
#include "framework/tween/value_cases.h"
#include "platform/time.h"

namespace Korvane {
namespace {

using testing::kQuarter;
using testing::TweenTest;

// Three quarter-second frames reach 0.75 and the fourth reaches exactly 1.0, so the call is due on
// the fourth tick and no sooner. A frame length that rounds could move the completion by one tick.
TEST_F(TweenTest, DelayedCallFiresOnceOnTheTickThatReachesItsDuration) {
  int calls = 0;
  TweenHandle handle = Tween::DelayedCall(1.0f, [&] { ++calls; });
  Frames(3, kQuarter);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(handle.IsActive());
  Frames(1, kQuarter);
  EXPECT_EQ(calls, 1);
  // A case that stayed in the list past its duration would fire again here. The unchanged count,
  // the empty handle and the list count of 0 together show that it was removed on completion.
  Frames(4, kQuarter);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle) << "a removed case reads empty";
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0);
}

TEST_F(TweenTest, ADelayedCallWithAnOwnerIsDroppedWhenTheOwnerIsDestroyedFirst) {
  // The two callbacks add 1 and 10, so the total tells which of them ran: 1 is the kept owner
  // alone, 10 the destroyed one alone, 11 both.
  int calls = 0;
  auto* kept = engine::GameObject::Create("kept");
  auto* parent = engine::GameObject::Create("panel");
  auto* child = engine::GameObject::Create("text", parent->transform());
  Tween::DelayedCall(1.0f, kept, [&] { ++calls; });
  Tween::DelayedCall(1.0f, child, [&] { calls += 10; });
  Frames(1, kQuarter);
  engine::Object::Destroy(parent);  // the owner goes with its parent
  // With the earlier frame this makes 1.25 seconds, past both durations. The dropped case must
  // have left the list as well, not merely have skipped its callback.
  Frames(4, kQuarter);
  EXPECT_EQ(calls, 1) << "only the living owner's call runs";
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstTickEvenWithNoTimePassing) {
  int calls = 0;
  Tween::DelayedCall(0.0f, [&] { ++calls; }, true);
  // A frame of length 0 adds no progress, so completion of a zero-length case cannot wait for
  // elapsed time to rise above zero.
  Frames(1, 0.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillIsFinalAndOnlyTheFirstCallCounts) {
  int calls = 0;
  TweenCase* c = Tween::DelayedCall(0.5f, [&] { ++calls; });
  c->Kill();
  // The second Kill must not book another removal. Taking the same case out twice would bring the
  // list's count to -1 instead of 0.
  c->Kill();
  EXPECT_FALSE(c->isActive);
  Frames(4, kQuarter);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0) << "removed exactly once";

  // Killing a case that was never started touches no list, and it cannot start later.
  TweenCase* loose = Tween::New<TweenCaseDefault>();
  loose->Kill();
  // Kill leaves its mark even on a case outside the lists, and StartTween has to respect it.
  // Otherwise a dead case would be inserted here and the count would read 1.
  loose->StartTween();
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0);
}

TEST_F(TweenTest, CompleteUnpausesAndFinishesOnTheNextTick) {
  std::vector<float> values;
  int completions = 0;
  // The duration of 100 seconds keeps natural completion far out of reach of these few frames, so
  // the finish below can only come from Complete.
  TweenCase* c = Tween::DoFloat(0.0f, 10.0f, 100.0f, [&](float v) { values.push_back(v); });
  c->OnComplete([&] { ++completions; });
  c->Pause();
  Frames(2, kQuarter);
  EXPECT_TRUE(values.empty()) << "paused";
  c->Complete();
  EXPECT_FALSE(c->isPaused);
  EXPECT_TRUE(values.empty()) << "not immediately";
  EXPECT_EQ(completions, 0);
  Frames(1, kQuarter);
  ASSERT_EQ(values.size(), 2u) << "last eased value, then the exact final value";
  EXPECT_EQ(values.back(), 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledCasesOnly) {
  // The value -1 lies outside the tweened range 0 to 1, so it reveals even a write of the start
  // value 0.
  float scaled = -1.0f, unscaled = -1.0f;
  Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
  Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }, true);
  engine::Time::SetTimeScale(0.0f);
  Frames(2, kQuarter);
  EXPECT_EQ(scaled, -1.0f) << "no value written";
  EXPECT_EQ(unscaled, 0.5f);
  Frames(2, kQuarter);
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_EQ(scaled, -1.0f) << "and no completion";
  engine::Time::SetTimeScale(1.0f);
  // The scaled case has been in the list for five frames but has counted only this one. Time spent
  // frozen is not made up later, so it stands at 0.25.
  Frames(1, kQuarter);
  EXPECT_EQ(scaled, 0.25f);
}

TEST_F(TweenTest, NextFrameCallsCountTicksOfTheirOwnList) {
  Frames(1);
  std::vector<const char*> order;
  Tween::NextFrame([&] { order.push_back("update+1"); });
  Tween::NextFrame([&] { order.push_back("update+2"); }, 2);
  Tween::NextFrame([&] { order.push_back("fixed+1"); }, 1, false, TweenType::FixedUpdate);
  // The value 7 names no list, so the call is refused with a null result and nothing is queued.
  // The count of 2 below covers the two Update calls only, as the fixed call sits in its own list.
  EXPECT_EQ(Tween::NextFrame([] {}, 1, false, static_cast<TweenType>(7)), nullptr);
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 2);

  // A frame too short for a physics step: only the frame list ticks.
  Frames(1, 0.001f);
  ASSERT_EQ(order.size(), 1u);
  EXPECT_STREQ(order[0], "update+1");
  // This frame is long enough for a physics step. The fixed list therefore ticks for the first
  // time, ahead of the second Update tick, though its call was queued last.
  Frames(1, 0.02f);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_STREQ(order[1], "fixed+1") << "physics steps run before Update";
  EXPECT_STREQ(order[2], "update+2");
}

TEST_F(TweenTest, NextFrameWithOffsetZeroFromInsideATickFiresInThatTick) {
  Frames(1);
  int frameOfCall = -1;
  Tween::NextFrame([&] {
    // The inner call is added while the Update list is being walked. With offset 0 it is due in
    // the current frame already, and the walk must still reach the slot it was put in.
    Tween::NextFrame([&] { frameOfCall = engine::Time::frameCount(); }, 0);
  });
  Frames(1);
  EXPECT_EQ(frameOfCall, engine::Time::frameCount());
}

TEST_F(TweenTest, CaseStartedByACompletionCallbackRunsInTheSameTick) {
  int second = 0;
  // The outer call is due at 0.25 seconds, on the first tick. The case it starts lands further
  // along in the list being walked, and with a duration of 0 it finishes as soon as the walk gets
  // there.
  Tween::DelayedCall(0.25f, [&] { Tween::DelayedCall(0.0f, [&] { ++second; }); });
  Frames(1, kQuarter);
  EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, FullArrayGrowsByFiftyWithAWarning) {
  // Exactly 300 cases fill the default room of the Update list, so no growth and no warning may
  // have happened yet.
  for (int i = 0; i < 300; ++i) Tween::DelayedCall(10.0f, [] {});
  EXPECT_EQ(Tween::UpdateTweens().size(), 300u);
  EXPECT_FALSE(engine::Log::Contains(
      "[Tween]: The amount of the tweens (update) was adjusted. Current size - 350. Change the default amount to "
      "prevent performance leak!"));
  // The 301st case finds no free slot, and the array grows from 300 to 350 before it is stored.
  // The array's size is thus its capacity, empty slots included, while TweensCount gives the cases
  // in use.
  Tween::DelayedCall(10.0f, [] {});
  EXPECT_EQ(Tween::UpdateTweens().size(), 350u);
  EXPECT_TRUE(engine::Log::Contains(
      "[Tween]: The amount of the tweens (update) was adjusted. Current size - 350. Change the default amount to "
      "prevent performance leak!"));
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 301);

  // The late list starts with no room by default.
  Tween::DelayedCall(1.0f, [] {}, false, TweenType::LateUpdate);
  EXPECT_TRUE(engine::Log::Contains(
      "[Tween]: The amount of the tweens (late) was adjusted. Current size - 50. Change the default amount to "
      "prevent performance leak!"));
}

TEST_F(TweenTest, RemovalLeavesHolesThatCompactionClosesInOrder) {
  std::vector<TweenCase*> cases;
  for (int i = 0; i < 5; ++i) cases.push_back(Tween::DelayedCall(10.0f, [] {}));
  cases[1]->Kill();
  cases[3]->Kill();
  Frames(1);
  // This reference shows the live array, so the insertion below is seen through it without
  // fetching the list again.
  const auto& slots = Tween::UpdateTweens();
  EXPECT_EQ(slots[1], nullptr) << "holes stay until the next tick or insertion";
  EXPECT_EQ(slots[4], cases[4]);
  TweenCase* added = Tween::DelayedCall(10.0f, [] {});
  // The insertion first closes the holes: the survivors move from slots 0, 2 and 4 to 0, 1 and 2,
  // and the new case takes slot 3. Each activeId has to follow its case, because it must equal the
  // index of the slot that holds it.
  const TweenCase* expected[] = {cases[0], cases[2], cases[4], added};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(slots[static_cast<std::size_t>(i)], expected[i]) << "slot " << i;
    EXPECT_EQ(slots[static_cast<std::size_t>(i)]->activeId, i);
  }
  EXPECT_EQ(slots[4], nullptr);
}

TEST_F(TweenTest, ListWideOperationsReachCasesAboveAHole) {
  float a = 0.0f, b = 0.0f;
  TweenCase* first = Tween::DelayedCall(10.0f, [] {});
  Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { a = v; });
  Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { b = v; });
  first->Kill();
  Frames(1, kQuarter);  // slot 0 is now a hole below both cases
  ASSERT_EQ(Tween::UpdateTweens()[0], nullptr);
  // Two cases are left, in slots 1 and 2. A loop over as many slots as the count says would stop
  // at slot 1 and miss the case that writes b.
  Tween::PauseAll();
  Frames(1, kQuarter);
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.25f);
  // The paused cases keep their progress, so one more frame takes them from 0.25 to 0.5 and not
  // back to the start.
  Tween::Resume(TweenType::Update);
  Frames(1, kQuarter);
  EXPECT_EQ(a, 0.5f);
  Tween::Remove(TweenType::Update);
  Frames(4, kQuarter);
  EXPECT_EQ(b, 0.5f) << "removed cases write nothing more";
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 0);
}

TEST_F(TweenTest, RemoveAllFromACallbackSparesCasesStartedAfterIt) {
  int survivor = 0, victim = 0;
  Tween::DelayedCall(0.5f, [&] { ++victim; });
  Tween::DelayedCall(0.25f, [&] {
    // The callback fires on the first tick, while the victim is due only on the second. RemoveAll
    // has to act on the cases present at this call; a sweep put off until later would also take
    // the case started on the next line.
    Tween::RemoveAll();
    Tween::DelayedCall(0.25f, [&] { ++survivor; });
  });
  Frames(3, kQuarter);
  EXPECT_EQ(victim, 0);
  EXPECT_EQ(survivor, 1);
}

TEST_F(TweenTest, LateListRunsAfterTheFramesUpdates) {
  struct Writer : engine::Behaviour {
    int value = 0;
    void Update() override { ++value; }
  };
  auto* writer = engine::GameObject::Create("writer")->AddComponent<Writer>();
  // This frame brings the writer's value to 1. In the next one the runner's Update list reads 1,
  // the writer then raises it to 2, and the late list reads 2.
  Frames(1);
  int seenByUpdate = -1, seenByLate = -1;
  Tween::NextFrame([&] { seenByUpdate = writer->value; });
  Tween::NextFrame([&] { seenByLate = writer->value; }, 1, false, TweenType::LateUpdate);
  Frames(1);
  EXPECT_EQ(seenByUpdate, 1) << "the runner is enabled first, so its Update runs first";
  EXPECT_EQ(seenByLate, 2);
}

TEST_F(TweenTest, HandlesOfReusedCasesStayEmpty) {
  TweenHandle old = Tween::DelayedCall(0.0f, [] {});
  Frames(1);
  int calls = 0;
  // The finished case's object may serve again for this new one. The old handle must then read
  // empty and its Kill and Complete do nothing, or they would end a case that belongs to someone
  // else.
  TweenCase* fresh = Tween::DelayedCall(1.0f, [&] { ++calls; });
  EXPECT_FALSE(old);
  old.Kill();
  old.Complete();
  EXPECT_TRUE(fresh->isActive);
  Frames(4, kQuarter);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, RoutinesRunOnTheRunnerAndEmptyOnesAreRefused) {
  int steps = 0;
  // The counter is passed as a parameter because a coroutine copies its parameters into its own
  // frame, whereas a capture would stay in the lambda object. The loop never ends by itself, so
  // only StopCustomRoutine can hold the count at 3.
  auto counter = [](int* n) -> engine::Routine {
    for (;;) {
      ++*n;
      co_await engine::NextFrame();
    }
  };
  engine::RoutineHandle handle = Tween::InvokeRoutine(counter(&steps));
  Frames(3);
  EXPECT_EQ(steps, 3);
  Tween::StopCustomRoutine(handle);
  Frames(2);
  EXPECT_EQ(steps, 3);
  Tween::InvokeRoutine(engine::Routine());
  EXPECT_TRUE(engine::Log::Contains("routine is null"));
}

}  // namespace
}  // namespace Korvane
