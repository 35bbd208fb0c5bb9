// Cones, blocks and barriers.
#include "scene/art/obstacle_art.h"

#include "scene/art/mesh_kit.h"
#include "scene/art/palette.h"

namespace art {

namespace {

using engine::MeshBuilder::Box;
using engine::MeshBuilder::Cylinder;
using engine::MeshBuilder::RoundedBox;

}  // namespace

engine::Mesh ConeMesh(int environmentSkin) {
  Mesh cone;
  // Seaside: a red-and-white buoy of a cone; snow: a blue one with a snow cap.
  const Color body = environmentSkin == kSeasideSkin ? kBarrierRed : environmentSkin == kSnowSkin ? kSky : kConeOrange;
  Put(cone, RoundedBox({0.62f, 0.07f, 0.62f}, 0.03f), {0.0f, 0.035f, 0.0f}, Shade(body, 0.82f));
  Put(cone, Cylinder(0.25f, 0.05f, 0.68f, 12), {0.0f, 0.07f, 0.0f}, body);
  // Reflective bands: short white cylinders hugging the cone's slope.
  Put(cone, Cylinder(0.205f, 0.17f, 0.11f, 12), {0.0f, 0.25f, 0.0f}, kWhite);
  Put(cone, Cylinder(0.13f, 0.10f, 0.08f, 12), {0.0f, 0.48f, 0.0f}, kWhite);
  if (environmentSkin == kSnowSkin) Put(cone, Cylinder(0.075f, 0.0f, 0.1f, 10), {0.0f, 0.7f, 0.0f}, kSnow);
  cone.name = "Cone";
  return cone;
}

engine::Mesh BlockMesh(int width, int length, int environmentSkin) {
  Mesh block;
  const float w = static_cast<float>(width) - 0.16f, l = static_cast<float>(length) - 0.16f;
  const Color stone = environmentSkin == kSeasideSkin ? Shade(kSand, 0.92f) : environmentSkin == kSnowSkin ? Color(0.86f, 0.9f, 0.95f) : kConcrete;
  // A jersey barrier: a wide foot, a narrower wall, a rounded top.
  Put(block, RoundedBox({w, 0.16f, l}, 0.04f), {0.0f, 0.08f, 0.0f}, Shade(stone, 0.92f));
  Put(block, engine::MeshBuilder::TaperedBox({w * 0.9f, l * 0.98f}, {w * 0.55f, l * 0.96f}, 0.3f), {0.0f, 0.16f, 0.0f}, stone);
  Put(block, RoundedBox({w * 0.58f, 0.12f, l * 0.96f}, 0.05f), {0.0f, 0.5f, 0.0f}, Shade(stone, 1.04f));
  // Hazard stripes on both long sides (or a snow cap, or a rope on the seaside).
  if (environmentSkin == kSnowSkin) {
    Put(block, RoundedBox({w * 0.66f, 0.08f, l * 0.98f}, 0.035f), {0.0f, 0.58f, 0.0f}, kSnow);
  } else if (environmentSkin == kSeasideSkin) {
    PutPair(block, Box({0.03f, 0.05f, l * 0.9f}), {w * 0.3f, 0.4f, 0.0f}, kWood);
  } else {
    const int stripes = static_cast<int>(l / 0.25f);
    for (int i = 0; i < stripes; ++i) {
      const float z = -l * 0.5f + (static_cast<float>(i) + 0.5f) * l / static_cast<float>(stripes);
      PutPair(block, Box({0.02f, 0.1f, l / static_cast<float>(stripes) * 0.98f}), {w * 0.355f, 0.36f, z},
              i % 2 == 0 ? kHazardYellow : kTrim, {0.0f, 0.0f, -14.0f});
    }
  }
  block.name = "Block";
  return block;
}

engine::Mesh BarrierPostMesh(int length, int environmentSkin) {
  Mesh post;
  const float l = static_cast<float>(length);
  const Color body = environmentSkin == kSeasideSkin ? kTeal : environmentSkin == kSnowSkin ? kSky : kHazardYellow;
  // The motor box at the -z end with a red lamp, a slim rest at the +z end.
  const float back = -l * 0.5f + 0.22f;
  Put(post, RoundedBox({0.44f, 0.08f, 0.44f}, 0.03f), {0.0f, 0.04f, back}, kConcrete);
  Put(post, RoundedBox({0.34f, 0.78f, 0.34f}, 0.06f), {0.0f, 0.47f, back}, body);
  Put(post, Box({0.36f, 0.06f, 0.36f}), {0.0f, 0.62f, back}, kTrim);
  Put(post, engine::MeshBuilder::Sphere(0.07f, 4, 8), {0.0f, 0.92f, back}, kTaillight);
  const float rest = l * 0.5f - 0.15f;
  Put(post, Box({0.3f, 0.06f, 0.3f}), {0.0f, 0.03f, rest}, kConcrete);
  Put(post, RoundedBox({0.1f, 0.5f, 0.1f}, 0.02f), {0.0f, 0.29f, rest}, kWhite);
  Put(post, Box({0.18f, 0.06f, 0.14f}), {0.0f, 0.55f, rest}, body);
  post.name = "BarrierPost";
  return post;
}

engine::Mesh BarrierArmMesh(int length) {
  Mesh arm;
  const float l = static_cast<float>(length) - 0.3f;
  const int stripes = 6;
  for (int i = 0; i < stripes; ++i) {
    const float z = -l / 2.0f + l * (static_cast<float>(i) + 0.5f) / stripes;
    Put(arm, RoundedBox({0.11f, 0.11f, l / stripes + 0.002f}, 0.02f), {0.0f, 0.6f, z}, i % 2 == 0 ? kBarrierRed : kWhite);
  }
  arm.name = "BarrierArm";
  return arm;
}

}  // namespace art
