// Part placement helpers.
#include "scene/art/mesh_kit.h"

#include "scene/art/palette.h"

namespace art {

void Put(Mesh& model, const Mesh& part, const Vector3& position, const Color& color, const Vector3& euler,
         const Vector3& scale) {
  model.Append(part, engine::TRS(position, engine::Euler(euler), scale), color);
}

void PutPair(Mesh& model, const Mesh& part, const Vector3& position, const Color& color, const Vector3& euler) {
  Put(model, part, position, color, euler);
  Put(model, part, {-position.x, position.y, position.z}, color, {euler.x, -euler.y, -euler.z});
}

Mesh Wheel(float radius, float width, const Color& hub) {
  using engine::MeshBuilder::Cylinder;
  Mesh wheel;
  // Cylinders stand along +y: turned by -90 about z their height runs along +x.
  Put(wheel, Cylinder(radius, radius, width, 10), {-width * 0.5f, 0.0f, 0.0f}, kTyre, {0.0f, 0.0f, -90.0f});
  const Mesh cap = Cylinder(radius * 0.55f, radius * 0.42f, width * 0.12f, 8);
  Put(wheel, cap, {width * 0.5f, 0.0f, 0.0f}, hub, {0.0f, 0.0f, -90.0f});   // outwards along +x
  Put(wheel, cap, {-width * 0.5f, 0.0f, 0.0f}, hub, {0.0f, 0.0f, 90.0f});   // and along -x
  wheel.name = "Wheel";
  return wheel;
}

}  // namespace art
