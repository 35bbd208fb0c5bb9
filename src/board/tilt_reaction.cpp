// TiltReaction: the eased tilt steps after a hit.
#include "board/tilt_reaction.h"

#include "board/board_context.h"
#include "framework/tween/ease.h"

// Derives side factors from a cleaned yaw and runs a hit's tilt as a routine over the configured
// steps, each starting from the angles the previous one reached.
float TiltReaction::CleanYaw(float yaw) {
  const float whole = engine::Mathf::Round(yaw);
  // 89.9996 is within 0.001 of 90 and becomes 90; 359.9998 becomes 360 and wraps to 0; 45.3 is
  // returned unchanged.
  return engine::Mathf::Abs(yaw - whole) < 1e-3f ? (whole >= 360.0f ? whole - 360.0f : whole) : yaw;
}

engine::Vector2 TiltReaction::Factors(float yaw) {
  const float y = CleanYaw(yaw);
  return {(y == 90.0f || y == 270.0f) ? 1.0f : -1.0f, (y == 180.0f || y == 0.0f) ? 1.0f : -1.0f};
}

engine::Routine TiltReaction::Play(engine::Transform* body, const engine::Transform* owner, float xRotation,
                                   float zRotation, float yawOffset, engine::Vector3 rest, bool* tilting) {
  using engine::Vector3;
  const Vector3 saved = body != nullptr ? body->localEulerAngles() : Vector3(0.0f);
  Vector3 start = saved;
  const auto& steps = BoardContext::Current().Configurations().CollisionData();
  for (std::size_t i = 0; i < steps.size() && body != nullptr; ++i) {
    // The owner's yaw is read again for each step, so a turn during the tilt is followed.
    const engine::Quaternion q = engine::Euler(0.0f, CleanYaw(owner->eulerAngles().y) + yawOffset, 0.0f);
    const Vector3 target = engine::Rotate(q, Vector3(xRotation, 0.0f, zRotation)) * steps[i].offset + rest;
    const Korvane::Ease::Type ease = steps[i].easeFunction;
    const float duration = steps[i].duration;
    Vector3 angles = start;
    co_await engine::Over(duration, [&](float t) {
      angles = start + (target - start) * Korvane::Ease::Interpolate(t / duration, ease);
      body->SetLocalEulerAngles(angles);
    });
    start = angles;
  }
  // The angles from before the first step are restored exactly, whatever the last step reached.
  if (body != nullptr) body->SetLocalEulerAngles(saved);
  *tilting = false;
}
