// Interleaved vertex upload: position, normal, colour (four bytes), texture coordinate.
#include "platform/gl/gl_mesh_cache.h"

#include <cstring>

#include "platform/detail/render_world.h"
#include "platform/gl/gl_instance_batches.h"

namespace engine::gl {

namespace {

// Packs CPU meshes into interleaved vertex and index buffers, one GlMesh slot per handle index.
// Get compares the slot's generation and version with the world's and refills the buffers only
// when either differs, building the vertices in scratch_ through WriteVertex. The float offsets
// there and the byte offsets in SetVertexAttributes describe the same 36-byte layout, so they must
// change together. Get, Clear and the destructor make GL calls and need the context current.
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

std::uint8_t Channel(float v) {
  // Clamping first keeps the cast within a byte; adding 0.5 rounds to nearest, so 0.5 gives 128
  // and 1.0 gives 255.
  const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

void Release(GlMesh& mesh) {
  if (mesh.vertexArray != 0) glDeleteVertexArrays(1, &mesh.vertexArray);
  if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer != 0) glDeleteBuffers(1, &mesh.indexBuffer);
  // Zeroed names make a second Release of this slot do nothing.
  mesh = GlMesh{};
}

}  // namespace

void WriteVertex(float* v, const Vector3& p, const Vector3& n, const Color& c, const Vector2& t) {
  v[0] = p.x, v[1] = p.y, v[2] = p.z;
  v[3] = n.x, v[4] = n.y, v[5] = n.z;
  const std::uint8_t rgba[4] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  // The four bytes are copied raw into one float's space; assigning a float would convert the
  // value and lose the byte pattern.
  std::memcpy(&v[6], rgba, 4);
  v[7] = t.x, v[8] = t.y;
}

void SetVertexAttributes(GLsizei stride) {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  // Colour starts at byte 24 and is normalised, so a stored 255 reaches the shader as 1.0; the
  // texture coordinate follows at byte 28.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(7 * sizeof(float)));
}

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Clear() {
  for (GlMesh& mesh : slots_) Release(mesh);
  slots_.clear();
}

// The returned pointer points into slots_, so it holds only until Clear or a later Get that grows
// the vector.
const GlMesh* GlMeshCache::Get(const RenderWorld& world, MeshHandle handle) {
  const Mesh* mesh = world.GetMesh(handle);
  if (mesh == nullptr || mesh->indices.empty()) return nullptr;
  if (slots_.size() <= handle.index) slots_.resize(handle.index + 1);
  GlMesh& slot = slots_[handle.index];
  const std::uint32_t version = world.MeshVersion(handle);
  // Generation catches a handle index reused by another mesh, version an edit of the same mesh;
  // either mismatch refills the existing GL objects.
  if (slot.vertexArray != 0 && slot.generation == handle.generation && slot.version == version) return &slot;

  if (slot.vertexArray == 0) {
    glGenVertexArrays(1, &slot.vertexArray);
    glGenBuffers(1, &slot.vertexBuffer);
    glGenBuffers(1, &slot.indexBuffer);
    glBindVertexArray(slot.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
    // The vertex array records this index buffer binding, which is why the refill path below does
    // not bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indexBuffer);
    SetVertexAttributes(kStride);
    // Per-instance values: their buffer and offsets are bound with each batch.
    for (GLuint i = 0; i < kInstanceLocationCount; ++i) {
      glEnableVertexAttribArray(kInstanceModelLocation + i);
      glVertexAttribDivisor(kInstanceModelLocation + i, 1);
    }
  } else {
    glBindVertexArray(slot.vertexArray);
    // The array buffer binding is not part of the vertex array, so it must be restored before
    // glBufferData.
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
  }

  const std::size_t count = mesh->vertices.size();
  scratch_.resize(count * kFloatsPerVertex);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &scratch_[i * kFloatsPerVertex];
    const Vector3& p = mesh->vertices[i];
    // Short attribute arrays are filled per vertex: with four vertices and two normals, vertices 2
    // and 3 point up.
    const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0.0f, 1.0f, 0.0f);
    const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
    const Vector2 t = i < mesh->uv.size() ? mesh->uv[i] : Vector2(0.0f);
    WriteVertex(v, p, n, c, t);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
  slot.indexCount = static_cast<GLsizei>(mesh->indices.size());
  slot.generation = handle.generation;
  slot.version = version;
  return &slot;
}

}  // namespace engine::gl
