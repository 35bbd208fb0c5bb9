// The easing catalogue against known points: ends, midpoints, and the overshoot of the
// back and elastic kinds.
#include <gtest/gtest.h>

#include "framework/tween/ease.h"

namespace Korvane {
namespace {

using T = Ease::Type;

// A table of progress values and expected results is run through Ease::Interpolate and through the
// function objects that Ease::GetFunction hands out, and both routes must agree. The first test
// also keeps a tally by type number, so the table has to hold at least one point for each type.
// The second test covers a number outside the catalogue and the identity of the returned
// functions. Expected values may lie outside 0 to 1, as BackOut does with 1.375 at 0.5.
struct Point {
  T type;
  float p;
  float expected;
};

// Values worked out by hand from the formulas (sin(pi/4) = 0.70710678).
const Point kPoints[] = {
    {T::Linear, 0.0f, 0.0f},        {T::Linear, 0.3f, 0.3f},          {T::Linear, 1.0f, 1.0f},
    {T::QuadIn, 0.5f, 0.25f},       {T::QuadOut, 0.5f, 0.75f},        {T::QuadOut, 1.0f, 1.0f},
    {T::QuadOutIn, 0.25f, 0.125f},  {T::QuadOutIn, 0.5f, 0.5f},       {T::QuadOutIn, 0.75f, 0.875f},
    {T::QuadOutIn, 1.0f, 1.0f},     {T::CubicIn, 0.5f, 0.125f},       {T::CubicOut, 0.5f, 0.875f},
    {T::CubicOut, 0.0f, 0.0f},      {T::CubicInOut, 0.25f, 0.0625f},  {T::CubicInOut, 0.5f, 0.5f},
    {T::CubicInOut, 1.0f, 1.0f},    {T::QuartIn, 0.5f, 0.0625f},      {T::QuartOut, 0.5f, 0.9375f},
    {T::QuartOut, 0.0f, 0.0f},      {T::QuartInOut, 0.25f, 0.03125f}, {T::QuartInOut, 0.5f, 0.5f},
    {T::QuintIn, 0.5f, 0.03125f},   {T::QuintOut, 0.5f, 0.96875f},    {T::QuintInOut, 0.25f, 0.015625f},
    {T::QuintInOut, 0.5f, 0.5f},    {T::QuintInOut, 1.0f, 1.0f},      {T::SineIn, 0.0f, 0.0f},
    {T::SineIn, 0.5f, 0.29289322f}, {T::SineIn, 1.0f, 1.0f},          {T::SineOut, 0.5f, 0.70710678f},
    {T::SineOut, 1.0f, 1.0f},       {T::SineInOut, 0.25f, 0.14644661f}, {T::SineInOut, 0.5f, 0.5f},
    {T::SineInOut, 1.0f, 1.0f},     {T::CircIn, 0.5f, 0.13397460f},   {T::CircIn, 1.0f, 1.0f},
    {T::CircOut, 0.5f, 0.86602540f}, {T::CircOut, 0.0f, 0.0f},        {T::CircInOut, 0.25f, 0.06698730f},
    {T::CircInOut, 0.5f, 0.5f},     {T::CircInOut, 1.0f, 1.0f},       {T::ExpoIn, 0.0f, 0.0f},
    {T::ExpoIn, 0.5f, 0.03125f},    {T::ExpoIn, 1.0f, 1.0f},          {T::ExpoOut, 0.0f, 0.0f},
    {T::ExpoOut, 0.5f, 0.96875f},   {T::ExpoOut, 1.0f, 1.0f},         {T::ExpoInOut, 0.0f, 0.0f},
    {T::ExpoInOut, 0.25f, 0.015625f}, {T::ExpoInOut, 0.5f, 0.5f},     {T::ExpoInOut, 0.75f, 0.984375f},
    {T::ExpoInOut, 1.0f, 1.0f},     {T::ElasticIn, 0.0f, 0.0f},       {T::ElasticIn, 0.5f, -0.02209709f},
    {T::ElasticIn, 1.0f, 1.0f},     {T::ElasticOut, 0.0f, 0.0f},      {T::ElasticOut, 0.5f, 1.02209709f},
    {T::ElasticOut, 1.0f, 1.0f},    {T::ElastinInOut, 0.25f, -0.01104854f}, {T::ElastinInOut, 0.5f, 0.5f},
    {T::ElastinInOut, 0.75f, 1.01104854f}, {T::ElastinInOut, 1.0f, 1.0f}, {T::BackIn, 0.0f, 0.0f},
    {T::BackIn, 0.5f, -0.375f},     {T::BackIn, 1.0f, 1.0f},          {T::BackOut, 0.0f, 0.0f},
    {T::BackOut, 0.5f, 1.375f},     {T::BackOut, 1.0f, 1.0f},         {T::BackInOut, 0.25f, -0.1875f},
    {T::BackInOut, 0.5f, 0.5f},     {T::BackInOut, 0.75f, 1.1875f},   {T::BackInOut, 1.0f, 1.0f},
    {T::BounceOut, 0.2f, 0.3025f},  {T::BounceOut, 0.5f, 0.71875f},   {T::BounceOut, 0.8f, 0.91224377f},
    {T::BounceOut, 0.95f, 0.973f},  {T::BounceOut, 1.0f, 1.0f},       {T::BounceIn, 0.0f, 0.0f},
    {T::BounceIn, 0.5f, 0.28125f},  {T::BounceIn, 1.0f, 1.0f},        {T::BounceInOut, 0.25f, 0.140625f},
    {T::BounceInOut, 0.5f, 0.5f},   {T::BounceInOut, 0.75f, 0.859375f}, {T::BounceInOut, 1.0f, 1.0f},
};

TEST(EaseTest, KnownPointsOfEveryFunction) {
  // Indexed by the numeric value of the type, so the types must run from 0 to kTypeCount - 1
  // without gaps. The empty braces start all flags at false.
  bool covered[Ease::kTypeCount] = {};
  for (const Point& point : kPoints) {
    covered[static_cast<int>(point.type)] = true;
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(point.type) << " at " << point.p);
    // The tolerance allows for float rounding but not for a curve that misses its ends. ExpoIn
    // gives 2^-5 = 0.03125 at 0.5, yet the same power at 0 would be 2^-10, about 0.00098, where
    // the table wants 0.
    EXPECT_NEAR(Ease::Interpolate(point.p, point.type), point.expected, 2e-6f);
    // Compared without tolerance: a caller that keeps the function must get the same float as one
    // that passes the type.
    EXPECT_EQ(Ease::GetFunction(point.type)(point.p), Ease::Interpolate(point.p, point.type));
  }
  // Fails when a type is added to the catalogue without a point in the table.
  for (int i = 0; i < Ease::kTypeCount; ++i) EXPECT_TRUE(covered[i]) << "no point for type " << i;
}

TEST(EaseTest, UnknownTypesAreLinearAndFunctionsAreShared) {
  const auto unknown = static_cast<Ease::Type>(99);
  // 0.37 tells the curves apart, where 0, 0.5 or 1 would not: QuadIn would give 0.1369, while many
  // curves pass through 0.5 at the midpoint.
  EXPECT_EQ(Ease::Interpolate(0.37f, unknown), 0.37f);
  EXPECT_EQ(Ease::GetFunction(unknown)(0.37f), 0.37f);
  // Taking the address works because GetFunction returns a reference. Two calls must give the same
  // object, not equal copies.
  EXPECT_EQ(&Ease::GetFunction(T::BackOut), &Ease::GetFunction(T::BackOut));
}

}  // namespace
}  // namespace Korvane
