// Frame routine semantics and the fixed-step accumulator.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace engine {
namespace {

using testing::EngineTest;
using RoutineTest = EngineTest;

struct Host : Behaviour {};

Routine Steps(std::vector<int>* frames) {
  for (;;) {
    frames->push_back(Time::frameCount());
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, FirstStepIsOnTheFrameAfterStartThenOncePerFrame) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int> frames;
  Frames(2);  // frame 2 has run
  RoutineHandle h = host->StartRoutine(Steps(&frames));
  EXPECT_TRUE(frames.empty());
  Frames(3);
  EXPECT_EQ(frames, (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(h.IsRunning());
  host->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  Frames(1);
  EXPECT_EQ(frames.size(), 3u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int> frames;
  RoutineHandle h = host->StartRoutine(Steps(&frames));
  Frames(1);
  host->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(frames.size(), 2u);
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  host->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(frames.size(), 2u);
  // Starting on an inactive object does nothing.
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(Steps(&frames)));
}

// Over steps from the next frame on with the frame times added up in a float, the
// last step on the frame that reaches the duration, and the awaiting routine goes on
// in that same frame.
Routine Animated(std::vector<std::pair<int, float>>* steps, int* endFrame) {
  co_await Over(0.05f, [steps](float t) { steps->emplace_back(Time::frameCount(), t); });
  *endFrame = Time::frameCount();
}

TEST_F(RoutineTest, OverStepsUntilTheElapsedTimeReachesTheDurationAndEndsInThatFrame) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::pair<int, float>> steps;
  int endFrame = -1;
  host->StartRoutine(Animated(&steps, &endFrame));
  const int start = Time::frameCount();
  Frames(6);
  float t = 0.0f;
  std::vector<std::pair<int, float>> expected;
  for (int frame = start + 2; t < 0.05f; ++frame) {  // the nested routine's first frame waits
    t += Time::deltaTime();
    expected.emplace_back(frame, t);
  }
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(endFrame, expected.back().first);
}

// Where the steps start and what ends them: From::ThisFrame steps in the frame it is
// awaited; a step returning false ends the loop at once; Elapsed runs until its step
// says so, past the duration if it wants.
Routine Shaped(From from, int stopAfter, bool elapsed, std::vector<std::pair<int, float>>* steps, int* endFrame) {
  co_await NextFrame();  // already running, as an animation that follows another
  auto step = [&](float t) {
    steps->emplace_back(Time::frameCount(), t);
    return static_cast<int>(steps->size()) < stopAfter;
  };
  if (elapsed) co_await Elapsed(step, from);
  else co_await Over(0.05f, step, from);
  *endFrame = Time::frameCount();
}

TEST_F(RoutineTest, ElapsedLoopsStartWhereAskedAndEndWhenTheirStepSays) {
  struct Case {
    const char* name;
    From from;
    int stopAfter;
    bool elapsed;
    int firstFrame;  // after the routine's own first frame
    std::size_t steps;
  };
  const float dt = 1.0f / 60.0f;
  std::size_t toDuration = 0;  // steps until the frame times reach 0.05
  for (float t = 0.0f; t < 0.05f; t += dt) ++toDuration;
  for (const Case& c : {Case{"this frame", From::ThisFrame, 100, false, 0, toDuration},
                        Case{"next frame", From::NextFrame, 100, false, 1, toDuration},
                        Case{"cancelled", From::ThisFrame, 2, false, 0, 2},
                        Case{"until the step ends it", From::NextFrame, 7, true, 1, 7}}) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::pair<int, float>> steps;
    int endFrame = -1;
    host->StartRoutine(Shaped(c.from, c.stopAfter, c.elapsed, &steps, &endFrame));
    const int running = Time::frameCount() + 2;  // the routine's first frame, then NextFrame
    Frames(12);
    ASSERT_EQ(steps.size(), c.steps) << c.name;
    EXPECT_EQ(steps.front().first, running + c.firstFrame) << c.name;
    EXPECT_EQ(steps.front().second, Time::deltaTime()) << c.name;
    EXPECT_EQ(endFrame, steps.back().first) << c.name << ": the awaiting routine goes on in the last step's frame";
  }
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start " + std::to_string(Time::frameCount()));
  co_await NextFrame();
  log->push_back("inner end " + std::to_string(Time::frameCount()));
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start " + std::to_string(Time::frameCount()));
  co_await Inner(log);
  log->push_back("outer resumes " + std::to_string(Time::frameCount()));
  co_await Inner(log);
  log->push_back("outer end " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInPlace) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
  RoutineHandle h = host->StartRoutine(Outer(&log));
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start 1", "inner start 1", "inner end 2", "outer resumes 2",
                                           "inner start 2", "inner end 3", "outer end 3"}));
  EXPECT_FALSE(h.IsRunning());
}

