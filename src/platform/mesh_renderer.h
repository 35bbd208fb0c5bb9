// Renderers: what the window backend draws, with a shared material, a per-object
// override block and the visibility the engine computes every frame in every backend.
#pragma once

#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/mesh.h"

namespace engine {

enum class ShadowCasting { Off, On };

class Renderer : public Behaviour {
 public:
  // The shared material (not copied: changes show on every renderer using it).
  Material* material() const { return material_; }
  void SetMaterial(Material* material) { material_ = material; }

  // Copies the block in (an empty block removes the overrides), or out.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  // True when the renderer was inside the frustum of an enabled camera that shows its
  // layer at the last rendered frame (computed at the end of every frame, headless
  // too). False while disabled or inactive.
  bool isVisible() const { return visible_; }
  // World-aligned box around the renderer now.
  Bounds bounds() const;
  virtual Bounds localBounds() const = 0;
  // Whether there is anything to draw (a renderer without it is never visible).
  virtual bool HasGeometry() const = 0;

  ShadowCasting shadowCastingMode() const { return shadowCasting_; }
  void SetShadowCastingMode(ShadowCasting mode) { shadowCasting_ = mode; }
  bool receiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

  // Static: the renderer keeps its place under its parent (scenery), which may move. A
  // backend may merge static opaque renderers of one parent and material into one mesh,
  // drawn at once; every change still shows, it only costs a merge again.
  bool isStatic() const { return static_; }
  void SetStatic(bool isStatic) { static_ = isStatic; }

 protected:
  Renderer() = default;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class RenderWorld;
  Material* material_ = nullptr;
  MaterialPropertyBlock block_;
  ShadowCasting shadowCasting_ = ShadowCasting::On;
  bool receiveShadows_ = true;
  bool static_ = false;
  bool visible_ = false;
  int slot_ = -1;  // index in the render world while live
};

class MeshRenderer final : public Renderer {
 public:
  MeshHandle mesh() const { return mesh_; }
  void SetMesh(MeshHandle mesh) { mesh_ = mesh; }
  // The mesh's bounds; a point at the origin without a mesh.
  Bounds localBounds() const override;
  bool HasGeometry() const override;

 private:
  MeshHandle mesh_;
};

}  // namespace engine
