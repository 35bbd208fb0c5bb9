// The car skins' bodies, from boxes and cylinders.
#include "scene/car_skin_meshes.h"

#include "scene/art/mesh_kit.h"
#include "scene/art/palette.h"
#include "scene/scene_parts.h"

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder::Cylinder;
using engine::Vector3;

namespace {

using art::Hex;

void AddBox(Mesh& mesh, Vector3 size, Vector3 centre, const Color& color) {
  art::Put(mesh, engine::MeshBuilder::Box(size), centre, color);
}

const Color kBody = art::kPaint;  // the car shader's body colour goes here
// This file's own colours. The scenery takes kGlass, kHeadlight and kTrim from the art palette, so
// a change here does not reach the lamps and houses, nor the other way round.
const Color kGlass = Hex("#2B2D42");
const Color kTyre = Hex("#1B1B1E");
const Color kRim = Hex("#ADB5BD");
const Color kHeadlight = Hex("#FFF3B0");
const Color kTaillight = Hex("#E63946");
const Color kTrim = Hex("#343A40");
const Color kChrome = Hex("#C9CCD5");
const Color kSignYellow = Hex("#FFD93D");
const Color kPoliceBlue = Hex("#1D4ED8");
const Color kNavy = Hex("#22223B");
const Color kSand = Hex("#E9C46A");
const Color kAmber = Hex("#FF9F1C");
// Off-white trim (not the paint mask).
const Color kOffWhite{0.95f, 0.95f, 0.95f, 1.0f};

// Skins 0 to 2 are the art models (scene/art/car_art.h); these follow them.
enum Skin { Taxi = CarSkinMeshes::kFirstSkin, OffRoad, Police, Buggy, Delivery };

// One wheel at (x, z), its hub cap showing outwards.
void AddWheel(Mesh& mesh, float x, float z, float radius, float width) {
  // The sign of z decides the side. A cylinder grows from its lower end, so it is turned to grow
  // outwards, to -z or +z, and starts half a width further in; that leaves the tyre centred on z.
  const bool left = z < 0.0f;
  const Vector3 euler{left ? -90.0f : 90.0f, 0.0f, 0.0f};
  const float inward = left ? width / 2.0f : -width / 2.0f;
  // The centre is one radius up, so a wheel of any size touches y = 0.
  art::Put(mesh, Cylinder(radius, radius, width, 10), {x, radius, z + inward}, kTyre, euler);
  // The cap starts 0.005 inside the tyre's inner face and is 0.01 longer than the tyre, so it
  // shows 0.015 on the outer side and stays hidden on the inner one.
  art::Put(mesh, Cylinder(radius * 0.55f, radius * 0.55f, width + 0.01f, 8), {x, radius, z + inward - (left ? 0.005f : -0.005f)}, kRim, euler);
}

// Four wheels under a body `length` (x) by `width` (z); front and rear radii may differ.
void AddWheels(Mesh& mesh, float length, float width, float front, float rear, float tyreWidth) {
  for (int i = 0; i < 4; ++i) {
    // The wheels come as front left, front right, rear left, rear right: the first two are at the
    // front, and even ones are on the -z side.
    const bool isFront = i < 2;
    const float radius = isFront ? front : rear;
    // Keeps each tyre's edge 0.08 inside the end of the body, whatever its radius. A body 1.82
    // long on wheels of 0.17 has them at x = 0.91 - 0.25 = 0.66 either way.
    const float x = (isFront ? -1.0f : 1.0f) * (length / 2.0f - radius - 0.08f);
    // Tyres reach slightly past the sides: on a body 0.76 wide the centre is at 0.34, so a tyre
    // 0.12 wide ends at 0.40, 0.02 outside the body.
    const float z = (i % 2 == 0 ? -1.0f : 1.0f) * (width / 2.0f - 0.04f);
    AddWheel(mesh, x, z, radius, tyreWidth);
  }
}

// Front lights at -x, rear lights at +x; round ones stand out of the body.
void AddLights(Mesh& mesh, float length, float width, float y, bool round = false) {
  for (float side : {-1.0f, 1.0f}) {
    if (round) {
      art::Put(mesh, Cylinder(0.07f, 0.07f, 0.05f, 10), {-length / 2.0f - 0.02f, y, side * width * 0.3f}, kHeadlight, {0.0f, 0.0f, 90.0f});
    } else {
      AddBox(mesh, {0.05f, 0.08f, 0.14f}, {-length / 2.0f - 0.01f, y, side * width * 0.3f}, kHeadlight);
    }
    // The rear lights are boxes in both styles; `round` changes the front only.
    AddBox(mesh, {0.05f, 0.08f, 0.14f}, {length / 2.0f + 0.01f, y, side * width * 0.3f}, kTaillight);
  }
}

// A cabin: its shell in the body colour and a band of windows around it.
void AddCabin(Mesh& mesh, float length, float height, float width, float x, float base) {
  AddBox(mesh, {length, height, width}, {x, base + height / 2.0f, 0.0f}, kBody);
  // 0.01 larger on each side, so the glass lies over the shell instead of in its plane. It covers
  // from 0.15 to 0.75 of the height, leaving a painted roof above and a sill below.
  AddBox(mesh, {length + 0.02f, height * 0.6f, width + 0.02f}, {x, base + height * 0.45f, 0.0f}, kGlass);
}

// A checker band along both sides at height y.
void AddCheckers(Mesh& mesh, float from, float to, float width, float y) {
  const float square = 0.09f;
  int n = 0;
  // A square that would not fit whole is left out: 2.62 of length takes 29 squares and leaves 0.01
  // bare, and less than 0.09 takes none. Dark squares sit in the lower row and light ones in the
  // upper, which gives the checker from one box per step and side.
  for (float x = from; x + square <= to; x += square, ++n)
    for (float side : {-1.0f, 1.0f})
      AddBox(mesh, {square, 0.045f, 0.02f}, {x + square / 2.0f, y + (n % 2 == 0 ? 0.0f : 0.045f), side * (width / 2.0f + 0.005f)},
             n % 2 == 0 ? kTrim : kOffWhite);
}

void AddLightBar(Mesh& mesh, float x, float y, float width) {
  AddBox(mesh, {0.14f, 0.04f, width * 0.7f}, {x, y + 0.02f, 0.0f}, kTrim);
  // Red on the -z side and blue on +z, with a gap of 0.04 of the width between them. Both sink
  // 0.005 into the dark base.
  AddBox(mesh, {0.12f, 0.07f, width * 0.32f}, {x, y + 0.07f, -width * 0.18f}, kTaillight);
  AddBox(mesh, {0.12f, 0.07f, width * 0.32f}, {x, y + 0.07f, width * 0.18f}, kPoliceBlue);
}

void AddRoofRack(Mesh& mesh, float length, float x, float y, float width) {
  // The rails end at y + 0.08 and the crossbars begin at y + 0.07, so they touch. The crossbars
  // lie at 15, 50 and 85 percent of the length.
  for (float side : {-1.0f, 1.0f}) AddBox(mesh, {length, 0.04f, 0.04f}, {x, y + 0.06f, side * width * 0.4f}, kTrim);
  for (int i = 0; i < 3; ++i)
    AddBox(mesh, {0.04f, 0.04f, width * 0.84f}, {x - length / 2.0f + length * (0.15f + 0.35f * i), y + 0.09f, 0.0f}, kTrim);
}

struct Proportions {
  float base;         // underside of the body
  float top;          // top of the body (bonnet height)
  float cabinHeight;  // 0: open top
  float cabinShare;   // of the body length
  float cabinShift;   // of the body length, towards the rear (+x)
  float front, rear;  // wheel radii
  float tyre;         // tyre width
};

// Each row fills Proportions by position, so a field added or moved there means changing all four
// rows. Taxi and Police share the default one.
Proportions ProportionsOf(int skin, int length) {
  // Cars of 3 cells or more give the cabin a smaller share, so that it does not grow as fast as
  // the body.
  const float share = length >= 3 ? 0.42f : 0.5f;
  switch (skin) {
    case OffRoad: return {0.22f, 0.52f, 0.32f, share, 0.04f, 0.24f, 0.24f, 0.16f};
    case Buggy: return {0.14f, 0.32f, 0.0f, share, 0.0f, 0.15f, 0.22f, 0.16f};
    // A share of 0.78 shifted back by 0.1 ends at 0.1 + 0.39 = 0.49 of the length, just inside the
    // body's rear end at 0.5. Raising either number makes the box overhang.
    case Delivery: return {0.12f, 0.4f, 0.36f, 0.78f, 0.1f, 0.17f, 0.17f, 0.12f};
    default: return {0.12f, 0.38f, 0.3f, share, 0.06f, 0.17f, 0.17f, 0.12f};
  }
}

}  // namespace

