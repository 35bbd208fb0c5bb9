// Merging static renderers per parent and material, and keeping the merge current.
#include "platform/gl/gl_static_batches.h"

#include <cstring>

#include "platform/detail/render_world.h"
#include "platform/transform.h"

namespace engine::gl {

namespace {

// A merged vertex: the mesh's, then its object's surface properties (instance locations 8..11).
constexpr int kValueFloats = 16;
constexpr int kFloats = kFloatsPerVertex + kValueFloats;
constexpr GLsizei kStride = kFloats * sizeof(float);

bool SameValues(const GlInstance& a, const GlInstance& b) {
  return a.color == b.color && a.swappable == b.swappable && a.albedoGray == b.albedoGray && a.finish == b.finish;
}

// Compares exactly, with no tolerance: the smallest move bakes the member again, so the merged
// vertices never drift from the transform.
bool SamePlace(const Vector3& p, const Quaternion& q, const Vector3& s, const Vector3& p2, const Quaternion& q2,
               const Vector3& s2) {
  return p == p2 && q == q2 && s == s2;
}

}  // namespace

GlStaticBatches::~GlStaticBatches() { Release(); }

// Deletes GL objects, so the context must still be current, also when the destructor calls it. The
// members stay: a caller must replace or clear them, as their group numbers no longer lead
// anywhere.
void GlStaticBatches::Release() {
  for (GlStaticGroup& g : groups_) {
    glDeleteVertexArrays(1, &g.vertexArray);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    glDeleteBuffers(1, &g.visibleBuffer);
  }
  groups_.clear();
}

// With no members left, the next Update that finds a static renderer sees a different set and
// merges from scratch.
void GlStaticBatches::Clear() {
  Release();
  members_.clear();
}

// Gives -1 for an item outside the merge and for an index out of range, so any item may be asked
// about.
int GlStaticBatches::GroupOf(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < groupOfItem_.size() ? groupOfItem_[static_cast<std::size_t>(index)] : -1;
}

void GlStaticBatches::BeginPass() { ++pass_; }

// True for the first member of a group met in a pass, so a group is drawn once however many of its
// items are listed. BeginPass forgets the marks by moving the counter on instead of clearing them.
bool GlStaticBatches::FirstInPass(int group) {
  std::uint32_t& mark = marks_[static_cast<std::size_t>(group)];
  if (mark == pass_) return false;
  mark = pass_;
  return true;
}

// Scans the static renderers afresh, then does the least that brings the buffers up to date: a
// full merge when the set changed, otherwise a rewrite of the members that moved or were
// recoloured. Item indices and parent matrices are renewed each time, and the visible cut comes
// last because it looks members up by item index.
void GlStaticBatches::Update(const RenderWorld& world) {
  const std::vector<RenderWorld::Item>& items = world.items();
  scan_.clear();
  groupOfItem_.assign(items.size(), -1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto* renderer = dynamic_cast<const MeshRenderer*>(items[i].renderer);
    if (renderer == nullptr || !renderer->isStatic()) continue;
    const Material* material = renderer->material();
    if (material != nullptr && material->transparent()) continue;  // drawn back to front
    if (NeedsOwnUniforms(renderer->propertyBlock())) continue;
    const Mesh* mesh = world.GetMesh(renderer->mesh());
    // The merge and the rewrite below dereference GetMesh unchecked and rely on this test.
    if (mesh == nullptr || mesh->indices.empty()) continue;
    const Transform* t = renderer->transform();
    Member m;
    m.renderer = renderer;
    m.mesh = renderer->mesh();
    m.meshVersion = world.MeshVersion(m.mesh);
    // What one draw call must share. The parent is part of it because vertices are baked in its
    // space: moving the parent changes one matrix and no vertices.
    m.key = {t->parent(), material, renderer->receiveShadows(), renderer->shadowCastingMode() != ShadowCasting::Off,
             items[i].layerBit};
    m.position = t->localPosition();
    m.rotation = t->localRotation();
    m.scale = t->localScale();
    m.mirrored = m.scale.x * m.scale.y * m.scale.z < 0.0f;
    if (material != nullptr) ApplyInstanceProperties(m.values, material->properties());
    // The renderer's own block goes on after the material, so its values win where both set a
    // property.
    ApplyInstanceProperties(m.values, renderer->propertyBlock().properties());
    m.item = static_cast<int>(i);
    scan_.push_back(m);
  }

  const bool merge = !SameSet();
  if (merge) {
    MergeAll(world);
  } else {
    for (std::size_t k = 0; k < members_.size(); ++k) {
      Member& merged = members_[k];
      const Member& now = scan_[k];
      // The same set can sit at other indices in this frame's item list.
      merged.item = now.item;
      if (SamePlace(merged.position, merged.rotation, merged.scale, now.position, now.rotation, now.scale) &&
          SameValues(merged.values, now.values))
        continue;
      // Moved under its parent or recoloured: its own vertices again, in place.
      merged.position = now.position;
      merged.rotation = now.rotation;
      merged.scale = now.scale;
      merged.values = now.values;
      const Mesh& mesh = *world.GetMesh(merged.mesh);
      // SameSet matched the mesh and its version, so the vertex count is that of the merge and the
      // new data fills exactly the member's old range.
      vertices_.resize(mesh.vertices.size() * kFloats);
      Bake(merged, mesh, vertices_.data());
      glBindBuffer(GL_ARRAY_BUFFER, groups_[static_cast<std::size_t>(merged.group)].vertexBuffer);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(merged.firstVertex) * kStride,
                      static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data());
    }
  }
  for (const Member& m : members_) groupOfItem_[static_cast<std::size_t>(m.item)] = m.group;
  for (GlStaticGroup& g : groups_) {
    g.parentToWorld = g.key.parent != nullptr ? g.key.parent->localToWorldMatrix() : Matrix4x4(1.0f);
    g.mirrored = glm::determinant(glm::mat3(g.parentToWorld)) < 0.0f;
  }
  CutVisible(world, merge);
}

