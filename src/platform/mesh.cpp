// Mesh helpers and the primitive builders.
#include "platform/mesh.h"

#include <initializer_list>

#include "platform/detail/render_world.h"

namespace engine {

// Computes the derived data of indexed triangle meshes, merges and checks them, generates
// primitive shapes, and passes handle operations on to the current render world. The shape
// builders write through AddQuad and AddTriangle, which grow positions, normals, colours and
// texture coordinates together and give each face its own vertices. Solids whose corners are
// listed without regard to winding go through AddFace first, which orients them. Bounds are stored
// rather than worked out on demand, so Append and the builders finish by recalculating them, and
// code that moves vertices by hand must do the same.
void Mesh::RecalculateBounds() {
  bounds = Bounds();
  if (vertices.empty()) return;
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds.SetMinMax(lo, hi);
}

// The cross products are summed without normalising them first: their length is twice the
// triangle's area, which is what gives larger triangles more weight. Vertices that faces do not
// share keep their flat look, since nothing blends across them.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0.0f));
  // Comparing t + 2 with the size skips an incomplete last triangle and avoids subtracting from an
  // unsigned size, which would wrap round for an empty list.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // A triangle with an index out of range contributes nothing, rather than reading past the
    // arrays.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise from outside in a left-handed frame: (b - a) x (c - a) points outwards.
    const Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = Normalized(n);
}

void Mesh::Append(const Mesh& part, const Matrix4x4& placement, const Color& tint) {
  // Taken before any vertex is pushed, because the part's indices are shifted by it: with 24
  // vertices already here, the part's index 3 becomes 27.
  const std::size_t base = vertices.size();
  // An attribute either side has is kept for all vertices, so the arrays stay parallel.
  const bool withNormals = !normals.empty() || !part.normals.empty();
  // A tint other than white forces a colour array even when neither mesh has one, as there would
  // be nowhere else to store it.
  const bool withColors = !colors.empty() || !part.colors.empty() || !(tint == Color::White());
  const bool withUv = !uv.empty() || !part.uv.empty();
  // These resizes fill in the vertices already present, so that the pushes below land at the same
  // position in each array. An attribute that is already complete is left unchanged.
  if (withNormals) normals.resize(base, vec3::up);
  if (withColors) colors.resize(base, Color::White());
  if (withUv) uv.resize(base, Vector2(0.0f));
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: with a
  // scale of (2, 1, 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. The
  // placement's 3x3 part must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (std::size_t i = 0; i < part.vertices.size(); ++i) {
    vertices.push_back(MultiplyPoint3x4(placement, part.vertices[i]));
    if (withNormals) normals.push_back(i < part.normals.size() ? Normalized(normalMatrix * part.normals[i]) : vec3::up);
    if (withColors) colors.push_back((i < part.colors.size() ? part.colors[i] : Color::White()) * tint);
    if (withUv) uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2(0.0f));
  }
  for (std::uint32_t index : part.indices) indices.push_back(static_cast<std::uint32_t>(base) + index);
  RecalculateBounds();
}

// Reports only the first problem found. A mesh with no vertices and no indices passes, and the
// stored bounds are not compared with the vertices.
std::string Mesh::Validate() const {
  const std::size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n) return "normals do not match the vertices";
  if (!colors.empty() && colors.size() != n) return "colours do not match the vertices";
  if (!uv.empty() && uv.size() != n) return "texture coordinates do not match the vertices";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (std::uint32_t index : indices)
    if (index >= n) return "index " + std::to_string(index) + " beyond " + std::to_string(n) + " vertices";
  return {};
}