Mesh CarSkinMeshes::Car(int width, int length, int skin) {
  // Any skin outside this file's range, negative ones included, becomes the taxi, so the switches
  // below meet known skins only.
  if (skin < kFirstSkin || skin >= kSkinCount) skin = kFirstSkin;
  // The body stays inside its cells, by 0.09 at each end and 0.12 at each side: 1 x 2 cells give
  // 1.82 x 0.76. The wider side margin leaves room for the tyres, which stick out.
  const float l = static_cast<float>(length) - 0.18f;
  const float w = static_cast<float>(width) - 0.24f;
  const Proportions p = ProportionsOf(skin, length);
  Mesh mesh;

  // Body.
  const float bodyWidth = w;
  AddBox(mesh, {l, p.top - p.base, bodyWidth}, {0.0f, (p.base + p.top) / 2.0f, 0.0f}, kBody);
  const float cabinLength = l * p.cabinShare;
  const float cabinX = l * p.cabinShift;
  if (p.cabinHeight > 0.0f) {
    if (skin == Delivery) {
      // The van's box: windscreen at the front only.
      AddBox(mesh, {cabinLength, p.cabinHeight, w}, {cabinX, p.top + p.cabinHeight / 2.0f, 0.0f}, kBody);
      // Set 0.01 ahead of the box's front face and a little narrower than the box, so the glass
      // shows from the front and not along the sides.
      AddBox(mesh, {0.03f, p.cabinHeight * 0.55f, w * 0.9f},
             {cabinX - cabinLength / 2.0f - 0.01f, p.top + p.cabinHeight * 0.55f, 0.0f}, kGlass);
      for (float side : {-1.0f, 1.0f})
        AddBox(mesh, {0.02f, p.cabinHeight * 0.9f, 0.01f}, {cabinX, p.top + p.cabinHeight / 2.0f, side * (w / 2.0f + 0.005f)},
               kTrim);
    } else {
      // Narrower than the body by 0.16 of its width, which leaves a ledge along both sides under
      // the windows.
      AddCabin(mesh, cabinLength, p.cabinHeight, w * 0.84f, cabinX, p.top);
    }
  }
  // With no cabin this is simply the top of the body, so what is placed from `roof` needs no case
  // of its own.
  const float roof = p.top + p.cabinHeight;
  AddWheels(mesh, l, w, p.front, p.rear, p.tyre);
  AddLights(mesh, l, bodyWidth, p.top - 0.1f, skin == OffRoad);

  switch (skin) {
    case Taxi:
      AddBox(mesh, {0.2f, 0.1f, w * 0.5f}, {cabinX, roof + 0.05f, 0.0f}, kSignYellow);
      // Slightly longer and wider than the sign but less than half as high, so it shows as a dark
      // stripe around the sign's middle.
      AddBox(mesh, {0.21f, 0.04f, w * 0.51f}, {cabinX, roof + 0.05f, 0.0f}, kTrim);
      AddCheckers(mesh, -l / 2.0f + 0.1f, l / 2.0f - 0.1f, w, p.top - 0.09f);
      break;
    case OffRoad:
      AddRoofRack(mesh, cabinLength * 0.9f, cabinX, roof, w);
      art::Put(mesh, Cylinder(0.16f, 0.16f, 0.1f, 10), {l / 2.0f + 0.01f, p.top - 0.02f, 0.0f}, kTyre, {0.0f, 0.0f, -90.0f});
      for (int i = 0; i < 3; ++i)
        AddBox(mesh, {0.04f, 0.2f, 0.04f}, {-l / 2.0f - 0.05f, p.base + 0.12f, (static_cast<float>(i) - 1.0f) * w * 0.25f}, kTrim);
      // Lies across the upper ends of the three bars, which reach base + 0.22, and ties them into
      // one guard.
      AddBox(mesh, {0.04f, 0.04f, w * 0.7f}, {-l / 2.0f - 0.05f, p.base + 0.22f, 0.0f}, kTrim);
      break;
    case Police:
      AddLightBar(mesh, cabinX, roof, w);
      for (float side : {-1.0f, 1.0f})
        AddBox(mesh, {l * 0.7f, 0.1f, 0.015f}, {0.0f, p.base + 0.12f, side * (w / 2.0f + 0.005f)}, kNavy);
      AddBox(mesh, {0.05f, 0.14f, w * 0.6f}, {-l / 2.0f - 0.04f, p.base + 0.1f, 0.0f}, kTrim);
      break;
    case Buggy: {
      // Open tub with two seats, a roll bar and the engine behind.
      for (float side : {-1.0f, 1.0f}) {
        AddBox(mesh, {0.18f, 0.16f, w * 0.32f}, {-0.02f, p.top + 0.08f, side * w * 0.2f}, kTrim);
        // The posts rise 0.38 from the body, up to the crossbar placed at that height. The bar is
        // 0.88 of the width, enough to reach over posts standing at 0.42 on either side.
        AddBox(mesh, {0.04f, 0.38f, 0.04f}, {0.12f, p.top + 0.19f, side * w * 0.42f}, kTrim);
      }
      AddBox(mesh, {0.04f, 0.04f, w * 0.88f}, {0.12f, p.top + 0.38f, 0.0f}, kTrim);
      AddBox(mesh, {0.24f, 0.14f, w * 0.5f}, {l / 2.0f - 0.2f, p.top + 0.07f, 0.0f}, kChrome);
      break;
    }
    case Delivery:
      for (float side : {-1.0f, 1.0f}) AddBox(mesh, {0.06f, 0.04f, 0.06f}, {-l / 2.0f + 0.2f, roof + 0.02f, side * w * 0.3f}, kAmber);
      AddBox(mesh, {0.02f, 0.06f, w * 0.9f}, {l / 2.0f + 0.01f, p.base + 0.1f, 0.0f}, kTrim);
      break;
    default: break;
  }
  return mesh;
}

