// The render-scale cap and the dynamic resolution's steps: arithmetic, no GL needed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/render_scale.h"

namespace engine::gl {
namespace {

TEST(RenderScale, TheCapHoldsThePixelRatioAndThePixelBudget) {
  struct Case {
    int width, height;
    float pixelRatio;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f, 1.0f},     // a 1080p portrait screen at 1x: exactly the budget
      {1170, 2532, 3.0f, 2.0f / 3.0f},  // a 3x phone: drawn as at 2x (780 x 1688)
      {750, 1334, 2.0f, 1.0f},      // a 2x phone: every pixel
      {3840, 2160, 1.0f, 0.5f},     // a 4k monitor: the budget
      {3840, 2160, 2.0f, 0.5f},     // both: the smaller
      {0, 0, 3.0f, 1.0f},           // nothing to show yet
  };
  for (const Case& c : cases) {
    const float scale = CappedScale(c.width, c.height, c.pixelRatio);
    EXPECT_NEAR(scale, c.scale, 1e-3f) << c.width << "x" << c.height << " at " << c.pixelRatio;
    EXPECT_LE(static_cast<double>(c.width) * c.height * scale * scale, 1920.0 * 1080.0 * 1.0001);
  }
  EXPECT_FLOAT_EQ(CappedScale(3840, 2160, 1.0f, {.pixelBudget = 0}), 1.0f) << "no budget";
}

// Frames at `seconds` each for `count` frames; the scale after them.
float Frames(DynamicResolution& d, float seconds, int count, float budget = 1.0f / 60.0f) {
  for (int i = 0; i < count; ++i) d.Frame(seconds, budget);
  return d.scale();
}

TEST(RenderScale, SlowFramesStepDownToTheFloorAndFastOnesBackUp) {
  DynamicResolution d;
  EXPECT_FLOAT_EQ(Frames(d, 1.0f / 60.0f, 600), 1.0f) << "frames on budget keep every pixel";
  EXPECT_FLOAT_EQ(Frames(d, 0.018f, 600), 1.0f) << "within 15 % over: no step";
  EXPECT_FLOAT_EQ(Frames(d, 0.02f, 30), 0.85f) << "a little slow for half a second: one step";
  EXPECT_FLOAT_EQ(Frames(d, 0.02f, 30 * 40), 0.5f) << "never below the floor";
  // Within budget again: one step up per two seconds (and a window of slack: the last
  // slow frames may share the first window).
  EXPECT_NEAR(Frames(d, 1.0f / 60.0f, 150), 0.5f / 0.85f, 1e-4f);
  EXPECT_FLOAT_EQ(Frames(d, 1.0f / 60.0f, 120 * 10), 1.0f) << "back to every pixel, and no further";

  DynamicResolution slow;
  EXPECT_FLOAT_EQ(Frames(slow, 0.2f, 5), 0.5f) << "five frames a second: straight to the floor, in one second";
  DynamicResolution twice;
  EXPECT_NEAR(Frames(twice, 1.0f / 30.0f, 15), std::sqrt(0.5f), 1e-4f) << "twice the budget: half the pixels";
}

TEST(RenderScale, AStepUpThatDoesNotHoldWaitsLongerBeforeTheNextOne) {
  DynamicResolution d;
  Frames(d, 0.02f, 30);
  ASSERT_FLOAT_EQ(d.scale(), 0.85f);
  // A machine that keeps its budget at 0.85 but not at 1: up after 2 s, down again at
  // once, and then up only after 4 s.
  Frames(d, 1.0f / 60.0f, 120);
  ASSERT_FLOAT_EQ(d.scale(), 1.0f);
  Frames(d, 0.02f, 30);
  ASSERT_FLOAT_EQ(d.scale(), 0.85f);
  EXPECT_FLOAT_EQ(Frames(d, 1.0f / 60.0f, 120), 0.85f) << "two seconds are not enough now";
  EXPECT_FLOAT_EQ(Frames(d, 1.0f / 60.0f, 120), 1.0f);
}

TEST(RenderScale, HitchesAndBadTimesAreNotCounted) {
  DynamicResolution d;
  for (float seconds : {1.5f, 3.0f, 0.0f, -1.0f, std::nanf("")}) Frames(d, seconds, 300);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f) << "a hidden page or a broken clock is not a slow frame";
  for (int i = 0; i < 10; ++i) {  // a load now and then among frames on budget
    Frames(d, 0.9f, 1);
    Frames(d, 1.0f / 60.0f, 29);
  }
  EXPECT_FLOAT_EQ(d.scale(), 1.0f) << "one hitch per window does not move its median";
  EXPECT_FALSE(d.Frame(1.0f / 30.0f, 0.0f)) << "no budget, no judgement";
  Frames(d, 0.02f, 30);
  d.Reset();
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

}  // namespace
}  // namespace engine::gl
