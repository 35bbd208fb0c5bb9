// EnvironmentSkinMeshes: the models of the places after the art models' three
// (scene/art/: 9 city, 10 seaside, 11 snow): the desert (12: terracotta cones, sandstone
// blocks, wooden barrier posts, adobe houses, cacti, rocks) and the park (13: pink cones,
// hedge planters, green posts, gazebos, round trees, hedges, benches, fountains).
// Modelled as LowPolyMeshes describes; house walls in the paint mask (art::kPaint) that
// the "buildings" colour group paints.
#pragma once

#include "platform/mesh.h"

class EnvironmentSkinMeshes {
 public:
  static constexpr int kDesertSkin = 12, kParkSkin = 13;

  // Whether these models serve `environmentSkin` (else the art models do).
  static bool Covers(int environmentSkin) { return environmentSkin == kDesertSkin || environmentSkin == kParkSkin; }

  static engine::Mesh Cone(int environmentSkin);
  static engine::Mesh Block(int width, int length, int environmentSkin);
  static engine::Mesh BarrierPost(int length, int environmentSkin);
  // Scenery, `variant` any integer: a cactus or a round tree; an adobe house or a
  // gazebo; a rock, or a bench, a hedge or a fountain.
  static engine::Mesh Tree(int environmentSkin, int variant);
  static engine::Mesh Building(int variant, int environmentSkin);
  static engine::Mesh Prop(int variant, int environmentSkin);
};
