// Gathering renderers into instanced batches and streaming their instances.
#include "platform/gl/gl_instance_batches.h"

#include <cstddef>

#include "platform/gl/gl_static_batches.h"

namespace engine::gl {

// Sorts one pass's renderers into batches and lays their instances side by side in one vertex
// buffer. The order is Begin, the Adds, Upload, then Bind before drawing each batch. Adding only
// counts and records; Upload turns the counts into start positions, which Bind turns into byte
// offsets. The attribute pointers rely on the instance being eight packed vectors of four floats,
// the matrix first.
static_assert(sizeof(GlInstance) == 32 * sizeof(float), "instances are streamed as 32 packed floats");

namespace {

const int kColor = Shader::PropertyToID("_Color");
const int kSwappable = Shader::PropertyToID("_SwappableColor");
const int kAlbedo = Shader::PropertyToID("_Albedo");
const int kGray = Shader::PropertyToID("_GrayscaleIntensity");
const int kSmoothness = Shader::PropertyToID("_Smoothness");
const int kEmission = Shader::PropertyToID("_Emission");

}  // namespace

bool NeedsOwnUniforms(const MaterialPropertyBlock& block) {
  for (const MaterialProperty& p : block.properties())
    if (!GlInstanceBatches::PerInstance(p.id)) return true;
  return false;
}

GlInstanceBatches::~GlInstanceBatches() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

// Has to name the same ids as ApplyInstanceProperties: one listed only here would reach neither
// the instance nor the uniforms.
bool GlInstanceBatches::PerInstance(int id) {
  return id == kColor || id == kSwappable || id == kAlbedo || id == kGray || id == kSmoothness || id == kEmission;
}

// Albedo and grayscale share one vector, and each branch keeps the other's part, so their order
// does not matter.
void ApplyInstanceProperties(GlInstance& instance, const MaterialProperties& properties) {
  for (const MaterialProperty& p : properties) {
    const Vector4& v = p.value;
    if (p.id == kColor) instance.color = v;
    else if (p.id == kSwappable) instance.swappable = v;
    else if (p.id == kAlbedo) instance.albedoGray = Vector4(v.x, v.y, v.z, instance.albedoGray.w);
    else if (p.id == kGray) instance.albedoGray.w = v.x;
    else if (p.id == kSmoothness) instance.finish.x = v.x;
    else if (p.id == kEmission) instance.finish.y = v.x;
  }
}

void GlInstanceBatches::Begin(bool surfaces) {
  surfaces_ = surfaces;
  batches_.clear();
  entries_.clear();
}

void GlInstanceBatches::Add(const MeshRenderer& renderer, const GlMesh& mesh, const Matrix4x4& localToWorld,
                            bool anyBatch) {
  GlBatch key;
  key.mesh = mesh;
  // In a shadow pass these fields keep their defaults, so only the mesh separates batches.
  if (surfaces_) {
    key.material = renderer.material();
    key.receiveShadows = renderer.receiveShadows();
    // A scale of (-1, 1, 1) gives a negative determinant; (-1, -1, 1) gives a positive one, as two
    // flips restore the winding.
    key.mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
    if (NeedsOwnUniforms(renderer.propertyBlock())) key.own = &renderer;
  }
  const auto same = [&](const GlBatch& b) {
    return b.merged == nullptr && b.mesh.vertexArray == key.mesh.vertexArray && b.material == key.material && b.own == key.own && b.receiveShadows == key.receiveShadows &&
           b.mirrored == key.mirrored;
  };
  int batch = -1;
  // Renderers of kinds A, B, A give two batches with anyBatch and three without it, which keeps
  // the drawing order. One with its own uniforms starts a batch regardless.
  if (key.own == nullptr) {
    if (anyBatch) {
      for (std::size_t i = batches_.size(); i-- > 0;)
        if (same(batches_[i])) {
          batch = static_cast<int>(i);
          break;
        }
    } else if (!batches_.empty() && same(batches_.back())) {
      batch = static_cast<int>(batches_.size()) - 1;
    }
  }
  if (batch < 0) {
    batch = static_cast<int>(batches_.size());
    batches_.push_back(key);
  }
  ++batches_[static_cast<std::size_t>(batch)].count;

  Entry entry{batch, GlInstance{}};
  entry.instance.model = localToWorld;
  if (surfaces_) {
    // The material's values go first, so that the renderer's block overrides them.
    if (key.material != nullptr) ApplyInstanceProperties(entry.instance, key.material->properties());
    ApplyInstanceProperties(entry.instance, renderer.propertyBlock().properties());
  }
  entries_.push_back(entry);
}

void GlInstanceBatches::Add(const GlStaticGroup& group, bool visible) {
  GlBatch batch;
  // Kept by address, so the group must stay in place until the batch has been bound and drawn.
  batch.merged = &group;
  batch.mesh.vertexArray = group.vertexArray;
  batch.mesh.indexBuffer = visible ? group.visibleBuffer : group.indexBuffer;
  batch.mesh.indexCount = visible ? group.visibleCount : group.indexCount;
  batch.material = group.key.material;
  batch.receiveShadows = group.key.receiveShadows;
  batch.mirrored = group.mirrored;
  batch.count = 1;
  batches_.push_back(batch);
}

// A counting sort that keeps the order within each batch. For entries of batches 0, 1, 0 the
// starts are 0 and 2, and the entries land at 0, 2 and 1.
void GlInstanceBatches::Upload() {
  int first = 0;
  fill_.assign(batches_.size(), 0);
  for (GlBatch& batch : batches_) {
    if (batch.merged != nullptr) continue;  // no instances
    batch.first = first;
    first += batch.count;
  }
  ordered_.resize(entries_.size());
  for (const Entry& e : entries_) {
    const std::size_t b = static_cast<std::size_t>(e.batch);
    ordered_[static_cast<std::size_t>(batches_[b].first + fill_[b]++)] = e.instance;
  }
  if (buffer_ == 0) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Grows to twice the need: 100 instances make room for 200, and the size then stays until a pass
  // has more.
  if (ordered_.size() > capacity_) capacity_ = ordered_.size() * 2;
  // A fresh store each pass: the driver need not wait for the last pass's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(GlInstance)), nullptr, GL_STREAM_DRAW);
  if (!ordered_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ordered_.size() * sizeof(GlInstance)), ordered_.data());
}

void GlInstanceBatches::Bind(const GlBatch& batch) const {
  glBindVertexArray(batch.mesh.vertexArray);
  if (batch.merged != nullptr) {
    // The vertex array records the index buffer, so this has to follow its binding. It picks the
    // visible or the full triangle list.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.mesh.indexBuffer);
    // Its vertices carry their objects' values; the model matrix, the parent's, is the
    // attribute's constant value (the group's vertex array has no array there).
    const Matrix4x4& m = batch.merged->parentToWorld;
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(kInstanceModelLocation + i, &m[static_cast<int>(i)][0]);
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // ES 3.0 draws have no base instance, so the attributes are pointed at the batch's first
  // instance instead: first = 3 starts at byte 384, at 128 bytes each.
  const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(GlInstance);
  for (GLuint i = 0; i < kInstanceLocationCount; ++i)
    glVertexAttribPointer(kInstanceModelLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                          reinterpret_cast<const void*>(base + i * sizeof(Vector4)));
}

}  // namespace engine::gl