namespace MeshBuilder {

namespace {

// One flat face from four corners listed clockwise as seen from outside.
void AddQuad(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color) {
  // The index of the first new corner, so it has to be read before the pushes below.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // The first three corners decide the normal for all four, so the quad has to be flat.
  const Vector3 n = Normalized(Cross(b - a, c - a));
  for (const Vector3& v : {a, b, c, d}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(n);
    mesh.colors.push_back(color);
  }
  mesh.uv.insert(mesh.uv.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
  // Splits the quad along the a-c diagonal into a, b, c and a, c, d, which both keep the clockwise
  // order.
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Expects the corners clockwise as seen from outside and does not check it. All three get the same
// texture coordinate, the middle of the texture.
void AddTriangle(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const Vector3 n = Normalized(Cross(b - a, c - a));
  for (const Vector3& v : {a, b, c}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(n);
    mesh.colors.push_back(color);
    mesh.uv.push_back(Vector2(0.5f));
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// A flat polygon (3 or 4 corners) of a convex solid, wound so that it faces away from
// `inside` whatever order the corners come in. Corners that coincide are merged (a quad
// whose edge collapsed is a triangle); nothing is added for less than three.
void AddFace(Mesh& mesh, const Vector3& inside, std::initializer_list<Vector3> corners, const Color& color) {
  // Room for four corners; callers must not pass more distinct ones than that.
  Vector3 p[4];
  int n = 0;
  // A corner is dropped when it lies within about 1e-6 units (1e-12 squared) of the last one kept
  // or of the first one, which also catches a closing edge that has collapsed.
  for (const Vector3& c : corners)
    if (n == 0 || (SqrMagnitude(c - p[n - 1]) > 1e-12f && (n < 2 || SqrMagnitude(c - p[0]) > 1e-12f))) p[n++] = c;
  if (n < 3) return;
  // In a convex solid the inner point lies behind every face, so a negative dot product means the
  // corners wind the wrong way. The inner point must not lie in the face's own plane, where the
  // sign tells nothing.
  const bool outward = Dot(Cross(p[1] - p[0], p[2] - p[0]), p[0] - inside) >= 0.0f;
  if (n == 3) {
    if (outward) AddTriangle(mesh, p[0], p[1], p[2], color);
    else AddTriangle(mesh, p[0], p[2], p[1], color);
  } else if (outward) {
    AddQuad(mesh, p[0], p[1], p[2], p[3], color);
  } else {
    // Keeping the first corner and reversing the rest flips the winding while still walking round
    // the outline.
    AddQuad(mesh, p[0], p[3], p[2], p[1], color);
  }
}

}  // namespace

Mesh Box(const Vector3& size, const Color& color) {
  Mesh mesh;
  mesh.name = "Box";
  // Taking the absolute size keeps a negative dimension from mirroring the corners and turning the
  // faces inwards.
  const Vector3 h = glm::abs(size) * 0.5f;
  auto p = [&h](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
  AddQuad(mesh, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color);  // -z (front)
  AddQuad(mesh, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), color);      // +z
  AddQuad(mesh, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color);  // -x
  AddQuad(mesh, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color);      // +x
  AddQuad(mesh, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);      // +y
  AddQuad(mesh, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);  // -y
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments, const Color& color) {
  Mesh mesh;
  mesh.name = "Cylinder";
  segments = segments < 3 ? 3 : segments;
  auto ring = [segments](float radius, float y, int i) {
    // The modulo sends the last slice back to exactly angle 0, so its edge matches the first
    // slice's without a rounding gap.
    const float angle = 2.0f * Mathf::PI * static_cast<float>(i % segments) / static_cast<float>(segments);
    // Going round from +z towards +x is clockwise seen from above.
    return Vector3(radius * Mathf::Sin(angle), y, radius * Mathf::Cos(angle));
  };
  const Vector3 bottom(0.0f), top(0.0f, height, 0.0f);
  for (int i = 0; i < segments; ++i) {
    const Vector3 b0 = ring(bottomRadius, 0.0f, i), b1 = ring(bottomRadius, 0.0f, i + 1);
    const Vector3 t0 = ring(topRadius, height, i), t1 = ring(topRadius, height, i + 1);
    // At a top radius of 0 the two upper corners coincide, so the side becomes a triangle up to
    // the tip and the top cap is left out. With 8 segments and both radii above 0 the result has
    // 32 triangles: 16 in the sides and 8 in each cap.
    if (topRadius > 0.0f) AddQuad(mesh, b1, t1, t0, b0, color);
    else AddTriangle(mesh, b1, top, b0, color);
    if (topRadius > 0.0f) AddTriangle(mesh, top, t0, t1, color);
    if (bottomRadius > 0.0f) AddTriangle(mesh, bottom, b1, b0, color);
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Quad(float width, float depth, const Color& color) {
  Mesh mesh;
  mesh.name = "Quad";
  const float x = width * 0.5f, z = depth * 0.5f;
  AddQuad(mesh, {-x, 0.0f, -z}, {-x, 0.0f, z}, {x, 0.0f, z}, {x, 0.0f, -z}, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh RoundedBox(const Vector3& size, float bevel, const Color& color) {
  Mesh mesh;
  mesh.name = "RoundedBox";
  const Vector3 h = glm::abs(size) * 0.5f;
  // Stopping just short of half the smallest side keeps the six flat faces from shrinking to
  // nothing: for a size of (2, 1, 4), a bevel of 0.6 becomes 0.4995.
  const float b = Mathf::Clamp(bevel, 0.0f, Mathf::Min(h.x, Mathf::Min(h.y, h.z)) * 0.999f);
  const Vector3 centre(0.0f);
  // Each corner (signs sx, sy, sz) becomes three points, one on each of its faces.
  const auto onX = [&](float sx, float sy, float sz) { return Vector3(sx * h.x, sy * (h.y - b), sz * (h.z - b)); };
  const auto onY = [&](float sx, float sy, float sz) { return Vector3(sx * (h.x - b), sy * h.y, sz * (h.z - b)); };
  const auto onZ = [&](float sx, float sy, float sz) { return Vector3(sx * (h.x - b), sy * (h.y - b), sz * h.z); };
  for (float s : {-1.0f, 1.0f}) {
    AddFace(mesh, centre, {onX(s, -1, -1), onX(s, 1, -1), onX(s, 1, 1), onX(s, -1, 1)}, color);
    AddFace(mesh, centre, {onY(-1, s, -1), onY(1, s, -1), onY(1, s, 1), onY(-1, s, 1)}, color);
    AddFace(mesh, centre, {onZ(-1, -1, s), onZ(1, -1, s), onZ(1, 1, s), onZ(-1, 1, s)}, color);
  }
  // Without a bevel the three points of each corner coincide, so the edge strips and corner
  // triangles would have no area.
  if (b <= 0.0f) {
    mesh.RecalculateBounds();
    return mesh;
  }
  // The signs s and t pick one of the four edges parallel to an axis, and each strip joins the two
  // faces that meet there. Six faces, twelve strips and eight corner triangles make 44 triangles.
  for (float s : {-1.0f, 1.0f}) {
    for (float t : {-1.0f, 1.0f}) {
      AddFace(mesh, centre, {onX(s, t, -1), onY(s, t, -1), onY(s, t, 1), onX(s, t, 1)}, color);  // edges along z
      AddFace(mesh, centre, {onX(s, -1, t), onZ(s, -1, t), onZ(s, 1, t), onX(s, 1, t)}, color);  // along y
      AddFace(mesh, centre, {onY(-1, s, t), onZ(-1, s, t), onZ(1, s, t), onY(1, s, t)}, color);  // along x
    }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) AddFace(mesh, centre, {onX(sx, sy, sz), onY(sx, sy, sz), onZ(sx, sy, sz)}, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh TaperedBox(const Vector2& bottom, const Vector2& top, float height, float topShiftZ, const Color& color) {
  Mesh mesh;
  mesh.name = "TaperedBox";
  // The y of these two-dimensional sizes is the extent along z.
  const Vector2 b = glm::abs(bottom) * 0.5f, t = glm::abs(top) * 0.5f;
  const auto lo = [&](float sx, float sz) { return Vector3(sx * b.x, 0.0f, sz * b.y); };
  const auto hi = [&](float sx, float sz) { return Vector3(sx * t.x, height, sz * t.y + topShiftZ); };
  // Halfway between the centres of the bottom and top rectangles. The origin would not do, because
  // it lies in the plane of the bottom face and could not tell which way that face points.
  const Vector3 inside(0.0f, height * 0.5f, topShiftZ * 0.5f);
  AddFace(mesh, inside, {lo(-1, -1), lo(1, -1), lo(1, 1), lo(-1, 1)}, color);
  for (float s : {-1.0f, 1.0f}) {
    // A top size of 0 along x makes the two ends facing z collapse to triangles in AddFace, while
    // the sides facing x stay quads that meet in the ridge.
    AddFace(mesh, inside, {lo(s, -1), lo(s, 1), hi(s, 1), hi(s, -1)}, color);
    AddFace(mesh, inside, {lo(-1, s), lo(1, s), hi(1, s), hi(-1, s)}, color);
  }
  if (t.x > 0.0f && t.y > 0.0f) AddFace(mesh, inside, {hi(-1, -1), hi(1, -1), hi(1, 1), hi(-1, 1)}, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Sphere(float radius, int rings, int segments, const Color& color) {
  Mesh mesh;
  mesh.name = "Sphere";
  rings = rings < 2 ? 2 : rings;
  segments = segments < 3 ? 3 : segments;
  // Ring 0 is the pole at +y and the last ring the pole at -y; segments wrap round so that the
  // seam closes exactly.
  const auto point = [&](int ring, int segment) {
    const float polar = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    const float around = 2.0f * Mathf::PI * static_cast<float>(segment % segments) / static_cast<float>(segments);
    const float r = radius * Mathf::Sin(polar);
    return Vector3(r * Mathf::Sin(around), radius * Mathf::Cos(polar), r * Mathf::Cos(around));
  };
  const Vector3 centre(0.0f);
  for (int ring = 0; ring < rings; ++ring) {
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = point(ring, s), b = point(ring, s + 1), c = point(ring + 1, s + 1), d = point(ring + 1, s);
      // At a pole two of the four corners are the same point, so one is left out by hand: the
      // computed sine of pi need not be exactly 0, and on a large sphere the gap could exceed
      // AddFace's merge distance. With 4 rings and 8 segments this gives 16 triangles at the poles
      // and 32 between them.
      if (ring == 0) AddFace(mesh, centre, {a, c, d}, color);
      else if (ring == rings - 1) AddFace(mesh, centre, {a, b, c}, color);
      else AddFace(mesh, centre, {a, b, c, d}, color);
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace MeshBuilder

// The mesh is taken by value and moved on, so a caller that passes a temporary or moves its mesh
// in avoids copying the arrays.
MeshHandle Meshes::Add(Mesh mesh) { return RenderWorld::Current().AddMesh(std::move(mesh)); }
const Mesh* Meshes::Get(MeshHandle handle) { return RenderWorld::Current().GetMesh(handle); }
Mesh* Meshes::Edit(MeshHandle handle) { return RenderWorld::Current().EditMesh(handle); }
std::uint32_t Meshes::Version(MeshHandle handle) { return RenderWorld::Current().MeshVersion(handle); }
void Meshes::Remove(MeshHandle handle) { RenderWorld::Current().RemoveMesh(handle); }
MeshHandle Meshes::Find(std::string_view name) { return RenderWorld::Current().FindMesh(name); }

}  // namespace engine
