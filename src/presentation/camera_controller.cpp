// CameraController: framing formula, the two framings, the opening zoom and the turn.
#include "presentation/camera_controller.h"

#include "board/board_context.h"
#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/render_settings.h"
#include "presentation/environment_controller.h"
#include "presentation/presentation_context.h"

namespace TE = Korvane::TweenExtensions;
using engine::Mathf;
using engine::Vector3;
using Korvane::Ease;

// The static methods reach the scene through this pointer, which is set in Awake and cleared in
// OnDestroy. Before and after that, the pose and camera accessors give null, zero, identity or the
// default forward, and the setters do nothing.
CameraController* CameraController::instance = nullptr;

engine::Camera* CameraController::MainCamera() { return instance != nullptr ? instance->camera_ : nullptr; }
Vector3 CameraController::Position() { return instance != nullptr ? instance->transform()->position() : Vector3(0.0f); }
void CameraController::SetPosition(const Vector3& p) {
  if (instance != nullptr) instance->transform()->SetPosition(p);
}
engine::Quaternion CameraController::Rotation() {
  return instance != nullptr ? instance->transform()->rotation() : engine::kQuaternionIdentity;
}
Vector3 CameraController::Euler() { return instance != nullptr ? instance->transform()->eulerAngles() : Vector3(0.0f); }
void CameraController::SetEuler(const Vector3& e) {
  if (instance != nullptr) instance->transform()->SetEulerAngles(e);
}
Vector3 CameraController::Forward() { return instance != nullptr ? instance->transform()->forward() : engine::vec3::forward; }

void CameraController::Awake() {
  // Before any other component's first frame: the game controller frames the saved
  // level in its own Start.
  instance = this;
  BoardContext::Current().camera = transform();
  camera_ = GetComponent<engine::Camera>();
  // Without a camera component hfov_ keeps its 0, and the zoom and the board fitting are skipped
  // by their own camera checks.
  if (camera_ == nullptr) return;
  // Read before the opening value overwrites it below. ComputeHfov needs the scene's own angle
  // again at each change of screen size.
  sceneFieldOfView_ = camera_->fieldOfView();
  ComputeHfov();
  camera_->SetFieldOfView(kStartFieldOfView);
}

void CameraController::OnDestroy() {
  // A controller created later may already have taken over the pointer and the board context; the
  // older one must then leave both alone.
  if (instance != this) return;
  instance = nullptr;
  BoardContext::Current().camera = nullptr;
}

void CameraController::ComputeHfov() {
  if (camera_ == nullptr) return;
  // The factor turns degrees into radians, and tan(h/2) = tan(v/2) * aspect. With 50 degrees and
  // an aspect of 0.5 that is 0.466 * 0.5 = 0.233, so about 0.458 radians. The scene's angle is
  // used rather than the camera's current one, so the opening zoom does not disturb the framing.
  hfov_ = 2.0f * Mathf::Atan(Mathf::Tan(sceneFieldOfView_ * 0.017453292f * 0.5f) * camera_->aspect());
}

void CameraController::Start() {
  if (camera_ == nullptr) return;
  // The zoom begins a frame later, and its end shows the start panel. The environment is looked up
  // at that moment, so it may be registered after this call and may also be absent.
  Korvane::Tween::NextFrame([this] {
    StartRoutine(FovAnimation([] {
      if (EnvironmentController* environment = PresentationContext::Current().environment) environment->ShowStartPanel();
    }));
  });
}

void CameraController::OnEnable() {
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { OnScreenSizeChanged(); });
}

void CameraController::OnDisable() {
  engine::Screen::sizeChanged().Remove(sizeToken_);
  sizeToken_ = 0;
}

void CameraController::OnScreenSizeChanged() {
  // A phone turned or a window resized: the framing is worked out for the new shape.
  ComputeHfov();
  // Must follow ComputeHfov, because the width formula reads hfov_.
  FrameAgain();
}

void CameraController::FrameAgain() {
  // Nothing has been framed yet, so there is nothing to repeat; the first Frame will use the
  // current screen and free rectangle.
  if (framedLevel_ == nullptr || framing_ == Framing::None) return;
  // A glide still running would go on writing positions over the one set at once below.
  move_.Kill();
  Frame(*framedLevel_, framing_, false);
}

