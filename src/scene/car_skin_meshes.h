// CarSkinMeshes: the car and lorry bodies of every car skin, each skin a style of its
// own in shape, not only colour (0 classic, 1 sport, 2 retro, 3 taxi, 4 off-road,
// 5 police, 6 buggy, 7 delivery van). Modelled as LowPolyMeshes describes: lengthwise
// along x with the front at -x, the ground at y = 0, vertex white where the car shader
// puts the body colour.
#pragma once

#include "platform/mesh.h"

class CarSkinMeshes {
 public:
  static constexpr int kSkinCount = 8;

  // A car `width` x `length` cells; skins outside 0 .. kSkinCount - 1 use skin 0.
  static engine::Mesh Car(int width, int length, int skin);
  // A lorry: a cab at the front and a load behind it, in the skin's style.
  static engine::Mesh Lorry(int width, int length, int skin);
};
