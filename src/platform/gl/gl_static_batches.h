// Static renderers merged: the opaque renderers marked static (Renderer::SetStatic: the
// scenery) that share a parent, material, shadow switches and layer become one mesh in
// the parent's space, drawn with one call at the parent's matrix, so the parent may move
// (a level's layout sliding into place) without merging anything again. The merged
// vertices carry each object's surface properties ("_Color", "_SwappableColor", ...),
// so houses of one street painted differently stay one draw.
//
// A camera pass draws the triangles of the members a camera sees (cut again when what
// the cameras see changes); the shadow pass all of them.
//
// Every frame the static renderers are compared with what was merged: another set
// (one enabled, disabled or destroyed, another mesh or an edited one, another parent or
// material) merges everything again; an object moved under its parent or given other
// colours has only its own vertices written again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_instance_batches.h"
#include "platform/mesh_renderer.h"

namespace engine {
class RenderWorld;
class Transform;
}  // namespace engine

namespace engine::gl {

// What renderers of one merged group share.
struct GlStaticKey {
  const Transform* parent = nullptr;  // null: the world
  const Material* material = nullptr;
  bool receiveShadows = true;
  bool castShadows = true;
  unsigned layerBit = 0;
  friend bool operator==(const GlStaticKey&, const GlStaticKey&) = default;
};

struct GlStaticGroup {
  GlStaticKey key;
  GLuint vertexArray = 0, vertexBuffer = 0;
  GLuint indexBuffer = 0;  // every member's triangles (the shadow pass)
  GLsizei indexCount = 0;
  GLuint visibleBuffer = 0;  // the triangles of the members some camera sees (the camera passes)
  GLsizei visibleCount = 0;
  std::vector<std::uint32_t> indices;  // a copy of every member's, the visible ones are cut from
  Matrix4x4 parentToWorld{1.0f};  // this frame's
  bool mirrored = false;          // the parent's scale is negative
};

class GlStaticBatches {
 public:
  GlStaticBatches() = default;
  ~GlStaticBatches();
  GlStaticBatches(const GlStaticBatches&) = delete;
  GlStaticBatches& operator=(const GlStaticBatches&) = delete;

  // Once per frame before the passes (the world's visibility is known): finds the static
  // renderers and merges again what changed.
  void Update(const RenderWorld& world);
  // The merged group that draws item `index` of the world this frame, or -1.
  int GroupOf(int index) const;
  const GlStaticGroup& group(int index) const { return groups_[static_cast<std::size_t>(index)]; }
  // A pass draws each group once: true the first time a group is asked after BeginPass.
  void BeginPass();
  bool FirstInPass(int group);
  // Frees every buffer (another world, or the context is about to go).
  void Clear();
  // Full merges so far (a frame that merges is a cost worth knowing of).
  int merges() const { return merges_; }

 private:
  struct Member {
    const MeshRenderer* renderer = nullptr;
    MeshHandle mesh;
    std::uint32_t meshVersion = 0;
    GlStaticKey key;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    GlInstance values;  // the surface properties (its model matrix unused)
    bool mirrored = false;  // its own scale is negative: its triangles are turned round
    int item = 0;           // in the world's items this frame
    int group = -1;
    int firstVertex = 0;  // in its group's buffer
    int firstIndex = 0, indexCount = 0;  // in its group's indices
    bool visible = false;  // to some camera, as the visible triangles were last cut
  };
  bool SameSet() const;
  void MergeAll(const RenderWorld& world);
  // Writes `member`'s vertices (in its parent's space, with its values) to `to`.
  void Bake(const Member& member, const Mesh& mesh, float* to) const;
  void Release();
  // Cuts the visible triangles of the groups whose members' visibility changed.
  void CutVisible(const RenderWorld& world, bool all);

  std::vector<Member> members_;  // merged, in the world's item order
  std::vector<Member> scan_;     // this frame's static renderers
  std::vector<GlStaticGroup> groups_;
  std::vector<int> groupOfItem_;
  std::vector<std::uint8_t> seen_;  // per item: some camera sees it this frame
  std::vector<std::uint8_t> recut_;  // per group
  std::vector<std::uint32_t> marks_;  // per group: the pass that drew it
  std::uint32_t pass_ = 0;
  std::vector<float> vertices_;  // scratch
  std::vector<std::uint32_t> indices_;
  int merges_ = 0;
};

}  // namespace engine::gl
