// CameraController: the one component on the game camera. It frames the current board
// (an overview before play and after a level, a tighter view turned by -15 degrees in
// play), plays the opening zoom, and gives other parts the main camera and its pose.
// Pitch and roll come from the scene; only position, yaw and field of view change.
//
// Framing fits the board's width as the game always has, and then keeps every cell inside
// the free rectangle the HUD and the banner leave (SetFreeRect): the camera backs off or
// slides sideways only as far as that needs, so where the board fits, the framing is the
// plain width formula. A change of screen size or of the free rectangle frames again.
#pragma once

#include <functional>

#include "framework/tween/ease.h"
#include "framework/tween/tween_case.h"
#include "level/level.h"
#include "platform/event.h"
#include "platform/game_object.h"

namespace engine {
class Camera;
}

class CameraController final : public engine::Behaviour {
 public:
  static constexpr float kStartFieldOfView = 45.0f;
  static constexpr float kZoomedFieldOfView = 50.0f;
  static constexpr float kPlayYaw = -15.0f;
  static constexpr float kFitMargin = 0.25f;  // cells kept in view beyond the board edges

  static CameraController* instance;
  // The horizontal field of view of the framing formula, radians (0 without a camera).
  static float Hfov() { return instance != nullptr ? instance->hfov_ : 0.0f; }

  static engine::Camera* MainCamera();
  static engine::Vector3 Position();
  static void SetPosition(const engine::Vector3& position);
  static engine::Quaternion Rotation();
  static engine::Vector3 Euler();
  static void SetEuler(const engine::Vector3& euler);
  static engine::Vector3 Forward();

  static void Init(const Level& level);
  static void ChangeAngleToGamePosition(const Level& level);
  static void ChangeAngleToMenuPosition(const Level& level);
  static void Move(const Level& level);
  static engine::Vector3 GetCameraPosition(const engine::Vector3& centerPoint, float width,
                                           const engine::Vector3& forward);
  // Where the camera looking along `forward` stands so that the board of `level` lies in
  // the free rectangle: on the line of sight through the board's centre at the distance
  // `width` gives, unless the board needs the camera further back or moved aside.
  static engine::Vector3 FitPosition(const Level& level, float width, const engine::Vector3& forward);
  // The part of the screen the board may use, in viewport units (0..1 from the bottom
  // left); the whole screen until the HUD says otherwise.
  static void SetFreeRect(const engine::Rect& viewport);
  static engine::Rect FreeRect();
  // Screen pixels per world unit of a line along the board's depth (+z) at `at` once the
  // overview framing of `level` has settled: how tall a text lying on the board there
  // shows (0 without a camera).
  static float OverviewPixelsPerUnit(const Level& level, const engine::Vector3& at);
  // Where `at` shows once the overview framing of `level` has settled, in viewport units
  // as FreeRect has them ((0.5, 0.5) without a camera).
  static engine::Vector2 OverviewViewportPoint(const Level& level, const engine::Vector3& at);

  engine::Routine FovAnimation(std::function<void()> action);
  engine::Routine DoRotate(engine::Vector3 finalRotation, float duration, Korvane::Ease::Type ease);
  engine::Routine DoShadowDistance(float finalDistance, float duration, Korvane::Ease::Type ease);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Framing { None, Menu, Game };
  static void Frame(const Level& level, Framing framing, bool animated);
  void ComputeHfov();
  void OnScreenSizeChanged();
  void FrameAgain();

  engine::Camera* camera_ = nullptr;
  float hfov_ = 0.0f;  // of the scene's vertical field of view and the screen's aspect
  float sceneFieldOfView_ = kZoomedFieldOfView;  // the vertical field of view set in the scene
  engine::Rect freeRect_{0.0f, 0.0f, 1.0f, 1.0f};
  Framing framing_ = Framing::None;
  const Level* framedLevel_ = nullptr;
  Korvane::TweenHandle move_;
  engine::EventToken sizeToken_ = 0;
};