// Keeps one index list per group with the members that at least one camera sees. Only groups where
// a member's visibility changed are rebuilt, or all of them after a merge, whose buffers are new.
void GlStaticBatches::CutVisible(const RenderWorld& world, bool all) {
  seen_.assign(world.items().size(), 0);
  for (std::size_t c = 0; c < world.cameras().size(); ++c)
    for (int index : world.VisibleItems(c)) seen_[static_cast<std::size_t>(index)] = 1;
  recut_.assign(groups_.size(), all ? 1 : 0);
  for (Member& m : members_) {
    const bool visible = seen_[static_cast<std::size_t>(m.item)] != 0;
    if (visible == m.visible) continue;
    m.visible = visible;
    recut_[static_cast<std::size_t>(m.group)] = 1;
  }
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    if (recut_[g] == 0) continue;
    GlStaticGroup& group = groups_[g];
    indices_.clear();
    for (const Member& m : members_)
      if (m.group == static_cast<int>(g) && m.visible)
        indices_.insert(indices_.end(), group.indices.begin() + m.firstIndex,
                        group.indices.begin() + m.firstIndex + m.indexCount);
    group.visibleCount = static_cast<GLsizei>(indices_.size());
    // A count of 0 marks the group as having nothing to draw; its buffer keeps the old indices.
    if (indices_.empty()) continue;
    glBindVertexArray(0);  // the element buffer binding is the vertex array's: keep theirs
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.visibleBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_DYNAMIC_DRAW);
  }
}

// Compares in order, so the same renderers listed differently count as a new set. Place and values
// are left out because Update rewrites those in place; mirroring is included because it is baked
// into the index order.
bool GlStaticBatches::SameSet() const {
  if (scan_.size() != members_.size()) return false;
  for (std::size_t k = 0; k < scan_.size(); ++k) {
    const Member& a = scan_[k];
    const Member& b = members_[k];
    if (a.renderer != b.renderer || !(a.mesh == b.mesh) || a.meshVersion != b.meshVersion || !(a.key == b.key) ||
        a.mirrored != b.mirrored)
      return false;
  }
  return true;
}

