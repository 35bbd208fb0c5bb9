// Deterministic scalar routines and the vector, quaternion and colour helpers.
#include "platform/math.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPiOver2 = 1.57079632679489661923;
constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 split so that k * kPiOver2Hi is exact for the k that games produce.
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
// The tail that kPiOver2Hi leaves out; subtracting k times this second restores bits that a single
// rounded pi/2 would lose.
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
// ln 2 split the same way: the high part has enough trailing zero bits that its product with a
// double's binary exponent is exact.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 0.70710678118654752440;

// Taylor polynomials on |r| <= pi/4, evaluated by Horner's rule.
double SinPoly(double r) {
  const double r2 = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * r2 - 1.0 / 1307674368000.0;  // 1/15!
  p = p * r2 + 1.0 / 6227020800.0;     // 1/13!
  p = p * r2 - 1.0 / 39916800.0;       // 1/11!
  p = p * r2 + 1.0 / 362880.0;         // 1/9!
  p = p * r2 - 1.0 / 5040.0;
  p = p * r2 + 1.0 / 120.0;
  p = p * r2 - 1.0 / 6.0;
  // The leading term r is added last, so the small correction's rounding error barely touches the
  // result.
  return r + r * r2 * p;
}

double CosPoly(double r) {
  const double r2 = r * r;
  double p = 1.0 / 6402373705728000.0;  // 1/18!
  p = p * r2 - 1.0 / 20922789888000.0;  // 1/16!
  p = p * r2 + 1.0 / 87178291200.0;     // 1/14!
  p = p * r2 - 1.0 / 479001600.0;       // 1/12!
  p = p * r2 + 1.0 / 3628800.0;         // 1/10!
  p = p * r2 - 1.0 / 40320.0;
  p = p * r2 + 1.0 / 720.0;
  p = p * r2 - 1.0 / 24.0;
  p = p * r2 + 0.5;
  return 1.0 - r2 * p;
}

// Reduces x to r in [-pi/4, pi/4] with x = k * pi/2 + r; returns k mod 4.
int ReduceQuadrant(double x, double& r) {
  // Nearest multiple of pi/2: x = 2 gives floor(1.273 + 0.5) = 1, leaving r = 2 - 1.5708 = 0.4292.
  const double k = std::floor(x * kTwoOverPi + 0.5);
  // The parentheses matter: the large part must cancel before the tiny tail is subtracted, or the
  // tail's bits vanish in rounding.
  r = (x - k * kPiOver2Hi) - k * kPiOver2Lo;
  // fmod is exact and keeps the value small before the integer cast, which a huge k would
  // overflow.
  const long long q = static_cast<long long>(std::fmod(k, 4.0));
  // fmod keeps the sign of k, so k = -1 arrives as -1 and becomes quadrant 3.
  return static_cast<int>((q + 4) % 4);
}

// atan on |x| <= tan(pi/16) by its series x - x^3/3 + x^5/5 - ..., to x^25.
double AtanSmall(double x) {
  const double x2 = x * x;
  double p = 1.0 / 25.0;
  // Horner's rule from the highest power down. Denominators 1, 5, 9, ... leave remainder 1 modulo
  // 4 and take the plus sign; 3, 7, 11, ... take the minus.
  for (int n = 23; n >= 1; n -= 2) p = (n % 4 == 1 ? 1.0 : -1.0) / n + x2 * p;
  return x * p;
}

}  // namespace

const float Mathf::Infinity = std::numeric_limits<float>::infinity();

double Mathf::SinD(double x) {
  // Infinities must leave here too: the reduction would turn them into NaN and then cast that to
  // an integer, which is undefined.
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  double r;
  // Each quarter turn swaps sine and cosine and may flip the sign: x = 2 lies in quadrant 1, so
  // the result is cos(0.4292) = 0.9093.
  switch (ReduceQuadrant(x, r)) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
  }
}

double Mathf::CosD(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  double r;
  // The same table as SinD moved on by one quadrant, since cos(x) = sin(x + pi/2).
  switch (ReduceQuadrant(x, r)) {
    case 0: return CosPoly(r);
    case 1: return -SinPoly(r);
    case 2: return -CosPoly(r);
    default: return SinPoly(r);
  }
}