// Steps back from the centre against the view direction. For a downward view k equals d, so the
// result is centerPoint - forward * d: with forward (0, -0.8, 0.6) and d = 10, h is 8 and k is 10,
// which puts the camera at the centre plus (0, 8, -6). forward.y must not be 0, since k divides by
// it.
Vector3 CameraController::GetCameraPosition(const Vector3& centerPoint, float width, const Vector3& forward) {
  // The distance at which `width` just fills the horizontal view: half the width over the tangent
  // of half the angle.
  const float d = width / (2.0f * Mathf::Tan(Hfov() / 2.0f));
  const float h = Mathf::Abs(forward.y * d);
  const float k = -h / forward.y;
  return Vector3(0.0f, h, 0.0f) + centerPoint - Vector3(forward.x * k, 0.0f, forward.z * k);
}

Vector3 CameraController::FitPosition(const Level& level, float width, const Vector3& forward) {
  const float w = static_cast<float>(level.size.x), depth = static_cast<float>(level.size.y);
  const Vector3 centre(w / 2.0f, 0.0f, depth / 2.0f);
  const Vector3 plain = GetCameraPosition(centre, width, forward);
  // The fit below is worked out only for a view that looks down on the board.
  if (instance == nullptr || instance->camera_ == nullptr || forward.y >= 0.0f) return plain;
  // The camera stands at centre + a * right + b * up - t * forward. A corner with offsets
  // (x, y, z) from the centre along right, up and forward is seen at x - a across and
  // z + t deep, so "inside the free rectangle" is linear in a, b and t: for each pair of
  // corners the rectangle's two edges give the least t at which some a (b) fits both.
  const engine::Quaternion look = engine::LookRotation(forward, engine::vec3::up);
  const Vector3 right = engine::Rotate(look, engine::vec3::right);
  const Vector3 up = engine::Rotate(look, engine::vec3::up);
  // The zoomed angle, not the camera's current one, so a fit made during the opening zoom already
  // holds for its end.
  const float tanV = Mathf::Tan(kZoomedFieldOfView * 0.017453292f * 0.5f);
  const float tanH = tanV * instance->camera_->aspect();
  const engine::Rect& free = instance->freeRect_;
  // The rectangle's edges as tangents of the view: left/right and bottom/top.
  const float left = (2.0f * free.xMin() - 1.0f) * tanH, rightEdge = (2.0f * free.xMax() - 1.0f) * tanH;
  // Viewport 0..1 becomes -1..1 before scaling: an edge at 0 gives -tanV, one at 0.5 gives 0 and
  // one at 0.1 gives -0.8 * tanV.
  const float bottom = (2.0f * free.yMin() - 1.0f) * tanV, top = (2.0f * free.yMax() - 1.0f) * tanV;
  // The widths divide below, so an empty or inverted rectangle has to leave here.
  if (rightEdge - left <= 1e-4f || top - bottom <= 1e-4f) return plain;
  Vector3 corners[4];
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the side and bit 1 the near or far edge. On a 6 by 8 board i = 0 is (-0.25,
    // 0, -0.25) and i = 3 is (6.25, 0, 8.25).
    const Vector3 p((i & 1) != 0 ? w + kFitMargin : -kFitMargin, 0.0f, (i & 2) != 0 ? depth + kFitMargin : -kFitMargin);
    const Vector3 rel = p - centre;
    corners[i] = Vector3(engine::Dot(rel, right), engine::Dot(rel, up), engine::Dot(rel, forward));
  }
  const float d = engine::Distance(plain, centre);
  // Starting from the plain distance means the camera can only back off, never come closer than
  // the width formula puts it.
  float t = d;
  for (const Vector3& i : corners)
    for (const Vector3& j : corners) {
      // Corner i must stay left of the right edge, a >= i.x - rightEdge * (i.z + t), and corner j
      // right of the left edge, a <= j.x - left * (j.z + t). Both can hold only from this t on.
      // With x = 3 and -3, z = 0 and edges at 0.25 and -0.25, that is 6 / 0.5 = 12.
      t = Mathf::Max(t, (i.x - j.x - (rightEdge * i.z - left * j.z)) / (rightEdge - left));
      t = Mathf::Max(t, (i.y - j.y - (top * i.z - bottom * j.z)) / (top - bottom));
    }
  // At that distance each offset has a range; the one nearest the line of sight is taken.
  float aLow = -1e30f, aHigh = 1e30f, bLow = -1e30f, bHigh = 1e30f;
  for (const Vector3& c : corners) {
    // The same inequalities solved for the offsets, now that t is fixed. In the example above t =
    // 12 leaves only a = 0, while t = 16 would allow -1 to 1.
    aLow = Mathf::Max(aLow, c.x - rightEdge * (c.z + t));
    aHigh = Mathf::Min(aHigh, c.x - left * (c.z + t));
    bLow = Mathf::Max(bLow, c.y - top * (c.z + t));
    bHigh = Mathf::Min(bHigh, c.y - bottom * (c.z + t));
  }
  // Zero if the range contains it, otherwise the nearer end: 0.5 to 2 gives 0.5, and -2 to -0.5
  // gives -0.5.
  const float a = aLow > 0.0f ? aLow : aHigh < 0.0f ? aHigh : 0.0f;
  const float b = bLow > 0.0f ? bLow : bHigh < 0.0f ? bHigh : 0.0f;
  // Exact comparison works because t is still the very value of d unless some pair raised it. The
  // plain position is then returned without new rounding.
  if (t == d && a == 0.0f && b == 0.0f) return plain;
  return centre + right * a + up * b - forward * t;
}

