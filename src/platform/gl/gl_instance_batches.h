// One pass's renderers gathered into instanced draws: renderers of the same mesh (and,
// for surfaces, the same material and shadow switch) become one batch, drawn with one
// glDrawElementsInstanced. Each instance carries its model matrix and the surface
// properties an override block may change per object ("_Color", "_SwappableColor",
// "_Albedo", "_GrayscaleIntensity", "_Smoothness", "_Emission") as per-instance vertex
// attributes; a renderer whose block sets anything else is a batch of its own, its
// block applied as uniforms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_mesh_cache.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"

namespace engine::gl {

// Attribute locations of the per-instance values (after the mesh's 0..3).
constexpr GLuint kInstanceModelLocation = 4;  // a mat4: locations 4..7
constexpr GLuint kInstanceLocationCount = 8;  // 4..11

struct GlInstance {
  Matrix4x4 model{1.0f};
  Vector4 color{1.0f};             // "_Color"
  Vector4 swappable{1.0f};         // "_SwappableColor"
  Vector4 albedoGray{0.0f};        // "_Albedo" rgb, "_GrayscaleIntensity"
  Vector4 finish{0.15f, 0.0f, 0.0f, 0.0f};  // "_Smoothness", "_Emission"
};

// Sets the per-instance values `properties` carries (the others stay).
void ApplyInstanceProperties(GlInstance& instance, const MaterialProperties& properties);
// Whether a renderer's block sets anything the instances do not carry (uniforms of its own).
bool NeedsOwnUniforms(const MaterialPropertyBlock& block);

struct GlStaticGroup;

struct GlBatch {
  GlMesh mesh;  // a copy: the cache's slots move as it grows
  const GlStaticGroup* merged = nullptr;  // a merged group of static renderers, drawn once
  const Material* material = nullptr;
  const Renderer* own = nullptr;  // set when the renderer's block needs uniforms of its own
  bool receiveShadows = true;
  bool mirrored = false;  // a negative scale: its triangles wind the other way round
  int first = 0;  // in instances, after Upload
  int count = 0;
};

class GlInstanceBatches {
 public:
  GlInstanceBatches() = default;
  ~GlInstanceBatches();
  GlInstanceBatches(const GlInstanceBatches&) = delete;
  GlInstanceBatches& operator=(const GlInstanceBatches&) = delete;

  // Starts a pass. `surfaces`: batches keep material and shadow switch apart and the
  // instances carry the surface properties; else (the shadow pass) only the mesh counts.
  void Begin(bool surfaces);
  // Adds a renderer drawn with `mesh` at `localToWorld`. `anyBatch`: it may join any
  // earlier batch of its kind (opaque passes); else only the last one (back-to-front order).
  void Add(const MeshRenderer& renderer, const GlMesh& mesh, const Matrix4x4& localToWorld, bool anyBatch);
  // Adds a merged group of static renderers as a batch of its own: the triangles some
  // camera sees (`visible`, the camera passes) or all of them (the shadow pass).
  void Add(const GlStaticGroup& group, bool visible);
  // Puts the instances in batch order into the instance buffer.
  void Upload();
  // Batches in the order their first renderer came.
  const std::vector<GlBatch>& batches() const { return batches_; }
  // Binds the batch's mesh with its instances, or a merged group with its parent's
  // matrix (the vertex array stays bound).
  void Bind(const GlBatch& batch) const;

  // Whether a block property is carried per instance.
  static bool PerInstance(int propertyId);

 private:
  struct Entry {
    int batch;
    GlInstance instance;
  };
  bool surfaces_ = true;
  std::vector<GlBatch> batches_;
  std::vector<Entry> entries_;        // in the order added
  std::vector<GlInstance> ordered_;   // by batch
  std::vector<int> fill_;             // per batch: instances placed so far
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;  // instances the buffer holds
};

}  // namespace engine::gl
