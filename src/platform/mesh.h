// Triangle meshes, the handles renderers hold to them, and builders for the primitive
// shapes that procedural models are put together from.
//
// Meshes live in the live App's renderer (Meshes::Add) and are reached by handle; a
// handle whose mesh was removed reads as empty. Vertex attributes are parallel arrays:
// positions, and optionally normals, colours and texture coordinates, one per vertex
// (the low-poly look keeps its colours in the vertices). Front faces wind clockwise as
// seen from outside, the convention of a left-handed world: on screen they are
// clockwise too, so the GL backend sets glFrontFace(GL_CW) before culling back faces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

struct MeshHandle {
  std::uint32_t index = 0;  // 0 is never issued
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(const MeshHandle&, const MeshHandle&) = default;
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty, or one per vertex
  std::vector<Color> colors;     // empty (white), or one per vertex
  std::vector<Vector2> uv;       // empty, or one per vertex
  std::vector<std::uint32_t> indices;  // three per triangle
  Bounds bounds;                 // local bounds of the vertices; see RecalculateBounds

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  void RecalculateBounds();
  // Smooth normals: each vertex gets the normalised sum of its triangles' normals
  // (weighted by area). Builders below emit separate vertices per face for flat shading.
  void RecalculateNormals();
  // Appends `part` transformed by `placement` (normals by its rotation), tinted by
  // `tint`; missing attributes are filled so the arrays stay parallel.
  void Append(const Mesh& part, const Matrix4x4& placement = Matrix4x4(1.0f), const Color& tint = Color::White());
  // Empty when the mesh is well formed; otherwise what is wrong with it.
  std::string Validate() const;
};

// Primitive shapes, centred on the origin unless said otherwise, flat-shaded, in one
// colour; combine them with Mesh::Append.
namespace MeshBuilder {
Mesh Box(const Vector3& size, const Color& color = Color::White());
// Along +y from y = 0 to `height`; a top radius of 0 gives a cone. `segments` >= 3.
Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments, const Color& color = Color::White());
// A horizontal rectangle in the plane y = 0 facing up, texture coordinates 0..1.
Mesh Quad(float width, float depth, const Color& color = Color::White());
// A box with its twelve edges cut off `bevel` deep (clamped to half the smallest side):
// the soft-cornered look of toy cars, kerbs and blocks, still flat-shaded.
Mesh RoundedBox(const Vector3& size, float bevel, const Color& color = Color::White());
// From a bottom rectangle (x, z sizes) on y = 0 to a top one at `height`, whose centre
// sits `topShiftZ` along z: cabins with sloped windscreens, roofs, ramps, wedges (a top
// size of 0 along one axis gives a ridge).
Mesh TaperedBox(const Vector2& bottom, const Vector2& top, float height, float topShiftZ = 0.0f,
                const Color& color = Color::White());
// A faceted sphere of `rings` bands (>= 2) and `segments` slices (>= 3), centred.
Mesh Sphere(float radius, int rings, int segments, const Color& color = Color::White());
}  // namespace MeshBuilder

// The live App's meshes.
class Meshes {
 public:
  static MeshHandle Add(Mesh mesh);
  // Null for an empty or stale handle. Valid until the mesh is removed or the App ends.
  static const Mesh* Get(MeshHandle handle);
  // For changing a mesh in place: its version goes up, so backends upload it again.
  static Mesh* Edit(MeshHandle handle);
  static std::uint32_t Version(MeshHandle handle);
  static void Remove(MeshHandle handle);
  // The first live mesh with that name; empty handle if none.
  static MeshHandle Find(std::string_view name);
};

}  // namespace engine