void CameraController::SetFreeRect(const engine::Rect& viewport) {
  // An unchanged rectangle is ignored; otherwise a repeated call would cut a running glide short.
  if (instance == nullptr || instance->freeRect_ == viewport) return;
  instance->freeRect_ = viewport;
  instance->FrameAgain();
}

engine::Vector2 CameraController::OverviewViewportPoint(const Level& level, const Vector3& at) {
  if (instance == nullptr || instance->camera_ == nullptr) return {0.5f, 0.5f};
  const Vector3 euler = Euler();
  const engine::Quaternion rotation = engine::Euler(Vector3(euler.x, 0.0f, euler.z));
  const Vector3 forward = engine::Rotate(rotation, engine::vec3::forward);
  const Vector3 up = engine::Rotate(rotation, engine::vec3::up);
  const Vector3 right = engine::Rotate(rotation, engine::vec3::right);
  // Pitch, roll, yaw 0 and this width have to match what Frame uses for Framing::Menu, or the
  // answer describes a view the camera never takes.
  const Vector3 eye = FitPosition(level, static_cast<float>(level.size.x + 5), forward);
  const float tanV = Mathf::Tan(kZoomedFieldOfView * 0.017453292f * 0.5f);
  const float tanH = tanV * instance->camera_->aspect();
  // Behind the camera counts as the centre's far side, never inside the view.
  const float depth = Mathf::Max(engine::Dot(at - eye, forward), 1e-4f);
  // Offset over depth is a tangent, and the full view spans 2 * tanH of it. At depth 10 with tanH
  // 0.25, a point 2.5 to the right gives 0.5 + 0.25 / 0.5 = 1, the right edge.
  return {0.5f + engine::Dot(at - eye, right) / depth / (2.0f * tanH),
          0.5f + engine::Dot(at - eye, up) / depth / (2.0f * tanV)};
}

float CameraController::OverviewPixelsPerUnit(const Level& level, const Vector3& at) {
  if (instance == nullptr || instance->camera_ == nullptr) return 0.0f;
  constexpr float kStep = 0.1f;
  const float a = OverviewViewportPoint(level, at).y, b = OverviewViewportPoint(level, at + Vector3(0.0f, 0.0f, kStep)).y;
  // A difference over a short step along +z: 0.005 of a 2000 pixel high screen is 10 pixels per
  // 0.1 unit, so 100 per unit.
  return Mathf::Abs(b - a) * static_cast<float>(engine::Screen::height()) / kStep;
}

