// TiltReaction: the tilt a car or an obstacle plays when a car hits it, through the
// step table of the game configuration, shared by both. Also the side factors of a hit
// by the exact yaw of the thing hit.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

class TiltReaction {
 public:
  // The yaw as the engine reads it back, with the float noise of a rotation built from
  // a whole angle removed, so "exactly 90" holds for something placed at 90.
  static float CleanYaw(float yaw);
  // (a, b): a = +1 at yaw 90 or 270, else -1; b = +1 at yaw 0 or 180, else -1.
  static engine::Vector2 Factors(float yaw);
  // Tilts `body` step by step towards Q(yaw of `owner` + yawOffset) * (x, 0, z) * the
  // step's offset + `rest`, then puts it back as it was and clears `*tilting`.
  static engine::Routine Play(engine::Transform* body, const engine::Transform* owner, float xRotation, float zRotation,
                              float yawOffset, engine::Vector3 rest, bool* tilting);
};