void GlStaticBatches::MergeAll(const RenderWorld& world) {
  Release();
  members_ = scan_;
  ++merges_;
  for (Member& m : members_) {
    std::size_t g = 0;
    while (g < groups_.size() && !(groups_[g].key == m.key)) ++g;
    if (g == groups_.size()) {
      GlStaticGroup group;
      group.key = m.key;
      groups_.push_back(group);
    }
    m.group = static_cast<int>(g);
  }
  // New groups start as already met in the current pass, so FirstInPass turns true for them only
  // after the next BeginPass.
  marks_.assign(groups_.size(), pass_);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    vertices_.clear();
    indices_.clear();
    for (Member& m : members_) {
      if (m.group != static_cast<int>(g)) continue;
      const Mesh& mesh = *world.GetMesh(m.mesh);
      const std::size_t first = vertices_.size() / kFloats;
      m.firstVertex = static_cast<int>(first);
      vertices_.resize(vertices_.size() + mesh.vertices.size() * kFloats);
      Bake(m, mesh, &vertices_[first * kFloats]);
      const std::size_t base = indices_.size();
      // Indices are shifted to the group's shared vertices: after a first mesh of 24 vertices, the
      // second one's index 0 becomes 24.
      for (std::uint32_t index : mesh.indices) indices_.push_back(static_cast<std::uint32_t>(first) + index);
      if (m.mirrored)  // the triangles wind the other way round in the parent's space
        for (std::size_t i = base; i + 2 < indices_.size(); i += 3) std::swap(indices_[i + 1], indices_[i + 2]);
      m.firstIndex = static_cast<int>(base);
      m.indexCount = static_cast<int>(indices_.size() - base);
      m.visible = false;
    }
    GlStaticGroup& group = groups_[g];
    // This copy in memory is what CutVisible picks the visible ranges from.
    group.indices = indices_;
    glGenVertexArrays(1, &group.vertexArray);
    glGenBuffers(1, &group.vertexBuffer);
    glGenBuffers(1, &group.indexBuffer);
    glGenBuffers(1, &group.visibleBuffer);
    glBindVertexArray(group.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, group.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    SetVertexAttributes(kStride);
    // The surface properties per vertex; the model matrix (4..7) is a constant set per draw.
    for (GLuint i = 0; i < 4; ++i) {
      // With the model matrix at 4, these are locations 8 to 11; for i = 1 that is 9, four floats
      // after the mesh's own.
      const GLuint location = kInstanceModelLocation + 4 + i;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<const void*>((kFloatsPerVertex + 4 * i) * sizeof(float)));
    }
    glBindVertexArray(0);
    group.indexCount = static_cast<GLsizei>(indices_.size());
  }
}

// Writes one member's vertices in its parent's space, kFloats apiece; `to` must have room for the
// whole mesh.
void GlStaticBatches::Bake(const Member& member, const Mesh& mesh, float* to) const {
  const Matrix4x4 local = TRS(member.position, member.rotation, member.scale);
  const glm::mat3 m(local);
  // Normals by the cofactor matrix, outward for a mirrored object too (as the shader does).
  const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  // Example: a scale of (-1, 1, 1) leaves the cofactor's x column at (1, 0, 0), so a normal of +x
  // needs this -1 to point to -x, where its face now lies.
  const float side = glm::dot(m[0], cofactor[0]) < 0.0f ? -1.0f : 1.0f;
  const GlInstance& v = member.values;
  // The order must match locations 8 to 11 of the lit vertex shader, as the block is copied whole.
  const Vector4 values[4] = {v.color, v.swappable, v.albedoGray, v.finish};
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i, to += kFloats) {
    const Vector3 p(local * Vector4(mesh.vertices[i], 1.0f));
    const Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0.0f, 1.0f, 0.0f);
    Vector3 n = cofactor * normal;
    const float length = glm::length(n);
    n = length > 1e-12f ? n * (side / length) : normal;  // flattened to nothing: any normal will do
    WriteVertex(to, p, n, i < mesh.colors.size() ? mesh.colors[i] : Color::White(),
                i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f));
    std::memcpy(to + kFloatsPerVertex, values, sizeof(values));
  }
}

}  // namespace engine::gl
