// CarSkinMeshes: the car and lorry bodies of the car skins after the art models' three
// (scene/art/car_art.h: 0 classic, 1 sport, 2 retro), each a style of its own in shape,
// not only colour: 3 taxi, 4 off-road, 5 police, 6 buggy, 7 delivery van. Modelled as
// LowPolyMeshes describes: lengthwise along x with the front at -x, the ground at y = 0,
// the body in the paint mask (art::kPaint) that the car shader colours.
#pragma once

#include "platform/mesh.h"

class CarSkinMeshes {
 public:
  static constexpr int kFirstSkin = 3;
  static constexpr int kSkinCount = 8;

  // A car `width` x `length` cells; skins outside kFirstSkin .. kSkinCount - 1 use kFirstSkin.
  static engine::Mesh Car(int width, int length, int skin);
  // A lorry: a cab at the front and a load behind it, in the skin's style.
  static engine::Mesh Lorry(int width, int length, int skin);
};
