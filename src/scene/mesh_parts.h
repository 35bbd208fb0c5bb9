// Small helpers of the procedural models: a placement matrix, a box appended to a mesh,
// a colour from hex text.
#pragma once

#include "platform/math.h"
#include "platform/mesh.h"

namespace MeshParts {

inline engine::Matrix4x4 At(engine::Vector3 p, engine::Vector3 euler = engine::Vector3(0.0f)) {
  return engine::TRS(p, engine::Euler(euler), engine::vec3::one);
}

inline void AddBox(engine::Mesh& mesh, engine::Vector3 size, engine::Vector3 centre, const engine::Color& color) {
  mesh.Append(engine::MeshBuilder::Box(size, color), At(centre));
}

inline engine::Color Hex(const char* hex) {
  engine::Color c;
  engine::Color::TryParseHex(hex, c);
  return c;
}

}  // namespace MeshParts
