// EnvironmentSkinMeshes: what makes each environment skin a place of its own beyond its
// ground colours: the colours of its obstacles (9 city, 10 seaside, 11 snow, 12 desert,
// 13 park) and the scenery pieces of the desert (cacti, rocks, adobe houses) and the
// park (round trees, hedges, a fountain, benches). Modelled as LowPolyMeshes describes.
#pragma once

#include "platform/mesh.h"

class EnvironmentSkinMeshes {
 public:
  struct ObstacleColors {
    engine::Color cone, stone, post;
  };
  static ObstacleColors ObstaclesOf(int environmentSkin);

  static engine::Mesh Cactus(int variant);
  static engine::Mesh Rock(int variant);
  static engine::Mesh AdobeHouse(int variant);
  static engine::Mesh RoundTree(int variant);
  static engine::Mesh Hedge(int variant);
  static engine::Mesh Fountain();
  static engine::Mesh Bench();
};