double Mathf::AtanD(double x) {
  if (std::isnan(x)) return x;
  // atan is odd, so the work is done on |x| and the sign is put back at the end.
  const bool negative = x < 0.0;
  double a = negative ? -x : x;
  double offset = 0.0;
  double sign = 1.0;
  if (a > 1.0) {
    if (std::isinf(a)) return negative ? -kPiOver2 : kPiOver2;
    // For a > 1, atan(a) = pi/2 - atan(1/a), which brings the argument into [0, 1]; offset and
    // sign carry the rest of the identity.
    a = 1.0 / a;
    offset = kPiOver2;
    sign = -1.0;
  }
  // Two angle halvings: atan(a) = 2 atan(a / (1 + sqrt(1 + a^2))).
  a = a / (1.0 + std::sqrt(1.0 + a * a));
  // After the second halving a is at most tan(pi/16), about 0.199, the range AtanSmall is accurate
  // on.
  a = a / (1.0 + std::sqrt(1.0 + a * a));
  // The factor 4 undoes the two halvings: a = 1 shrinks to 0.41421, then 0.19891, whose atan
  // 0.19635 times 4 is pi/4.
  const double result = offset + sign * 4.0 * AtanSmall(a);
  return negative ? -result : result;
}

double Mathf::Atan2D(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  if (x > 0.0) return AtanD(y / x);
  // y / x loses which side of the y axis the point is on, so half a turn is added or taken away:
  // (y, x) = (1, -1) gives -pi/4 + pi = 3pi/4. A negative zero y counts as >= 0 and gives +pi.
  if (x < 0.0) return y >= 0.0 ? AtanD(y / x) + kPi : AtanD(y / x) - kPi;
  if (y > 0.0) return kPiOver2;
  if (y < 0.0) return -kPiOver2;
  // Both arguments zero: the angle is defined as 0.
  return 0.0;
}

double Mathf::ExpD(double x) {
  if (std::isnan(x)) return x;
  // These two cut-offs sit at the ends of double's range and also catch the infinities, so k below
  // is finite and fits an int.
  if (x > 709.78) return std::numeric_limits<double>::infinity();
  if (x < -745.2) return 0.0;
  // The nearest k keeps |r| within ln(2)/2, about 0.35, where 14 terms suffice. For x = 1, k = 1
  // and r = 0.30685; e^r = 1.35914 is then doubled to 2.71828.
  const double k = std::floor(x * kInvLn2 + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  // e^r = 1 + r/1 (1 + r/2 (1 + r/3 (... (1 + r/14)))).
  double p = 1.0;
  for (int n = 14; n >= 1; --n) p = 1.0 + p * r / n;
  return std::ldexp(p, static_cast<int>(k));
}

double Mathf::LogD(double x) {
  if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  int e = 0;
  // x = m * 2^e with m in [0.5, 1).
  double m = std::frexp(x, &e);
  // Moves m to about [0.707, 1.414), centred on 1. Inputs near 1 then have e = 0, so no large
  // terms cancel, and x = 1 gives exactly 0. For x = 8, m = 0.5 and e = 4 become 1 and 3.
  if (m < kSqrtHalf) {
    m *= 2.0;
    --e;
  }
  // ln(m) = 2 * (s + s^3/3 + s^5/5 + ...). With m near 1, |s| stays below about 0.172, so stopping
  // at s^21 is enough.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double p = 1.0 / 21.0;
  for (int n = 19; n >= 1; n -= 2) p = 1.0 / n + s2 * p;
  return 2.0 * s * p + e * kLn2Hi + e * kLn2Lo;
}

double Mathf::PowD(double base, double exponent) {
  // Tested before NaN on purpose: as with the C library's pow, these cases give 1 even when the
  // other argument is NaN.
  if (exponent == 0.0 || base == 1.0) return 1.0;
  if (std::isnan(base) || std::isnan(exponent)) return std::numeric_limits<double>::quiet_NaN();
  const bool integral = std::floor(exponent) == exponent;
  if (integral && std::fabs(exponent) <= 64.0) {
    // Exact repeated squaring for the small integer powers that easing uses.
    long long n = static_cast<long long>(std::fabs(exponent));
    double result = 1.0, b = base;
    while (n > 0) {
      // Bits of n choose which squares to multiply in: n = 5 is binary 101, so result takes b and
      // b^4.
      if (n & 1) result *= b;
      b *= b;
      n >>= 1;
    }
    // Negative powers are the reciprocal of the positive one, so a base of 0 gives an infinity
    // here.
    return exponent < 0.0 ? 1.0 / result : result;
  }
  // Zero bases reach this point only with fractional exponents or ones beyond 64 in magnitude.
  if (base == 0.0) return exponent > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
  if (base < 0.0) {
    if (!integral) return std::numeric_limits<double>::quiet_NaN();
    // fmod tests parity without an integer cast, which a large exponent could overflow.
    const bool odd = std::fmod(std::fabs(exponent), 2.0) == 1.0;
    // The logarithm needs a positive argument, so the power is taken of -base and an odd exponent
    // restores the minus sign.
    const double magnitude = ExpD(exponent * LogD(-base));
    return odd ? -magnitude : magnitude;
  }
  return ExpD(exponent * LogD(base));
}

float Mathf::Sin(float x) { return static_cast<float>(SinD(x)); }
float Mathf::Cos(float x) { return static_cast<float>(CosD(x)); }
// The quotient is formed in double and rounded to float once.
float Mathf::Tan(float x) { return static_cast<float>(SinD(x) / CosD(x)); }
float Mathf::Atan(float x) { return static_cast<float>(AtanD(x)); }
float Mathf::Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }
float Mathf::Asin(float x) {
  if (x > 1.0f || x < -1.0f) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  // asin(d) = atan2(d, sqrt(1 - d^2)). The factored form keeps precision near +1 and -1, where 1 -
  // d * d would cancel. NaN passes the range test and comes back as NaN from Atan2D.
  return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}
