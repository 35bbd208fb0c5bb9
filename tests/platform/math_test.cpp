// Engine conventions of rotations, and the deterministic scalar routines.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"

namespace engine {
namespace {

// Checks rotations, scalar helpers and colour parsing against values worked out by hand, and the
// trigonometry against the standard library. Vectors are compared per component through
// ExpectNear, with a wider tolerance where angles have gone through a quaternion and back. Exact
// comparison is kept for results that must not be off by even one bit, such as whole powers of
// two.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerFollowsTheLeftHandedZxyConvention) {
  struct Case {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // a yaw of +90 turns +z into +x
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},   // and (x, y, z) into (z, y, -x)
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch +90 turns forward down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll +90 turns right up
      // z first, then x, then y: (90, 90, 0) takes +z down then leaves it (yaw about up)
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Rotate(Euler(c.euler), c.in), c.out);
  }
}

TEST(MathTest, EulerAnglesRoundTrip) {
  // The pitches stay short of straight up and down (89, and 271, which is -89). At 90 yaw and roll
  // turn about the same axis, and beyond it other numbers describe the same rotation, so the
  // angles would not come back as given.
  const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30}, {0, 270, 0},  {350, 45, 5},
                           {30, 200, 300}, {89, 10, 0}, {271, 33, 12}};
  for (const Vector3& e : cases) {
    const Vector3 back = EulerAngles(Euler(e));
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z << " -> " << back.x << "," << back.y << ","
                                      << back.z);
    // Same rotation, and here the same numbers (each in [0, 360)).
    EXPECT_NEAR(Angle(Euler(back), Euler(e)), 0.0f, 1e-3f);
    ExpectNear(back, e, 2e-3f);
  }
  // Negative and large inputs come back in [0, 360).
  ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
  // 450 is one full turn plus 90.
  ExpectNear(EulerAngles(Euler(0, 450, 0)), {0, 90, 0}, 1e-3f);
}

TEST(MathTest, LookRotationSlerpAndAngleAgree) {
  ExpectNear(Rotate(LookRotation({1, 0, 0}), vec3::forward), {1, 0, 0});
  // Looking along the up axis leaves the roll open, so only the forward direction is checked.
  ExpectNear(Rotate(LookRotation({0, -1, 0}), vec3::forward), {0, -1, 0});  // straight down
  const Quaternion a = Euler(0, 0, 0), b = Euler(0, 90, 0);
  EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(a, Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_NEAR(Angle(a, Slerp(a, b, 2.0f)), 90.0f, 1e-3f);           // clamped
  // Half as far again past b: 1.5 * 90 = 135.
  EXPECT_NEAR(Angle(a, SlerpUnclamped(a, b, 1.5f)), 135.0f, 1e-2f);  // not clamped
  EXPECT_NEAR(Angle(RotateTowards(a, b, 30.0f), a), 30.0f, 1e-3f);
}

TEST(MathTest, DeterministicTrigonometryMatchesTheLibraryClosely) {
  for (double x = -20.0; x <= 20.0; x += 0.37) {
    EXPECT_NEAR(Mathf::SinD(x), std::sin(x), 1e-14) << x;
    EXPECT_NEAR(Mathf::CosD(x), std::cos(x), 1e-14) << x;
    EXPECT_NEAR(Mathf::AtanD(x), std::atan(x), 1e-14) << x;
    // The tolerance scales with the result, because exp runs from about 2e-9 to 5e8 over this
    // range and no fixed one would fit both ends.
    EXPECT_NEAR(Mathf::ExpD(x), std::exp(x), 1e-13 * std::exp(x)) << x;
    if (x > 0) {
      EXPECT_NEAR(Mathf::LogD(x), std::log(x), 1e-14) << x;
    }
    // The pair (x, 1.5 - x) passes through three quadrants: x = -20 gives (-20, 21.5), x = 1 gives
    // (1, 0.5) and x = 20 gives (20, -18.5).
    EXPECT_NEAR(Mathf::Atan2D(x, 1.5 - x), std::atan2(x, 1.5 - x), 1e-14) << x;
  }
  EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
  EXPECT_EQ(Mathf::Pow(2.0f, -2.0f), 0.25f);
  EXPECT_NEAR(Mathf::Pow(2.0f, 0.5f), std::sqrt(2.0f), 1e-7f);
  // A negative base with a fractional exponent has no real result, and neither has the arcsine of
  // a value above 1.
  EXPECT_TRUE(std::isnan(Mathf::Pow(-2.0f, 0.5f)));
  EXPECT_TRUE(std::isnan(Mathf::Asin(1.5f)));
  EXPECT_FLOAT_EQ(Mathf::Asin(1.0f), Mathf::PI / 2);
}

TEST(MathTest, ScalarHelpers) {
  EXPECT_EQ(Mathf::Round(2.5f), 2.0f);  // halves to even
  EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
  // Runs up to 2 and back down: 3 is one past the top, so 2 - 1 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  // The short way round: 10 - 350 = -340, plus a full turn is 20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  // Only 0.1 is left, less than the step of 0.25, so it lands on the target without overshooting.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
  // Equal bounds would divide by zero; the answer is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  // (5 - 2) / (4 - 2) = 1.5, clamped to 1.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // Directions are equal when the squared difference is below 1e-10.
  EXPECT_TRUE(DirectionsEqual(Vector3(1, 0, 0), Vector3(1, 0, 9e-6f)));
  // The square of 2e-5 is 4e-10, above the limit, while 9e-6 before it gives 8.1e-11.
  EXPECT_FALSE(DirectionsEqual(Vector3(1, 0, 0), Vector3(1, 0, 2e-5f)));
  // A vector this short has no usable direction and becomes zero instead of being scaled up.
  ExpectNear(Normalized(Vector3(1e-6f, 0, 0)), {0, 0, 0});
}

TEST(MathTest, ColorsParseFromHex) {
  Color c;
  ASSERT_TRUE(Color::TryParseHex("#FF6B6B", c));
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 107.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_EQ(c.ToHex(), "#FF6B6BFF");
  // The leading # is optional, the digits may be lower case, and a fourth pair is alpha: e6 is
  // 230, and 230 / 255 is about 0.902.
  ASSERT_TRUE(Color::TryParseHex("22223be6", c));
  EXPECT_NEAR(c.a, 0.9f, 0.01f);
  EXPECT_FALSE(Color::TryParseHex("#12345", c));
  EXPECT_FALSE(Color::TryParseHex("#GG0000", c));
}

}  // namespace
}  // namespace engine
