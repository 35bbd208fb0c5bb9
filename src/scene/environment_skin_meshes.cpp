// The desert's and park's models.
#include "scene/environment_skin_meshes.h"

#include "scene/art/mesh_kit.h"
#include "scene/art/palette.h"

using art::Put;
using engine::Color;
using engine::Mesh;
using engine::MeshBuilder::Box;
using engine::MeshBuilder::Cylinder;
using engine::MeshBuilder::RoundedBox;

namespace {

constexpr Color kTerracotta{0.88f, 0.45f, 0.33f};
constexpr Color kSandstone{0.83f, 0.64f, 0.45f};
constexpr Color kCactus{0.25f, 0.52f, 0.36f};
constexpr Color kPink{0.95f, 0.36f, 0.71f};
constexpr Color kHedge{0.18f, 0.42f, 0.31f};
constexpr Color kLawn{0.33f, 0.65f, 0.19f};
constexpr Color kWater{0.30f, 0.59f, 1.0f};
constexpr Color kStone{0.81f, 0.83f, 0.85f};

// A two-way choice: a skin other than the desert's gets the park models, as nothing here checks
// Covers.
bool Desert(int skin) { return skin == EnvironmentSkinMeshes::kDesertSkin; }
// Brings any integer into 0 .. count - 1, negatives too, where % alone would stay negative: for -1
// and 3, -1 % 3 is -1, plus 3 is 2. `count` must be above zero.
int Wrap(int variant, int count) { return (variant % count + count) % count; }

// Height goes by threes (1.2, 1.5, 1.8) and colour by twos, so six variants differ before they
// repeat. Here and below, boxes are placed by their centre and cylinders by their base.
Mesh Cactus(int variant) {
  Mesh mesh;
  const float height = 1.2f + 0.3f * static_cast<float>(Wrap(variant, 3));
  const Color green = Wrap(variant, 2) == 0 ? kCactus : art::Shade(kCactus, 1.2f);
  Put(mesh, Cylinder(0.18f, 0.15f, height, 8), {0.0f, 0.0f, 0.0f}, green);
  for (float side : {-1.0f, 1.0f}) {
    // Arms at uneven heights, both ending below the trunk's top: at height 1.2 they start at 0.54
    // and 0.72 and reach 0.99 and 1.17.
    const float y = height * (side < 0.0f ? 0.45f : 0.6f);
    Put(mesh, Box({0.36f, 0.16f, 0.16f}), {side * 0.3f, y, 0.0f}, green);
    Put(mesh, Cylinder(0.09f, 0.08f, 0.45f, 6), {side * 0.45f, y, 0.0f}, green);
  }
  Put(mesh, Cylinder(0.05f, 0.0f, 0.12f, 5), {0.0f, height, 0.0f}, kPink);
  return mesh;
}

// The crown's boxes shrink from 1.2 to 0.7 wide and rise by 0.35, less than their 0.45 height, so
// each sinks 0.1 into the next. The lowest starts at 0.725, hiding the trunk's top at 0.8.
Mesh RoundTree(int variant) {
  Mesh mesh;
  Put(mesh, Cylinder(0.1f, 0.09f, 0.8f, 6), {0.0f, 0.0f, 0.0f}, art::kBark);
  const Color leaves = Wrap(variant, 2) == 0 ? kLawn : art::kLeaf;
  // A rounded crown from three stacked, turned boxes.
  for (int i = 0; i < 3; ++i)
    Put(mesh, RoundedBox({1.2f - 0.25f * i, 0.45f, 1.2f - 0.25f * i}, 0.1f), {0.0f, 0.95f + 0.35f * i, 0.0f}, leaves,
        {0.0f, 30.0f * i, 0.0f});
  return mesh;
}

Mesh AdobeHouse(int variant) {
  Mesh mesh;
  const float height = 1.4f + 0.6f * static_cast<float>(Wrap(variant, 2));
  Put(mesh, RoundedBox({2.4f, height, 2.4f}, 0.08f), {0.0f, height / 2.0f, 0.0f}, art::kPaint);
  Put(mesh, Box({2.5f, 0.15f, 2.5f}), {0.0f, height + 0.075f, 0.0f}, kSandstone);
  // Roof beams sticking out, a dark door and a small window.
  for (float z : {-0.8f, 0.0f, 0.8f}) Put(mesh, Box({2.8f, 0.1f, 0.1f}), {0.0f, height - 0.2f, z}, art::kWood);
  // 2.42 deep against walls of 2.4, so one box shows 0.01 proud as a door on both the -z and +z
  // faces without sharing their plane. The window below does the same.
  Put(mesh, Box({0.5f, 0.9f, 2.42f}), {0.5f, 0.45f, 0.0f}, art::Shade(art::kWood, 0.7f));
  Put(mesh, Box({0.3f, 0.3f, 2.42f}), {-0.6f, height * 0.6f, 0.0f}, art::kGlass);
  return mesh;
}

// The roof, not the walls, is in the paint mask here, so it takes the buildings group's colour.
Mesh Gazebo(int variant) {
  Mesh mesh;
  const float radius = 1.0f + 0.15f * static_cast<float>(Wrap(variant, 2));
  Put(mesh, Cylinder(radius, radius, 0.15f, 8), {0.0f, 0.0f, 0.0f}, kStone);
  // Six posts round the floor hold the roof.
  for (int i = 0; i < 6; ++i) {
    // Two rows of three: i = 4 gives x = 0 and z = 0.6 of the radius. The posts run from the
    // floor's top at 0.15 to the roof's base at 1.55.
    const float x = (i % 3 - 1) * radius * 0.75f, z = (i < 3 ? -1.0f : 1.0f) * radius * 0.6f;
    Put(mesh, Box({0.08f, 1.4f, 0.08f}), {x, 0.85f, z}, art::kWhite);
  }
  Put(mesh, Cylinder(radius * 1.15f, 0.1f, 0.8f, 8), {0.0f, 1.55f, 0.0f}, art::kPaint);
  return mesh;
}

Mesh Rock(int variant) {
  Mesh mesh;
  const Color stone = Wrap(variant, 2) == 0 ? art::kRock : art::Shade(art::kRock, 0.85f);
  const float s = 0.5f + 0.2f * static_cast<float>(Wrap(variant, 3));
  // Centred lower than half its height, so it sits 0.05 s deep in the ground before the tilt; the
  // smaller stone is sunk alike.
  Put(mesh, RoundedBox({s * 1.4f, s * 0.7f, s}, 0.08f), {0.0f, s * 0.3f, 0.0f}, stone, {8.0f, 25.0f, -6.0f});
  Put(mesh, RoundedBox({s * 0.7f, s * 0.5f, s * 0.6f}, 0.06f), {s * 0.5f, s * 0.2f, s * 0.4f}, art::Shade(stone, 0.9f),
      {-10.0f, 60.0f, 12.0f});
  return mesh;
}

Mesh Bench() {
  Mesh mesh;
  Put(mesh, Box({1.2f, 0.06f, 0.36f}), {0.0f, 0.4f, 0.0f}, art::kWood);
  Put(mesh, Box({1.2f, 0.3f, 0.05f}), {0.0f, 0.6f, 0.16f}, art::kWood);
  // The legs end at 0.4, inside the seat, which spans 0.37 to 0.43.
  for (float x : {-0.5f, 0.5f}) Put(mesh, Box({0.06f, 0.4f, 0.32f}), {x, 0.2f, 0.0f}, art::kTrim);
  return mesh;
}

Mesh Hedge(int variant) {
  Mesh mesh;
  const float length = 1.8f + 0.6f * static_cast<float>(Wrap(variant, 2));
  Put(mesh, RoundedBox({length, 0.6f, 0.6f}, 0.1f), {0.0f, 0.3f, 0.0f}, kHedge);
  Put(mesh, RoundedBox({length - 0.2f, 0.12f, 0.5f}, 0.04f), {0.0f, 0.66f, 0.0f}, art::Shade(kHedge, 1.25f));
  return mesh;
}

Mesh Fountain() {
  Mesh mesh;
  Put(mesh, Cylinder(1.1f, 1.1f, 0.35f, 12), {0.0f, 0.0f, 0.0f}, kStone);
  // Its top, at 0.36, stands 0.01 above the solid basin, or the stone would cover the water.
  Put(mesh, Cylinder(0.95f, 0.95f, 0.02f, 12), {0.0f, 0.34f, 0.0f}, kWater);
  Put(mesh, Cylinder(0.12f, 0.1f, 0.9f, 8), {0.0f, 0.35f, 0.0f}, kStone);
  Put(mesh, Cylinder(0.4f, 0.35f, 0.1f, 10), {0.0f, 1.2f, 0.0f}, kStone);
  Put(mesh, Cylinder(0.2f, 0.0f, 0.35f, 8), {0.0f, 1.3f, 0.0f}, art::Shade(kWater, 1.3f));
  return mesh;
}

}  // namespace

