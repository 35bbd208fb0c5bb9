// The car and lorry models, part by part.
#include "scene/art/car_art.h"

#include <string>

#include "scene/art/mesh_kit.h"
#include "scene/art/palette.h"

namespace art {

namespace {

using engine::MeshBuilder::Box;
using engine::MeshBuilder::Cylinder;
using engine::MeshBuilder::RoundedBox;
using engine::MeshBuilder::TaperedBox;

// Measures of one car, in world units, derived from its footprint and skin.
struct Shape {
  float width, length;        // the body
  float rideHeight, bodyHeight;
  float wheelRadius, wheelWidth, wheelInset;  // inset: from the body's ends to the axles
  // Lengths run along z. cabinShift moves the cabin's centre along z, so a negative value puts it
  // nearer the tail. cabinTaper is the whole width lost from cabin base to roof, half of it on
  // each side.
  float cabinLength, cabinTopLength, cabinHeight, cabinShift, cabinTaper;
  Color hub;
};

// Fills in the Classic measures first, then lets the other styles overwrite what differs, so a
// field not set in a case keeps its Classic value. The body stops 0.12 short of the footprint at
// each end: 2 cells give a length of 1.76.
Shape CarShape(float cellsLong, CarSkin skin) {
  Shape s{};
  s.width = 0.80f;
  s.length = cellsLong - 0.24f;
  s.rideHeight = 0.10f;
  s.bodyHeight = 0.30f;
  s.wheelRadius = 0.15f;
  s.wheelWidth = 0.12f;
  s.wheelInset = 0.33f;
  // Cars longer than 2.5 cells get a proportionally longer cabin: 2 cells give 1.76 * 0.52 = 0.92,
  // 3 cells give 2.76 * 0.62 = 1.71. Sport and Retro replace this with one ratio for every length.
  s.cabinLength = s.length * (cellsLong > 2.5f ? 0.62f : 0.52f);
  s.cabinTopLength = s.cabinLength * 0.64f;
  s.cabinHeight = 0.26f;
  s.cabinShift = -0.06f;
  s.cabinTaper = 0.10f;
  s.hub = kHub;
  switch (skin) {
    case CarSkin::Sport:
      s.bodyHeight = 0.24f;
      s.rideHeight = 0.09f;
      s.wheelRadius = 0.16f;
      s.wheelWidth = 0.15f;
      s.cabinLength = s.length * 0.44f;
      // Worked out again because the value above came from the Classic cabin length and does not
      // follow the new one.
      s.cabinTopLength = s.cabinLength * 0.45f;
      s.cabinHeight = 0.21f;
      s.cabinShift = -0.14f;
      s.hub = kGold;
      break;
    case CarSkin::Retro:
      s.bodyHeight = 0.28f;
      s.cabinLength = s.length * 0.56f;
      s.cabinTopLength = s.cabinLength * 0.86f;
      s.cabinHeight = 0.31f;
      s.cabinShift = -0.02f;
      s.cabinTaper = 0.04f;
      s.hub = kChrome;
      break;
    case CarSkin::Classic: break;
  }
  return s;
}

// Places `axles` pairs of wheels, with the first and last axle wheelInset in from the body's ends.
// Reads only the width, length, wheel and hub fields, so the lorry can pass a Shape with the rest
// left at zero.
void AddWheels(Mesh& car, const Shape& s, int axles) {
  const Mesh wheel = Wheel(s.wheelRadius, s.wheelWidth, s.hub);
  // The tyre stands slightly out of the body: at width 0.80 and wheelWidth 0.12 its centre is at
  // 0.358 and its outer face at 0.418, against the body side at 0.40.
  const float x = s.width * 0.5f - s.wheelWidth * 0.35f;
  const float front = s.length * 0.5f - s.wheelInset, back = -front;
  for (int i = 0; i < axles; ++i) {
    // Three axles land at front, 0 and back, since back is -front. The general form divides by
    // axles - 1, so it needs at least two axles.
    const float z = axles == 2 ? (i == 0 ? front : back) : front + (back - front) * static_cast<float>(i) / (axles - 1);
    // A height of one radius rests the tyre on y = 0. White leaves the tyre and hub colours as
    // Wheel made them, because Put multiplies colours.
    PutPair(car, wheel, {x, s.wheelRadius, z}, Color::White());
  }
}

// Front lights (+z) and rear lights (-z) on the body's ends at `y`.
void AddLights(Mesh& car, float width, float length, float y, bool round) {
  const float front = length * 0.5f, x = width * 0.5f - 0.12f;
  if (round) {
    const Mesh lamp = Cylinder(0.065f, 0.065f, 0.04f, 8);
    // The quarter turn about x points the cylinder's height along +z, so the lamp starts just
    // inside the nose and ends 0.03 in front of it.
    PutPair(car, lamp, {x, y, front - 0.01f}, kHeadlight, {90.0f, 0.0f, 0.0f});
  } else {
    PutPair(car, RoundedBox({0.18f, 0.08f, 0.04f}, 0.015f), {x, y, front}, kHeadlight);
  }
  PutPair(car, RoundedBox({0.16f, 0.07f, 0.04f}, 0.015f), {x, y, -front}, kTaillight);
  PutPair(car, Box({0.05f, 0.05f, 0.04f}), {width * 0.5f - 0.03f, y, front - 0.01f}, kIndicator);
}

Mesh Car(float cellsLong, CarSkin skin) {
  const Shape s = CarShape(cellsLong, skin);
  Mesh car;
  const float bodyY = s.rideHeight + s.bodyHeight * 0.5f;
  // The body's upper face, from which the cabin, wing and mirrors are measured: 0.10 + 0.30 = 0.40
  // for Classic.
  const float top = s.rideHeight + s.bodyHeight;
  AddWheels(car, s, 2);
  // Body: the painted shell over a dark sill.
  Put(car, RoundedBox({s.width - 0.04f, 0.08f, s.length - 0.1f}, 0.03f), {0.0f, s.rideHeight + 0.02f, 0.0f}, kTrim);
  Put(car, RoundedBox({s.width, s.bodyHeight, s.length}, skin == CarSkin::Retro ? 0.11f : 0.08f), {0.0f, bodyY, 0.0f},
      kPaint);
  // Cabin: glass all round, a painted roof on top.
  const float cabinWidth = s.width - 0.08f, roofWidth = cabinWidth - s.cabinTaper;
  // The base is sunk 0.01 into the body to leave no gap. The roof panel and the Classic rails
  // repeat the -0.02 given here, so change them together.
  Put(car, TaperedBox({cabinWidth, s.cabinLength}, {roofWidth, s.cabinTopLength}, s.cabinHeight, -0.02f), 
      {0.0f, top - 0.01f, s.cabinShift}, kGlass);
  // Slightly larger than the glass top and overlapping it: for Classic the glass ends at 0.65 and
  // this panel spans 0.61 to 0.67.
  Put(car, RoundedBox({roofWidth + 0.03f, 0.06f, s.cabinTopLength + 0.04f}, 0.025f),
      {0.0f, top + s.cabinHeight - 0.02f, s.cabinShift - 0.02f}, kPaint);
  // Bumpers.
  const Color bumper = skin == CarSkin::Retro ? kChrome : kTrim;
  // Each bumper is centred on a body end, so it adds 0.045 there and still leaves 0.075 of the
  // footprint free.
  for (float end : {1.0f, -1.0f})
    Put(car, RoundedBox({s.width + 0.02f, 0.08f, 0.09f}, 0.03f), {0.0f, s.rideHeight + 0.06f, end * s.length * 0.5f},
        bumper);
  AddLights(car, s.width, s.length, bodyY + 0.04f, skin == CarSkin::Retro);

  switch (skin) {
    case CarSkin::Sport: {
      // A rear wing on two posts and a white stripe over the bonnet and roof.
      const float back = -s.length * 0.5f + 0.12f;
      PutPair(car, Box({0.04f, 0.12f, 0.05f}), {0.22f, top + 0.05f, back}, kTrim);
      Put(car, RoundedBox({s.width - 0.02f, 0.035f, 0.16f}, 0.012f), {0.0f, top + 0.12f, back - 0.01f}, kPaint,
          {-6.0f, 0.0f, 0.0f});
      Put(car, Box({0.14f, 0.01f, s.length * 0.5f - s.cabinLength * 0.5f + s.cabinShift}),
          {0.0f, top + 0.001f, (s.length * 0.5f + s.cabinLength * 0.5f + s.cabinShift) * 0.5f}, kWhite);
      break;
    }
    case CarSkin::Retro: {
      // A roof sign and a chrome strip along each side.
      Put(car, RoundedBox({0.30f, 0.09f, 0.14f}, 0.03f), {0.0f, top + s.cabinHeight + 0.05f, s.cabinShift}, kHazardYellow);
      PutPair(car, Box({0.012f, 0.03f, s.length * 0.8f}), {s.width * 0.5f + 0.002f, bodyY + 0.02f, 0.0f}, kChrome);
      break;
    }
    case CarSkin::Classic: {
      // A roof rail pair and side mirrors.
      PutPair(car, Box({0.03f, 0.03f, s.cabinTopLength}), {roofWidth * 0.5f - 0.03f, top + s.cabinHeight + 0.03f, s.cabinShift - 0.02f},
              kTrim);
      break;
    }
  }
  // Outside the switch, so every style has mirrors. They reach x = 0.44, the widest point of the
  // car, within the half cell of 0.5.
  PutPair(car, RoundedBox({0.08f, 0.06f, 0.05f}, 0.015f), {cabinWidth * 0.5f + 0.04f, top + 0.04f, s.cabinShift + s.cabinLength * 0.45f},
          kPaint);
  return car;
}

// The lorry: a painted cab at the front, a cargo body behind it, three axles.
Mesh Lorry(float cellsWide, float cellsLong, CarSkin skin) {
  // The body and cabin fields stay zero; the cab and cargo below use their own measures.
  Shape s{};
  s.width = cellsWide - 0.36f;
  s.length = cellsLong - 0.24f;
  s.rideHeight = 0.14f;
  s.wheelRadius = 0.2f;
  s.wheelWidth = 0.16f;
  s.wheelInset = 0.42f;
  s.hub = skin == CarSkin::Sport ? kGold : kHub;
  Mesh lorry;
  AddWheels(lorry, s, 3);
  const float front = s.length * 0.5f;
  const float cabLength = 0.85f, cabHeight = 0.78f;
  const float cabZ = front - cabLength * 0.5f;
  // Chassis under everything.
  Put(lorry, Box({s.width - 0.3f, 0.14f, s.length - 0.2f}), {0.0f, s.rideHeight + 0.08f, 0.0f}, kTrim);
  // Cab with a windscreen and side windows.
  Put(lorry, RoundedBox({s.width, cabHeight, cabLength}, 0.1f), {0.0f, s.rideHeight + 0.1f + cabHeight * 0.5f, cabZ}, kPaint);
  Put(lorry, Box({s.width - 0.18f, 0.26f, 0.04f}), {0.0f, s.rideHeight + cabHeight - 0.12f, front + 0.001f}, kGlass);
  PutPair(lorry, Box({0.04f, 0.24f, cabLength * 0.5f}), {s.width * 0.5f + 0.001f, s.rideHeight + cabHeight - 0.12f, cabZ + 0.12f},
          kGlass);
  Put(lorry, RoundedBox({s.width + 0.04f, 0.12f, 0.1f}, 0.04f), {0.0f, s.rideHeight + 0.12f, front}, kTrim);
  Put(lorry, Box({s.width * 0.4f, 0.12f, 0.02f}), {0.0f, s.rideHeight + 0.34f, front + 0.02f}, kChrome);  // grille
  AddLights(lorry, s.width, s.length, s.rideHeight + 0.3f, skin == CarSkin::Retro);

  // The cargo runs from the tail to 0.08 behind the cab. At 4 cells the length is 3.76, so the
  // cargo is 2.83 long, from z = -1.88 to 0.95, and the cab begins at 1.03.
  const float cargoLength = s.length - cabLength - 0.08f;
  const float cargoZ = -front + cargoLength * 0.5f;
  const float deck = s.rideHeight + 0.17f;
  switch (skin) {
    case CarSkin::Sport: {  // tanker: a long drum on cradles
      // The drum's axis lies one radius above the deck, so its underside meets the deck whatever
      // the lorry's width.
      const float radius = s.width * 0.42f;
      Put(lorry, Cylinder(radius, radius, cargoLength - 0.1f, 12), {0.0f, deck + radius, -front + 0.05f}, kChrome,
          {90.0f, 0.0f, 0.0f});
      Put(lorry, Box({0.3f, 0.05f, cargoLength * 0.7f}), {0.0f, deck + 2.0f * radius, cargoZ}, kPaint);  // walkway
      for (float z : {cargoZ - cargoLength * 0.3f, cargoZ + cargoLength * 0.3f})
        Put(lorry, Box({s.width * 0.9f, radius * 0.6f, 0.1f}), {0.0f, deck + radius * 0.3f, z}, kTrim);  // cradles
      break;
    }
    case CarSkin::Retro: {  // flatbed with crates
      Put(lorry, Box({s.width, 0.08f, cargoLength}), {0.0f, deck, cargoZ}, kWood);
      // Each crate's height offset is half its own height plus 0.04, half the bed's thickness, so
      // it rests on the bed: 0.25 + 0.04 = 0.29 here. The x and z offsets do not scale; they need
      // a bed reaching 0.65 sideways and 0.8 lengthwise from its centre, which 2 x 3 cells give
      // (0.82 and 0.915).
      Put(lorry, RoundedBox({0.7f, 0.5f, 0.7f}, 0.03f), {-0.3f, deck + 0.29f, cargoZ + 0.45f}, Shade(kWood, 1.1f));
      Put(lorry, RoundedBox({0.6f, 0.4f, 0.6f}, 0.03f), {0.35f, deck + 0.24f, cargoZ - 0.35f}, kTangerine);
      Put(lorry, RoundedBox({0.55f, 0.45f, 0.55f}, 0.03f), {-0.25f, deck + 0.265f, cargoZ - 0.5f}, kSky);
      break;
    }
    case CarSkin::Classic: {  // box van: a white cargo box with a painted band
      const float height = 1.0f;
      Put(lorry, RoundedBox({s.width + 0.04f, height, cargoLength}, 0.06f), {0.0f, deck + height * 0.5f, cargoZ}, kWhite);
      // The cargo box is 0.02 wider than s.width on each side, so 0.021 keeps the band's outer
      // face just proud of it.
      PutPair(lorry, Box({0.01f, 0.18f, cargoLength * 0.9f}), {s.width * 0.5f + 0.021f, deck + height * 0.55f, cargoZ}, kPaint);
      break;
    }
  }
  return lorry;
}

// Adding 3 handles negative ids, whose remainder is negative in C++: -1 gives 2 (Retro), 4 gives 1
// (Sport). The 3 must match the number of CarSkin values.
CarSkin StyleOf(int skin) { return static_cast<CarSkin>(((skin % 3) + 3) % 3); }
// Uses the wrapped style, so ids 1 and 4 share a name such as "Car_1x2_skin1".
std::string NameOf(const char* model, int width, int length, CarSkin style) {
  return model + std::to_string(width) + "x" + std::to_string(length) + "_skin" + std::to_string(static_cast<int>(style));
}

}  // namespace

// `width` goes only into the name; the geometry depends on length and style alone.
engine::Mesh CarMesh(int width, int length, int skin) {
  const CarSkin style = StyleOf(skin);
  Mesh mesh = Car(static_cast<float>(length), style);
  mesh.name = NameOf("Car_", width, length, style);
  return mesh;
}

// Here `width` shapes the model as well: 2 cells give a body 1.64 wide.
engine::Mesh LorryMesh(int width, int length, int skin) {
  const CarSkin style = StyleOf(skin);
  Mesh mesh = Lorry(static_cast<float>(width), static_cast<float>(length), style);
  mesh.name = NameOf("Lorry_", width, length, style);
  return mesh;
}

}  // namespace art