engine::Rect CameraController::FreeRect() {
  return instance != nullptr ? instance->freeRect_ : engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void CameraController::Frame(const Level& level, Framing framing, bool animated) {
  if (instance == nullptr) return;
  instance->framing_ = framing;
  // Only the address is kept, so the level must outlive its framing: a later change of screen size
  // or free rectangle reads it again.
  instance->framedLevel_ = &level;
  const Vector3 euler = Euler();
  const Vector3 size(static_cast<float>(level.size.x), 0.0f, static_cast<float>(level.size.y));
  const bool game = framing == Framing::Game;
  // Play uses the board's diagonal, which does not depend on the turn. A 5 by 12 board gives 13 +
  // 1 = 14 in play and 5 + 5 = 10 in the overview.
  const float width = game ? engine::Magnitude(engine::Vector2(size.x, size.z)) + 1.0f
                           : static_cast<float>(level.size.x + 5);
  const Vector3 target(euler.x, game ? kPlayYaw : 0.0f, euler.z);
  // Taken from the target rotation, not the present one, so the position suits the view after the
  // turn.
  const Vector3 forward = engine::Rotate(engine::Euler(target), engine::vec3::forward);
  const Vector3 position = FitPosition(level, width, forward);
  if (!animated) {
    SetPosition(position);
    SetEuler(target);
    return;
  }
  // The handle is kept for FrameAgain to stop. Glide and turn share duration and easing, so they
  // arrive together.
  instance->move_ = TE::DOMove(instance->transform(), position, 0.5f)->SetEasing(Ease::Type::SineInOut);
  instance->StartRoutine(instance->DoRotate(target, 0.5f, Ease::Type::SineInOut));
}

void CameraController::Init(const Level& level) {
  if (instance == nullptr) return;
  // The overview at once: yaw 0, pitch and roll kept.
  const Vector3 euler = Euler();
  SetEuler(Vector3(euler.x, 0.0f, euler.z));
  Frame(level, Framing::Menu, false);
}

void CameraController::ChangeAngleToGamePosition(const Level& level) { Frame(level, Framing::Game, true); }

void CameraController::ChangeAngleToMenuPosition(const Level& level) { Frame(level, Framing::Menu, true); }

void CameraController::Move(const Level& level) {
  if (instance == nullptr) return;
  const Vector3 size(static_cast<float>(level.size.x), 0.0f, static_cast<float>(level.size.y));
  const float width = engine::Magnitude(engine::Vector2(size.x, size.z)) + 1.0f;
  // The present direction is kept: this glides to the play width over the level's centre without
  // turning.
  const Vector3 forward = Forward();
  instance->move_ = TE::DOMove(instance->transform(), GetCameraPosition(size * 0.5f, width, forward), 0.5f)
                        ->SetEasing(Ease::Type::SineInOut);
}

engine::Routine CameraController::DoRotate(Vector3 finalRotation, float duration, Ease::Type ease) {
  Vector3 initial = Euler();
  // Angles read back as 0 to 360, so a yaw of -15 may come back as 345. Turning from there to 0
  // would swing almost a full circle; from -15 it is a short turn.
  if (initial.y > 180.0f) initial.y -= 360.0f;
  co_await engine::Over(duration, [&](float t) {
    SetEuler(initial + (finalRotation - initial) * Ease::Interpolate(t / duration, ease));
  });
  // Lands on the exact target, whatever time the last step was given.
  SetEuler(finalRotation);
}

engine::Routine CameraController::FovAnimation(std::function<void()> action) {
  // BackOut overshoots, so the angle passes the zoomed value briefly before settling on it.
  co_await engine::Over(1.5f, [this](float t) {
    camera_->SetFieldOfView(kStartFieldOfView +
                            Ease::Interpolate(t / 1.5f, Ease::Type::BackOut) * (kZoomedFieldOfView - kStartFieldOfView));
  });
  camera_->SetFieldOfView(kZoomedFieldOfView);
  if (action) action();
}

engine::Routine CameraController::DoShadowDistance(float finalDistance, float duration, Ease::Type ease) {
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  const float initial = settings.shadowDistance;
  co_await engine::Over(duration, [&](float t) {
    // Writes the current render settings directly, so the change reaches everything drawn with
    // them, not just this camera's component.
    settings.shadowDistance = initial + Ease::Interpolate(t / duration, ease) * (finalDistance - initial);
  });
  settings.shadowDistance = finalDistance;
}