Mesh EnvironmentSkinMeshes::Cone(int skin) {
  Mesh mesh;
  const Color body = Desert(skin) ? kTerracotta : kPink;
  Put(mesh, RoundedBox({0.62f, 0.07f, 0.62f}, 0.03f), {0.0f, 0.035f, 0.0f}, art::Shade(body, 0.82f));
  Put(mesh, Cylinder(0.25f, 0.05f, 0.68f, 12), {0.0f, 0.07f, 0.0f}, body);
  // The band must stay a little wider than the cone it wraps: at its base, y = 0.25, the cone's
  // radius is about 0.197 against 0.205, and at its top 0.165 against 0.17.
  Put(mesh, Cylinder(0.205f, 0.17f, 0.11f, 12), {0.0f, 0.25f, 0.0f}, Desert(skin) ? kSandstone : art::kWhite);
  return mesh;
}

Mesh EnvironmentSkinMeshes::Block(int width, int length, int skin) {
  Mesh mesh;
  // Leaves 0.08 free on each side of the cells covered, so neighbours don't touch: a width of 2
  // gives 1.84. Sizes must be at least 1 to stay positive.
  const float w = static_cast<float>(width) - 0.16f, l = static_cast<float>(length) - 0.16f;
  if (Desert(skin)) {
    // Sandstone blocks, the top one set back.
    Put(mesh, RoundedBox({w, 0.32f, l}, 0.05f), {0.0f, 0.16f, 0.0f}, kSandstone);
    Put(mesh, RoundedBox({w * 0.8f, 0.26f, l * 0.9f}, 0.05f), {0.0f, 0.45f, 0.0f}, art::Shade(kSandstone, 0.9f));
  } else {
    // A planter with a clipped hedge.
    Put(mesh, RoundedBox({w, 0.3f, l}, 0.04f), {0.0f, 0.15f, 0.0f}, art::kWood);
    // Starts at 0.275, just under the planter's rim at 0.3, so no gap shows.
    Put(mesh, RoundedBox({w * 0.9f, 0.35f, l * 0.94f}, 0.12f), {0.0f, 0.45f, 0.0f}, kHedge);
  }
  return mesh;
}