float Mathf::Acos(float x) {
  if (x > 1.0f || x < -1.0f) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}
float Mathf::Exp(float x) { return static_cast<float>(ExpD(x)); }
float Mathf::Log(float x) { return static_cast<float>(LogD(x)); }
float Mathf::Log10(float x) { return static_cast<float>(LogD(x) / LogD(10.0)); }
float Mathf::Pow(float b, float e) { return static_cast<float>(PowD(b, e)); }
float Mathf::Sqrt(float x) { return std::sqrt(x); }
float Mathf::Floor(float x) { return std::floor(x); }
float Mathf::Ceil(float x) { return std::ceil(x); }
// nearbyint follows the current rounding mode; the default one sends 2.5 to 2 and 3.5 to 4.
float Mathf::Round(float x) { return std::nearbyint(x); }

// Works for a descending range too: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25.
float Mathf::InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Landing on target exactly prevents overshoot. A negative maxDelta fails this test and moves
  // current away from target.
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Floor rather than truncation makes negative t wrap upwards: -30 over 360 is -30 + 360 = 330.
// Clamp holds rounding error inside the bounds.
float Mathf::Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
  // One full cycle is there and back, hence twice the length: with length 3, t = 4 gives 3 - |4 -
  // 3| = 2.
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  // The wrapped difference is the turn in the positive direction; over 180 the other way is
  // shorter. From 350 to 10 gives 20, from 10 to 350 gives 340 - 360 = -20, and exactly 180 stays
  // positive.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: from 350 to 10 at t = 0.5 it is 360.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // 3t^2 - 2t^3 has zero slope at both ends: t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
  // The relative tolerance shrinks to nothing near zero, so a tiny absolute floor takes over;
  // without it the strict comparison would call 0 and 0 different.
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
// Cross(up, forward) is right under these axes; LookRotation relies on that argument order.
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float SqrMagnitude(const Vector3& v) { return Dot(v, v); }
float SqrMagnitude(const Vector2& v) { return Dot(v, v); }
float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float Magnitude(const Vector2& v) { return std::sqrt(SqrMagnitude(v)); }
Vector3 Normalized(const Vector3& v) {
  const float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0.0f);
}
Vector2 Normalized(const Vector2& v) {
  const float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector2(0.0f);
}
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 diff = target - current;
  const float sq = SqrMagnitude(diff);
  // Squares lose the sign, so a negative step is checked for separately and moves away from
  // target. The sq == 0 test also prevents a division by zero below.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + diff / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

float Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where Acos returns NaN, so it is clamped first.
  return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float sq = SqrMagnitude(v);
  // A zero vector is never longer than the limit, so the division cannot meet a zero length.
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

bool DirectionsEqual(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) < 1e-10f; }
bool DirectionsEqual(const Vector2& a, const Vector2& b) { return SqrMagnitude(a - b) < 1e-10f; }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = Normalized(axis);
  // A quaternion holds the half angle: 90 degrees about up gives w = y = 0.7071.
  const double half = static_cast<double>(degrees) * (kPi / 180.0) * 0.5;
  const float s = static_cast<float>(Mathf::SinD(half));
  return Quaternion(static_cast<float>(Mathf::CosD(half)), n.x * s, n.y * s, n.z * s);
}

Quaternion Euler(float x, float y, float z) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}

Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 EulerAngles(const Quaternion& qf) {
  const double w = qf.w, x = qf.x, y = qf.y, z = qf.z;
  // Elements of the rotation matrix R = Ry * Rx * Rz.
  const double m02 = 2.0 * (x * z + w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);
  const double m12 = 2.0 * (y * z - w * x);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m20 = 2.0 * (x * z - w * y);
  // With R = Ry * Rx * Rz, m12 is -sin(x). It is clamped because rounding beyond 1 would put a
  // negative number under the square root.
  double sx = -m12;
  if (sx > 1.0) sx = 1.0;
  if (sx < -1.0) sx = -1.0;
  const double ax = Mathf::Atan2D(sx, std::sqrt((1.0 - sx) * (1.0 + sx)));
  double ay, az;
  if (std::fabs(sx) < 0.9999995) {
    // m02 and m22 are sin(y) and cos(y), both scaled by cos(x), which Atan2D cancels; the next
    // line does the same for z. Near x = 90 that factor vanishes, hence the threshold above, at
    // about 89.94 degrees.
    ay = Mathf::Atan2D(m02, m22);
    az = Mathf::Atan2D(m10, m11);
  } else {  // gimbal lock: put the whole turn into y
    // With z taken as 0, the first column of R holds cos(y) in m00 and -sin(y) in m20.
    ay = Mathf::Atan2D(-m20, m00);
    az = 0.0;
  }
  auto wrap = [](double radians) {
    double d = radians * (180.0 / kPi);
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle plus 360 can round to 360.0f as a float; it is returned as 0 to keep
    // the range half open.
    return f >= 360.0f ? 0.0f : f;
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalized(forward);
  // Normalized returns zero for a vector too short to give a direction.
  if (SqrMagnitude(f) == 0.0f) return kQuaternionIdentity;
  Vector3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Forward parallel to up: any right vector perpendicular to forward will do.
    r = Cross(std::fabs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
  }
  // The cross product's length is the sine of the angle between up and f, so it must be scaled to
  // 1. u then needs no scaling, as f and r are perpendicular unit vectors.
  r = Normalized(r);
  const Vector3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  const double m00 = r.x, m01 = u.x, m02 = f.x;
  const double m10 = r.y, m11 = u.y, m12 = f.y;
  const double m20 = r.z, m21 = u.z, m22 = f.z;
  const double trace = m00 + m11 + m22;
  double qw, qx, qy, qz;
  if (trace > 0.0) {
    // Here s is four times qw. Each branch divides by a component known to be large, because
    // dividing by one near zero would magnify rounding error. The identity has trace 3, so s = 4
    // and qw = 1.
    const double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    // s is four times qy here: a half turn about y has diagonal (-1, 1, -1), so s = 4 and qy = 1.
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Normalized(Quaternion(static_cast<float>(qw), static_cast<float>(qx), static_cast<float>(qy),
                               static_cast<float>(qz)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 axis = Cross(from, to);
  const float angle = Angle(from, to);
  if (SqrMagnitude(axis) < 1e-12f) {
    // Parallel and opposite directions both have a near-zero cross product; the angle tells them
    // apart.
    if (angle < 90.0f) return kQuaternionIdentity;
    axis = Cross(from, std::fabs(from.x) < 0.9f ? vec3::right : vec3::up);
  }
  return AngleAxis(angle, axis);
}

Quaternion Inverse(const Quaternion& q) {
  // Dividing the conjugate by the squared length also inverts quaternions that are not of unit
  // length.
  const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (n == 0.0f) return kQuaternionIdentity;
  return Quaternion(q.w / n, -q.x / n, -q.y / n, -q.z / n);
}

Quaternion Normalized(const Quaternion& q) {
  const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (n < 1e-12f) return kQuaternionIdentity;
  return Quaternion(q.w / n, q.x / n, q.y / n, q.z / n);
}

float Dot(const Quaternion& a, const Quaternion& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  // Acos is too coarse in float this close to 1; rotations less than about 0.16 degrees apart
  // count as equal.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  double cosTheta = Dot(a, b);
  if (cosTheta < 0.0) {  // take the short way round
    b = Quaternion(-b.w, -b.x, -b.y, -b.z);
    cosTheta = -cosTheta;
  }
  double wa, wb;
  // For nearly equal rotations sinTheta approaches 0 and the division below would lose accuracy;
  // plain linear weights are close enough, and the final Normalized restores unit length.
  if (cosTheta > 0.9995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = Mathf::Atan2D(std::sqrt(1.0 - cosTheta * cosTheta), cosTheta);
    const double sinTheta = Mathf::SinD(theta);
    wa = Mathf::SinD((1.0 - t) * theta) / sinTheta;
    wb = Mathf::SinD(t * theta) / sinTheta;
  }
  const float fa = static_cast<float>(wa), fb = static_cast<float>(wb);
  return Normalized(Quaternion(a.w * fa + b.w * fb, a.x * fa + b.x * fb, a.y * fa + b.y * fb, a.z * fa + b.z * fb));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  if (Dot(a, b) < 0.0f) b = Quaternion(-b.w, -b.x, -b.y, -b.z);
  const float s = 1.0f - t;
  return Normalized(Quaternion(a.w * s + b.w * t, a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero, and ends the motion exactly on `to` once Angle treats the two as
  // equal.
  if (angle == 0.0f) return to;
  // The cap at 1 prevents overshoot; a negative step gives a negative t and turns away from `to`.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) {
  const Vector3 qv(q.x, q.y, q.z);
  const Vector3 uv = Cross(qv, v);
  const Vector3 uuv = Cross(qv, uv);
  // Expands q * v * inverse(q) for a unit q. A yaw of 90 on (0, 0, 1) has uv * w = (0.5, 0, 0) and
  // uuv = (0, 0, -0.5), giving (1, 0, 0).
  return v + ((uv * q.w) + uuv) * 2.0f;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4x4 m = glm::mat4_cast(rotation);
  // Scaling the columns multiplies by the scale on the right, so points are scaled first, then
  // rotated, then moved.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
  const Vector4 r = m * Vector4(p, 1.0f);
  // With w = 0 there is nothing to divide by, and the undivided coordinates are returned.
  return r.w != 0.0f ? Vector3(r) / r.w : Vector3(r);
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }
// w = 0 leaves out the translation column, so directions are rotated and scaled but not moved.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0.0f)); }

bool Color::TryParseHex(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[i * 2 + k];
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      // Two digits make one byte: "7F" is 7 * 16 + 15 = 127, stored as about 0.498.
      value = value * 16 + digit;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  // Written only after every digit has parsed, so a failed call leaves the caller's colour
  // untouched.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::string Color::ToHex() const {
  // Clamping keeps each channel to two hex digits, so '#', eight digits and the terminator fill
  // the buffer exactly. A channel of 0.5 is 127.5, which rounds to 128, or 80.
  auto byte = [](float v) { return static_cast<int>(Mathf::Round(Mathf::Clamp01(v) * 255.0f)); };
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buffer;
}

Color LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  // Corners 2 and 6 on an axis give extent 2 and centre 4; mn must not exceed mx, or the extents
  // turn negative.
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

// A default Bounds is a point at the origin, so growing one also takes in the origin; start from a
// first point to avoid that.
void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
  // Two opposite corners are enough, since the box is aligned with the axes.
  Encapsulate(b.center - b.extents);
  Encapsulate(b.center + b.extents);
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 mn = min(), mx = max();
  // Both faces are inclusive, unlike Rect::Contains, which leaves out the maximum edges.
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  const Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
  // Boxes overlap when their intervals do on all three axes; boxes that merely touch count, unlike
  // in Rect::Overlaps.
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

}  // namespace engine
