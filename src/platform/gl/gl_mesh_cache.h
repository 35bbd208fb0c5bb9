// GPU copies of the App's meshes, kept by mesh handle and uploaded again when a mesh's
// version moves (Meshes::Edit) or its slot holds a new mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/mesh.h"

namespace engine {
class RenderWorld;
}

namespace engine::gl {

// A mesh vertex as uploaded: 3 position, 3 normal, 1 packed colour (four bytes), 2 uv.
constexpr int kFloatsPerVertex = 9;
void WriteVertex(float* to, const Vector3& position, const Vector3& normal, const Color& color, const Vector2& uv);
// Points attribute locations 0..3 of the bound vertex array at the bound buffer's
// vertices, `stride` bytes apart (a mesh vertex may be followed by values of its own).
void SetVertexAttributes(GLsizei stride);

struct GlMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  std::uint32_t generation = 0;
  std::uint32_t version = 0;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // The uploaded mesh (uploading first when needed); null for an empty or stale
  // handle or a mesh without triangles.
  const GlMesh* Get(const RenderWorld& world, MeshHandle handle);
  // Frees every buffer (the context is about to go).
  void Clear();

 private:
  std::vector<GlMesh> slots_;  // by handle index
  std::vector<float> scratch_;
};

}  // namespace engine::gl