Mesh EnvironmentSkinMeshes::BarrierPost(int length, int skin) {
  Mesh mesh;
  const float l = static_cast<float>(length);
  const Color body = Desert(skin) ? art::kWood : kHedge;
  // The post at the -z end, a rest for the arm at the +z end.
  Put(mesh, RoundedBox({0.34f, 0.9f, 0.34f}, 0.05f), {0.0f, 0.45f, -l / 2.0f + 0.22f}, body);
  // Stops 0.09 short of the end, as the post stops 0.05 short of its own: for a length of 3 their
  // centres are at z = 1.35 and -1.28.
  Put(mesh, Box({0.12f, 0.45f, 0.12f}), {0.0f, 0.225f, l / 2.0f - 0.15f}, art::kConcrete);
  return mesh;
}

// Takes the skin first, while Building and Prop take the variant first; both are ints, so swapped
// arguments would still compile.
Mesh EnvironmentSkinMeshes::Tree(int skin, int variant) { return Desert(skin) ? Cactus(variant) : RoundTree(variant); }

Mesh EnvironmentSkinMeshes::Building(int variant, int skin) {
  return Desert(skin) ? AdobeHouse(variant) : Gazebo(variant);
}

Mesh EnvironmentSkinMeshes::Prop(int variant, int skin) {
  if (Desert(skin)) return Rock(variant);
  switch (Wrap(variant, 3)) {
    case 0: return Bench();
    // Hedge wraps the same variant by two for its length, so variant 1 gives 2.4 and variant 4
    // gives 1.8.
    case 1: return Hedge(variant);
    default: return Fountain();
  }
}
