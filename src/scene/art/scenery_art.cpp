// Trees, houses, lamps, small props, the kerb, the coin and the key.
#include "scene/art/scenery_art.h"

#include "scene/art/mesh_kit.h"
#include "scene/art/palette.h"

namespace art {

namespace {

using engine::MeshBuilder::Box;
using engine::MeshBuilder::Cylinder;
using engine::MeshBuilder::RoundedBox;
using engine::MeshBuilder::Sphere;
using engine::MeshBuilder::TaperedBox;

// Small deterministic variation from a variant number (0..1).
float Vary(int variant, int salt) {
  // Unsigned arithmetic wraps, so a negative variant is well defined too, and one variant and salt
  // give the same number on each call. A different salt gives another number for the same variant,
  // which is how a tree's size and shade vary apart. Variant 0 with salt 0 stays 0 through all the
  // steps.
  unsigned h = static_cast<unsigned>(variant) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The remainder runs from 0 to 999 and is divided by 999, not 1000, so that the range takes in
  // both 0 and 1.
  return static_cast<float>(h % 1000u) / 999.0f;
}

Mesh LeafyTree(int variant) {
  Mesh tree;
  // Between 0.85 and 1.15. Heights, crown radii and offsets are all multiplied by it, so the crown
  // keeps its place on the trunk: the trunk ends at 0.9 of the size, inside the big sphere, which
  // reaches down to 1.15 - 0.62 = 0.53 of it.
  const float size = 0.85f + 0.3f * Vary(variant, 1);
  Put(tree, Cylinder(0.11f, 0.08f, 0.9f * size, 6), {0.0f, 0.0f, 0.0f}, kBark);
  const Color leaf = Shade(kLeaf, 0.9f + 0.2f * Vary(variant, 2));
  Put(tree, Sphere(0.62f * size, 4, 7), {0.0f, 1.15f * size, 0.0f}, leaf);
  Put(tree, Sphere(0.42f * size, 4, 7), {0.32f * size, 0.95f * size, 0.18f * size}, Shade(leaf, 1.08f));
  Put(tree, Sphere(0.38f * size, 4, 7), {-0.28f * size, 1.0f * size, -0.22f * size}, Shade(leaf, 0.92f));
  return tree;
}

Mesh Palm(int variant) {
  Mesh palm;
  // 8 to 18 degrees; each step of the trunk adds 0.35 of it, so the tilt grows by 2.8 to 6.3
  // degrees a segment.
  const float lean = 8.0f + 10.0f * Vary(variant, 3);
  // A curved trunk from ringed segments, each leaning a little more.
  Vector3 at(0.0f);
  // Starting at zero makes the lowest segment stand upright, flat on the ground.
  float tilt = 0.0f;
  for (int i = 0; i < 5; ++i) {
    const float length = 0.5f;
    // Each segment narrows by 0.02 but the next starts only 0.015 thinner, so its foot is 0.005
    // wider than the top below it. That small step, with the alternating shade, makes the rings.
    Put(palm, Cylinder(0.13f - 0.015f * static_cast<float>(i), 0.11f - 0.015f * static_cast<float>(i), length, 6), at,
        i % 2 == 0 ? kBark : Shade(kBark, 1.15f), {0.0f, 0.0f, -tilt});
    tilt += lean * 0.35f;
    const float rad = tilt * engine::Mathf::Deg2Rad;
    // Carries the foot of the next segment along the lean, towards +x. After the last pass `at` is
    // the crown, where the fronds and coconuts are hung, so both follow a change to the trunk.
    at += Vector3(engine::Mathf::Sin(rad) * length, engine::Mathf::Cos(rad) * length, 0.0f);
  }
  // Fronds drooping all round, a few coconuts under them.
  for (int i = 0; i < 7; ++i) {
    // Fronds are about 51 degrees apart and each is turned by at most 20 more, so the gaps stay
    // between about 31 and 71 degrees and no frond passes its neighbour.
    const float yaw = 360.0f / 7.0f * static_cast<float>(i) + 20.0f * Vary(variant, i);
    Put(palm, TaperedBox({0.34f, 1.2f}, {0.06f, 1.0f}, 0.04f, 0.55f), at, Shade(kLeaf, 0.85f + 0.15f * Vary(variant, 10 + i)),
        {25.0f, yaw, 0.0f});
  }
  for (int i = 0; i < 3; ++i) {
    // 2.1 radians is about 120 degrees, a third of a turn for each of the three coconuts.
    const float a = 2.1f * static_cast<float>(i);
    Put(palm, Sphere(0.08f, 3, 6), at + Vector3(0.1f * engine::Mathf::Sin(a), -0.1f, 0.1f * engine::Mathf::Cos(a)), kBark);
  }
  return palm;
}

Mesh SnowyPine(int variant) {
  Mesh pine;
  const float size = 0.85f + 0.35f * Vary(variant, 4);
  Put(pine, Cylinder(0.1f, 0.08f, 0.45f * size, 6), {0.0f, 0.0f, 0.0f}, kBark);
  // `y` is the foot of the current tier and `radius` its width there; both are carried from tier
  // to tier. At size 1 the tiers start at 0.3, 0.71 and 1.13, with radii of 0.72, 0.53 and 0.39.
  float y = 0.3f * size, radius = 0.72f * size;
  for (int tier = 0; tier < 3; ++tier) {
    const float height = 0.75f * size;
    // A top radius of 0 makes the cylinder a cone. The snow cone starts 0.42 of the way up, where
    // the green one has shrunk to 0.58 of its radius; at 0.62 the snow stands just outside it, and
    // its tip ends at 1.02 of the height, just over the green tip. Smaller factors would bury the
    // snow.
    Put(pine, Cylinder(radius, 0.0f, height, 7), {0.0f, y, 0.0f}, kPine);
    // Snow on the shoulders of each tier.
    Put(pine, Cylinder(radius * 0.62f, 0.0f, height * 0.6f, 7), {0.0f, y + height * 0.42f, 0.0f}, kSnow,
        {0.0f, 25.0f, 0.0f});
    // Less than a whole height, so each tier starts inside the one below and no trunk shows
    // between them.
    y += height * 0.55f;
    radius *= 0.74f;
  }
  return pine;
}

// Houses: the walls carry the paint mask, so the scene's colour group ("buildings")
// colours each house through "_SwappableColor"; roofs, windows and doors keep theirs.
Mesh OfficeBlock(int variant) {
  Mesh house;
  // From variant 0 up this gives 2, 3 or 4 floors, and walls 2.15, 3.05 or 3.95 high.
  const int floors = 2 + variant % 3;
  const float height = 0.35f + 0.9f * static_cast<float>(floors);
  Put(house, RoundedBox({2.3f, height, 2.3f}, 0.06f), {0.0f, height * 0.5f, 0.0f}, kPaint);
  // The slab spans from 0.03 below the wall top to 0.13 above it, which is why the tank on the
  // roof starts at height + 0.13. It overhangs the walls by 0.075 on each side.
  Put(house, RoundedBox({2.45f, 0.16f, 2.45f}, 0.05f), {0.0f, height + 0.05f, 0.0f}, kConcrete);
  // Windows on all four sides, a door on the front.
  for (int floor = 0; floor < floors; ++floor) {
    // The floor step must match the 0.9 used for the wall height: then the top row always ends
    // 0.29 below the wall top, whatever the number of floors.
    const float y = 0.75f + 0.9f * static_cast<float>(floor);
    for (float along : {-0.55f, 0.0f, 0.55f}) {
      for (float side : {-1.0f, 1.0f}) {
        // The wall face is at 1.15 and the pane is centred at 1.16, so it stands 0.03 out of the
        // wall instead of sharing its plane. `side` serves front and back here, and the two other
        // walls in the next line.
        Put(house, Box({0.34f, 0.42f, 0.04f}), {along, y, side * 1.16f}, kGlass);
        Put(house, Box({0.04f, 0.42f, 0.34f}), {side * 1.16f, y, along}, kGlass);
      }
    }
  }
  // The front is -z. The door's top at 0.6 overlaps the lowest middle window, which starts at
  // 0.54, so the door is set 0.015 further out to cover it.
  Put(house, Box({0.44f, 0.6f, 0.05f}), {0.0f, 0.3f, -1.17f}, kWood);
  // Something on the roof: a water tank or a little hut.
  if (variant % 2 == 0) Put(house, Cylinder(0.3f, 0.3f, 0.45f, 8), {0.5f, height + 0.13f, 0.4f}, kConcrete);
  else Put(house, RoundedBox({0.7f, 0.4f, 0.6f}, 0.04f), {-0.4f, height + 0.33f, -0.3f}, Shade(kPaint, 0.9f));
  return house;
}

// A small house with a pitched roof: beach huts (white boards across the front) and
// chalets (snow on the roof, a chimney).
Mesh PitchedHouse(int variant, bool snow) {
  Mesh house;
  // Only the wall height varies, from 1.1 to 1.4; the roof, windows and chimney are placed from
  // `h` and move with it.
  const float w = 2.0f, d = 2.0f, h = 1.1f + 0.3f * Vary(variant, 5);
  Put(house, RoundedBox({w, h, d}, 0.04f), {0.0f, h * 0.5f, 0.0f}, kPaint);
  if (!snow) {
    // The boards sit at 0.2, 0.45, 0.7 and 0.95, so the highest ends at 0.99, below even the
    // lowest wall top of 1.1.
    for (int i = 0; i < 4; ++i)  // white boards across the front
      Put(house, Box({w * 0.98f, 0.08f, 0.03f}), {0.0f, 0.2f + 0.25f * static_cast<float>(i), -d * 0.5f - 0.01f}, kWhite);
  }
  // The top has no width in x but full depth in z, which makes a ridge running front to back with
  // a gable over the door. The extra 0.3 gives eaves of 0.15 all round.
  Put(house, TaperedBox({w + 0.3f, d + 0.3f}, {0.0f, d + 0.3f}, 0.8f), {0.0f, h, 0.0f}, snow ? kSnow : kWhite);
  // The door and the windows reach 0.045 out of the wall, past the boards at 0.025, so they cover
  // the boards behind them.
  Put(house, Box({0.5f, 0.75f, 0.05f}), {0.0f, 0.38f, -d * 0.5f - 0.02f}, snow ? Shade(kBark, 0.8f) : kWhite);
  for (float x : {-0.6f, 0.6f}) Put(house, Box({0.36f, 0.36f, 0.05f}), {x, h * 0.6f, -d * 0.5f - 0.02f}, kGlass);
  // Its foot at h + 0.15 is inside the roof, which is at least 0.32 high across the chimney's
  // width; its top stays 0.05 below the ridge.
  if (snow) Put(house, Box({0.26f, 0.6f, 0.26f}), {0.55f, h + 0.45f, 0.3f}, Shade(kRock, 0.9f));  // chimney
  return house;
}

}  // namespace

// Any skin but seaside and snow gets the leafy tree. The skin comes first here and second in the
// house and prop functions; both are ints, so the compiler accepts swapped arguments.
engine::Mesh TreeMesh(int environmentSkin, int variant) {
  Mesh tree = environmentSkin == kSeasideSkin ? Palm(variant) : environmentSkin == kSnowSkin ? SnowyPine(variant) : LeafyTree(variant);
  tree.name = "Tree";
  return tree;
}

engine::Mesh BuildingMesh(int variant, int environmentSkin) {
  Mesh house = environmentSkin == kSeasideSkin || environmentSkin == kSnowSkin ? PitchedHouse(variant, environmentSkin == kSnowSkin)
                                                                       : OfficeBlock(variant);
  house.name = "Building";
  return house;
}

engine::Color HouseColor(int variant, int environmentSkin) {
  static constexpr Color kCity[] = {{0.96f, 0.64f, 0.38f}, {0.91f, 0.77f, 0.42f}, {0.66f, 0.85f, 0.86f},
                                    {0.95f, 0.98f, 0.93f}, {0.91f, 0.44f, 0.32f}};
  static constexpr Color kSeaside[] = {{0.56f, 0.79f, 0.90f}, {1.0f, 0.71f, 0.64f}, {1.0f, 0.90f, 0.71f},
                                       {0.56f, 0.88f, 0.94f}, {0.80f, 0.71f, 0.86f}};
  static constexpr Color kSnow[] = {{0.70f, 0.23f, 0.28f}, {0.55f, 0.43f, 0.39f}, {0.88f, 0.64f, 0.35f},
                                    {0.24f, 0.35f, 0.50f}, {0.43f, 0.35f, 0.48f}};
  const Color* colors = environmentSkin == kSeasideSkin ? kSeaside : environmentSkin == kSnowSkin ? kSnow : kCity;
  // C++ keeps the sign of a remainder, so 5 is added and the remainder taken again: variant -1
  // gives index 4, and 7 gives 2. The 5 is the length of all three tables and must change with
  // them.
  return colors[((variant % 5) + 5) % 5];
}

engine::Mesh LampPostMesh() {
  Mesh lamp;
  Put(lamp, Cylinder(0.12f, 0.1f, 0.12f, 8), {0.0f, 0.0f, 0.0f}, kTrim);
  // Starts inside the foot and ends at 2.2, a little above the arm. The arm and the lamp head
  // reach out to +x only, so the placed post's yaw decides which way it lights.
  Put(lamp, Cylinder(0.05f, 0.04f, 2.1f, 6), {0.0f, 0.1f, 0.0f}, kTrim);
  Put(lamp, RoundedBox({0.5f, 0.07f, 0.1f}, 0.02f), {0.22f, 2.15f, 0.0f}, kTrim);
  Put(lamp, TaperedBox({0.2f, 0.16f}, {0.12f, 0.1f}, 0.1f), {0.42f, 2.02f, 0.0f}, kTrim);
  Put(lamp, Box({0.16f, 0.03f, 0.12f}), {0.42f, 2.01f, 0.0f}, kHeadlight);
  lamp.name = "LampPost";
  return lamp;
}

engine::Mesh PropMesh(int variant, int environmentSkin) {
  Mesh prop;
  // Brings negative variants into 0 to 2 as well, so `default` is reached for 2 alone.
  switch ((variant % 3 + 3) % 3) {
    case 0:
      if (environmentSkin == kSnowSkin) {  // snowman
        Put(prop, Sphere(0.34f, 4, 8), {0.0f, 0.3f, 0.0f}, kSnow);
        Put(prop, Sphere(0.24f, 4, 8), {0.0f, 0.78f, 0.0f}, kSnow);
        // Turned to point along -z, the side the houses have their doors on. The cone's wide end
        // is at 0.2, inside the head's radius of 0.24, so no gap shows behind the nose.
        Put(prop, Cylinder(0.04f, 0.0f, 0.18f, 6), {0.0f, 0.8f, -0.2f}, kConeOrange, {-90.0f, 0.0f, 0.0f});
        Put(prop, Cylinder(0.16f, 0.16f, 0.2f, 8), {0.0f, 0.98f, 0.0f}, kTrim);
      } else {  // bush
        const Color leaf = environmentSkin == kSeasideSkin ? Shade(kLeaf, 1.1f) : Shade(kLeaf, 0.85f);
        Put(prop, Sphere(0.4f, 3, 7), {0.0f, 0.25f, 0.0f}, leaf);
        Put(prop, Sphere(0.3f, 3, 7), {0.35f, 0.2f, 0.1f}, Shade(leaf, 1.1f));
      }
      break;
    case 1:
      if (environmentSkin == kSeasideSkin) {  // beach umbrella
        Put(prop, Cylinder(0.03f, 0.03f, 1.5f, 6), {0.0f, 0.0f, 0.0f}, kWhite);
        // Eight wedges at 45 degrees, point at the peak and 0.62 wide at the rim. Tilted 110
        // degrees from upright they droop by 20, reaching about 0.7 out; there an eighth of the
        // circle needs about 0.58, so neighbours overlap slightly and the shade has no slits.
        for (int i = 0; i < 8; ++i)
          Put(prop, TaperedBox({0.0f, 0.02f}, {0.62f, 0.02f}, 0.75f), {0.0f, 1.55f, 0.0f}, i % 2 == 0 ? kCoral : kWhite,
              {-110.0f, 45.0f * static_cast<float>(i), 0.0f});
      } else {  // bench
        Put(prop, Box({1.2f, 0.06f, 0.36f}), {0.0f, 0.4f, 0.0f}, kWood);
        Put(prop, Box({1.2f, 0.3f, 0.05f}), {0.0f, 0.62f, 0.17f}, kWood, {-10.0f, 0.0f, 0.0f});
        PutPair(prop, Box({0.06f, 0.4f, 0.34f}), {0.5f, 0.2f, 0.0f}, kTrim);
        if (environmentSkin == kSnowSkin) Put(prop, RoundedBox({1.22f, 0.06f, 0.34f}, 0.02f), {0.0f, 0.46f, 0.0f}, kSnow);
      }
      break;
    default:  // rocks
      Put(prop, Sphere(0.35f, 3, 5), {0.0f, 0.12f, 0.0f}, environmentSkin == kSnowSkin ? Color(0.7f, 0.74f, 0.8f) : kRock,
          {0.0f, 20.0f, 0.0f}, {1.3f, 0.7f, 1.0f});
      Put(prop, Sphere(0.22f, 3, 5), {0.4f, 0.08f, 0.2f}, Shade(kRock, 0.9f), {0.0f, 50.0f, 0.0f}, {1.0f, 0.8f, 1.2f});
      if (environmentSkin == kSnowSkin) Put(prop, Sphere(0.3f, 3, 5), {0.0f, 0.2f, 0.0f}, kSnow, {0.0f, 20.0f, 0.0f}, {1.1f, 0.35f, 0.85f});
      break;
  }
  prop.name = "Prop";
  return prop;
}

engine::Mesh KerbMesh() {
  Mesh kerb;
  // The underside is at -0.01, so that no gap shows between the kerb and ground at y = 0.
  Put(kerb, RoundedBox({1.0f, 0.07f, 0.14f}, 0.025f), {0.0f, 0.025f, 0.0f}, kKerb);
  kerb.name = "Kerb";
  return kerb;
}

engine::Mesh CoinMesh() {
  Mesh coin;
  Put(coin, Cylinder(0.25f, 0.25f, 0.07f, 14), {0.0f, -0.035f, 0.0f}, kGoldDeep);
  // A cylinder is placed by its lower end, hence the uneven numbers: the discs cover 0.036 to
  // 0.041 and -0.041 to -0.036, both 0.001 clear of the coin's own faces at 0.035.
  for (float y : {0.036f, -0.041f}) Put(coin, Cylinder(0.2f, 0.2f, 0.005f, 14), {0.0f, y, 0.0f}, kGold);
  Put(coin, Box({0.05f, 0.006f, 0.2f}), {0.0f, 0.041f, 0.0f}, kGoldDeep);  // a mark on the face
  coin.name = "Coin";
  return coin;
}

engine::Mesh KeyMesh() {
  Mesh key;
  // Standing in the x = 0 plane: the bow ring above, the shaft down, bits to one side.
  const Mesh bead = RoundedBox({0.09f, 0.09f, 0.09f}, 0.025f);
  for (int i = 0; i < 12; ++i) {
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / 12.0f;
    // Neighbouring beads are about 0.083 apart and 0.09 wide, so twelve close the ring; fewer
    // beads or a larger radius would open it. The lowest reaches down to 0.575, where the shaft,
    // ending at 0.63, runs into it.
    Put(key, bead, {0.0f, 0.78f + 0.16f * engine::Mathf::Cos(a), 0.16f * engine::Mathf::Sin(a)}, kGold);
  }
  Put(key, RoundedBox({0.08f, 0.5f, 0.08f}, 0.02f), {0.0f, 0.38f, 0.0f}, kGold);
  Put(key, RoundedBox({0.07f, 0.07f, 0.14f}, 0.02f), {0.0f, 0.18f, 0.09f}, kGoldDeep);
  Put(key, RoundedBox({0.07f, 0.06f, 0.1f}, 0.02f), {0.0f, 0.3f, 0.07f}, kGoldDeep);
  key.name = "Key";
  return key;
}

}  // namespace art