Mesh CarSkinMeshes::Lorry(int width, int length, int skin) {
  if (skin < kFirstSkin || skin >= kSkinCount) skin = kFirstSkin;
  const float l = static_cast<float>(length) - 0.18f;
  // A lorry is 0.15 inside its cells at each side, slightly narrower than a car.
  const float w = static_cast<float>(width) - 0.3f;
  // The cab keeps its length and the load takes what is left: 3 cells give 2.82 - 0.8 - 0.05 =
  // 1.97. A lorry needs at least 2 cells, as one would leave a negative load.
  const float cab = 0.8f;
  const float base = 0.12f;
  const float cabTop = 0.82f;
  const float wheel = skin == OffRoad ? 0.26f : 0.2f;
  Mesh mesh;
  // The cab at the front (-x), in the body colour.
  const float cabX = -l / 2.0f + cab / 2.0f;
  AddBox(mesh, {cab, cabTop - base, w}, {cabX, (base + cabTop) / 2.0f, 0.0f}, kBody);
  // A block sunk into the cab rather than a thin pane: it stands out 0.02 at the front, and at 0.9
  // of the width its sides stay hidden.
  AddBox(mesh, {cab * 0.3f, 0.3f, w * 0.9f}, {-l / 2.0f + 0.1f, cabTop - 0.22f, 0.0f}, kGlass);
  AddWheels(mesh, l, w, wheel, wheel, 0.14f);
  AddLights(mesh, l, w, 0.3f);

  // The load behind the cab.
  const float loadLength = l - cab - 0.05f;
  // The load runs from 0.05 behind the cab to the rear end, and the middle of that stretch is (0.8
  // + 0.05) / 2 = 0.425 for any length, since the body is centred on x = 0.
  const float loadX = cab / 2.0f + 0.025f;
  auto cargoBox = [&](float height, const Color& color) {
    AddBox(mesh, {loadLength, height, w}, {loadX, base + 0.05f + height / 2.0f, 0.0f}, color);
  };
  // The bed's top is at base + 0.22. The tipper's sides and the flatbed's posts start at that
  // height, so moving it means moving them.
  auto bed = [&](const Color& color) { AddBox(mesh, {loadLength, 0.12f, w}, {loadX, base + 0.16f, 0.0f}, color); };
  switch (skin) {
    case Taxi:
      // A minibus: windows all along, a sign on the roof.
      cargoBox(0.8f, kBody);
      // Wider than the box by 0.01 a side but shorter, so the windows show along the sides only.
      // They start at base + 0.49, above the checkers.
      AddBox(mesh, {loadLength * 0.9f, 0.26f, w + 0.02f}, {loadX, base + 0.62f, 0.0f}, kGlass);
      AddBox(mesh, {0.24f, 0.1f, w * 0.4f}, {cabX, cabTop + 0.05f, 0.0f}, kSignYellow);
      AddCheckers(mesh, loadX - loadLength / 2.0f, loadX + loadLength / 2.0f, w, base + 0.3f);
      break;
    case OffRoad:
      // A tipper of sand.
      bed(kTrim);
      for (float side : {-1.0f, 1.0f}) AddBox(mesh, {loadLength, 0.4f, 0.05f}, {loadX, base + 0.42f, side * (w / 2.0f - 0.025f)}, kTrim);
      // The sand ends at base + 0.55, 0.07 below the rim of the sides, so it looks held in by
      // them.
      AddBox(mesh, {loadLength * 0.9f, 0.3f, w * 0.86f}, {loadX, base + 0.4f, 0.0f}, kSand);
      break;
    case Police:
      // The load is navy, not the paint mask, so the car's colour shows on the cab alone.
      cargoBox(0.9f, kNavy);
      AddLightBar(mesh, cabX, cabTop, w);
      for (float side : {-1.0f, 1.0f})
        AddBox(mesh, {loadLength * 0.9f, 0.12f, 0.015f}, {loadX, base + 0.4f, side * (w / 2.0f + 0.005f)}, Hex("#FFD60A"));
      break;
    case Buggy:
      // A flatbed with a roll cage.
      bed(kChrome);
      for (float x : {loadX - loadLength / 2.0f + 0.1f, loadX + loadLength / 2.0f - 0.1f})
        for (float side : {-1.0f, 1.0f}) AddBox(mesh, {0.05f, 0.5f, 0.05f}, {x, base + 0.47f, side * (w / 2.0f - 0.05f)}, kTrim);
      // The posts stand 0.1 in from the ends of the load and are 0.05 thick, so a rail shorter by
      // 0.15 ends flush with their outer faces. It lies at their tops, base + 0.72.
      for (float side : {-1.0f, 1.0f}) AddBox(mesh, {loadLength - 0.15f, 0.05f, 0.05f}, {loadX, base + 0.72f, side * (w / 2.0f - 0.05f)}, kTrim);
      break;
    case Delivery:
      // The tallest load, up to base + 1.10, well above the cab. It is off-white, so here too only
      // the cab takes the body colour.
      cargoBox(1.05f, kOffWhite);
      for (float side : {-1.0f, 1.0f})
        AddBox(mesh, {loadLength * 0.95f, 0.16f, 0.015f}, {loadX, base + 0.5f, side * (w / 2.0f + 0.005f)}, kAmber);
      AddBox(mesh, {0.08f, 0.05f, w * 0.5f}, {cabX, cabTop + 0.025f, 0.0f}, kAmber);
      break;
    default: break;
  }
  return mesh;
}