Routine WaitThenMark(float seconds, bool unscaled, int* doneFrame) {
  if (unscaled) co_await SecondsUnscaled(seconds);
  else co_await Seconds(seconds);
  *doneFrame = Time::frameCount();
}

TEST_F(RoutineTest, SecondsCountGameTimeAndUnscaledSecondsIgnoreTimeScale) {
  struct Case {
    float seconds;
    bool unscaled;
    float timeScale;
    int expectedFrame;  // frames of 0.1 s; the wait begins on frame 1
  };
  const Case cases[] = {
      {0.25f, false, 1.0f, 4},   // 0.1 + 0.1 + 0.1 >= 0.25 on frame 4
      {0.3f, false, 1.0f, 4},    // ends on the frame that reaches it exactly
      {0.0f, false, 1.0f, 2},    // at least one frame
      {0.25f, false, 0.0f, -1},  // frozen game time never ends the wait
      {0.25f, true, 0.0f, 4},
      {0.25f, false, 0.5f, 6},
  };
  for (const Case& c : cases) {
    app = nullptr;
    SetUp();
    Time::SetTimeScale(c.timeScale);
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int done = -1;
    host->StartRoutine(WaitThenMark(c.seconds, c.unscaled, &done));
    Frames(12, 0.1f);
    EXPECT_EQ(done, c.expectedFrame) << c.seconds << (c.unscaled ? " unscaled" : " scaled") << " x" << c.timeScale;
  }
}

Routine WaitUntilFlag(const bool* flag, int* doneFrame) {
  co_await Until([flag] { return *flag; });
  *doneFrame = Time::frameCount();
}

TEST_F(RoutineTest, UntilChecksOnEachLaterFrame) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  bool flag = true;  // already true: still resumes no sooner than a later frame
  int done = -1;
  host->StartRoutine(WaitUntilFlag(&flag, &done));
  Frames(1);
  EXPECT_EQ(done, -1);
  Frames(1);
  EXPECT_EQ(done, 2);
}

Routine StopsItself(Host* host, int* after) {
  co_await NextFrame();
  host->StopAllRoutines();
  ++*after;  // the current step still completes
  co_await NextFrame();
  ++*after;
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndDestroyingTheOwnerStopsIt) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  int after = 0;
  host->StartRoutine(StopsItself(host, &after));
  Frames(5);
  EXPECT_EQ(after, 1);
  std::vector<int> frames;
  RoutineHandle h = host->StartRoutine(Steps(&frames));
  Object::Destroy(host->gameObject());
  Frames(1);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(app->routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, FixedStepsFollowTheScaledTimeAccumulator) {
  struct Counter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  struct Case {
    float frameTime;
    float timeScale;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 6, 5},  // 0.1 s of frames holds five steps
      {0.02f, 1.0f, 10, 10},
      {0.05f, 1.0f, 2, 5},         // 0.1 s: two steps, then three (0.04 + 0.06)
      {1.0f, 1.0f, 1, 16},         // capped at 1/3 s per frame
      {0.02f, 0.0f, 10, 0},        // frozen
      {0.02f, 0.5f, 10, 5},
  };
  for (const Case& c : cases) {
    app = nullptr;
    SetUp();
    Time::SetTimeScale(c.timeScale);
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    Frames(c.frames, c.frameTime);
    EXPECT_EQ(counter->steps, c.expectedSteps) << c.frameTime << " x" << c.timeScale << " for " << c.frames;
  }
}

}  // namespace
}  // namespace engine
