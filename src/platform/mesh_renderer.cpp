// Renderer registration and bounds.
#include "platform/mesh_renderer.h"

#include <cmath>

#include "platform/detail/render_world.h"

namespace engine {

// Works out world-aligned boxes for renderers and keeps each one registered with the current
// render world while it is enabled. World bounds are computed afresh on each call, from the
// transform and the local box stored in the mesh.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Bounds out;
  out.center = MultiplyPoint3x4(m, local.center);
  // Absolute values add up each local axis's reach: unit extents turned 45 degrees about y reach
  // about 1.414 along x.
  for (int row = 0; row < 3; ++row)
    out.extents[row] = std::fabs(m[0][row]) * local.extents.x + std::fabs(m[1][row]) * local.extents.y +
                       std::fabs(m[2][row]) * local.extents.z;
  return out;
}

void Renderer::OnEnable() { RenderWorld::Current().Add(*this); }
void Renderer::OnDisable() { RenderWorld::Current().Remove(*this); }

Bounds Renderer::bounds() const { return TransformBounds(transform()->localToWorldMatrix(), localBounds()); }

Bounds MeshRenderer::localBounds() const {
  const Mesh* mesh = RenderWorld::Current().GetMesh(mesh_);
  return mesh != nullptr ? mesh->bounds : Bounds();
}

bool MeshRenderer::HasGeometry() const { return RenderWorld::Current().GetMesh(mesh_) != nullptr; }

}  // namespace engine
