// Vectors, quaternions, colours and scalar helpers under the engine's conventions.
//
// Storage types are GLM's; the functions here add what the game expects of an engine:
// - left-handed world: +x right, +y up, +z away from the camera; a yaw of +90 degrees
//   turns +z into +x, so Euler(0, 90, 0) * (0, 0, 1) == (1, 0, 0);
// - Euler angles in degrees, applied about z, then x, then y;
// - two directions are equal when the squared length of their difference is < 1e-10;
// - trigonometry, exp, log and pow are computed by our own routines in double precision
//   from IEEE basic operations only, so results are bit-identical natively and in
//   WebAssembly (the C library's versions differ between targets in the last bits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;  // note: GLM's constructor order is (w, x, y, z)
using Matrix4x4 = glm::mat4;

// Scalar helpers (float in, float out), named as engines name them.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1.17549435e-38f;  // smallest normal float
  static const float Infinity;

  // Deterministic transcendental functions (see the file comment).
  static float Sin(float radians);
  static float Cos(float radians);
  static float Tan(float radians);
  static float Asin(float x);
  static float Acos(float x);
  static float Atan(float x);
  static float Atan2(float y, float x);
  static float Exp(float x);
  static float Log(float x);  // natural logarithm
  static float Log10(float x);
  static float Pow(float base, float exponent);
  static float Sqrt(float x);

  // Double-precision versions of the same routines, for code that needs the headroom.
  static double SinD(double radians);
  static double CosD(double radians);
  static double AtanD(double x);
  static double Atan2D(double y, double x);
  static double ExpD(double x);
  static double LogD(double x);
  static double PowD(double base, double exponent);

  static float Abs(float x) { return x < 0.0f ? -x : x; }
  static int Abs(int x) { return x < 0 ? -x : x; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }  // 1 for 0, as engines do
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // 0 when a == b (no division by zero).
  static float InverseLerp(float a, float b, float v);
  static float MoveTowards(float current, float target, float maxDelta);
  static float Floor(float x);
  static float Ceil(float x);
  static float Round(float x);  // halves to even, as engines round
  static int FloorToInt(float x) { return static_cast<int>(Floor(x)); }
  static int CeilToInt(float x) { return static_cast<int>(Ceil(x)); }
  static int RoundToInt(float x) { return static_cast<int>(Round(x)); }
  // t wrapped into [0, length).
  static float Repeat(float t, float length);
  // t bounced between 0 and length.
  static float PingPong(float t, float length);
  static float DeltaAngle(float current, float target);
  static float LerpAngle(float a, float b, float t);
  static float SmoothStep(float from, float to, float t);
  // Equal within a few float epsilons relative to the magnitudes, as engines compare.
  static bool Approximately(float a, float b);
};

namespace vec3 {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
}  // namespace vec3

// Vector helpers.
float Dot(const Vector3& a, const Vector3& b);
float Dot(const Vector2& a, const Vector2& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float Magnitude(const Vector2& v);
float SqrMagnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
// The unit vector, or zero for vectors shorter than 1e-5 (as engines normalise).
Vector3 Normalized(const Vector3& v);
Vector2 Normalized(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
float Distance(const Vector2& a, const Vector2& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 Scale(const Vector3& a, const Vector3& b);
// Unsigned angle in degrees between two directions.
float Angle(const Vector3& from, const Vector3& to);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// The engine's vector equality: squared length of the difference below 1e-10.
bool DirectionsEqual(const Vector3& a, const Vector3& b);
bool DirectionsEqual(const Vector2& a, const Vector2& b);

// Quaternion helpers; angles in degrees.
inline const Quaternion kQuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), such that Euler(result) == q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalized(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Vector3 Rotate(const Quaternion& q, const Vector3& v);

// Matrices (column-major, GLM layout).
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);  // with perspective divide
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p);
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);

// RGBA colour with float channels in 0..1 (sRGB as authored).
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false for anything else.
  static bool TryParseHex(std::string_view text, Color& out);
  std::string ToHex() const;  // "#RRGGBBAA"

  Vector4 ToVector4() const { return {r, g, b, a}; }
  static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
  float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
};
Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

// Axis-aligned rectangle; (x, y) is the minimum corner.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Inclusive of the minimum edges, exclusive of the maximum ones.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Axis-aligned box in world space.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& mn, const Vector3& mx);
  void Encapsulate(const Vector3& p);
  void Encapsulate(const Bounds& b);
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& b) const;
};

}  // namespace engine
