// LowPolyMeshes: the procedural models of the game (cars and lorries per skin, cones,
// blocks, barriers, key, coin, ground, roads, lane marks and scenery), from the models
// of scene/art (put together from the engine's primitive shapes with their colours in
// the vertices). Each is added to the App's mesh table once, by name, and shared by
// every object that shows it.
//
// Conventions: y up, the ground at y = 0. Car bodies are turned to face -x (the body
// sits at local yaw 90 under its car, so the front faces the car's +z); everything else
// stands as modelled. Vertices whose colour alpha is below 1 (art::kPaint) are where
// the car shader puts the body colour.
#pragma once

#include <string>

#include "platform/mesh.h"

class LowPolyMeshes {
 public:
  // A car body `width` x `length` cells; skins differ in shape details.
  static engine::MeshHandle Car(int width, int length, int skin);
  static engine::MeshHandle Lorry(int width, int length, int skin);
  static engine::MeshHandle Cone(int skin);
  static engine::MeshHandle Block(int width, int length, int skin);
  static engine::MeshHandle BarrierPost(int length, int skin);
  static engine::MeshHandle BarrierArm(int length);
  static engine::MeshHandle Key();
  static engine::MeshHandle Coin();
  // A flat rectangle from (x0, z0) to (x1, z1) at height y, one colour.
  static engine::MeshHandle Flat(const std::string& name, float x0, float z0, float x1, float z1, float y,
                                 const engine::Color& color);
  // Dashed centre line along x from x0 to x1 (or along z when `alongZ`).
  static engine::MeshHandle Dashes(const std::string& name, float from, float to, bool alongZ);
  static engine::MeshHandle Tree(int skin, int variant = 0);
  // Small scenery: bushes, benches, rocks, umbrellas, snowmen (art::PropMesh).
  static engine::MeshHandle Prop(int variant, int skin);
  // A low kerb one unit long along x, stretched by its scale.
  static engine::MeshHandle Kerb();
  static engine::MeshHandle Building(int variant, int skin);
  static engine::MeshHandle LampPost();

  // The palette of the scenery of an environment skin (9 city, 10 seaside, 11 snow,
  // 12 desert, 13 park):
  // ground, road, board asphalt, lane marks, accent, pavement beside the roads, and the
  // sky (camera background and fog).
  struct Theme {
    engine::Color ground, road, asphalt, mark, accent, pavement, sky;
  };
  static Theme ThemeFor(int environmentSkin);

 private:
  static engine::MeshHandle Share(const std::string& name, engine::Mesh (*build)(int, int, int), int a, int b, int c);
};
