// Engine-internal: the render world of one App, the module that owns meshes and
// materials, keeps the live renderers, cameras, particle systems and animators, steps
// effects after LateUpdate and computes visibility at Render. The window backend walks
// it to draw (RenderBackend); game code goes through the component headers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"

namespace engine {

class RenderWorld;

// World-aligned box around a local box placed by an affine matrix.
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

// What draws a frame (the GL backend). Called at the end of RenderWorld::Render, after
// visibility is known.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(const RenderWorld& world) = 0;
};

class RenderWorld final : public AppModule {
 public:
  RenderWorld();
  ~RenderWorld() override;

  static RenderWorld& Current();
  // Unique among the render worlds of the process (a new App's world may live at the
  // address of the last one's): backends keep what they uploaded per serial.
  std::uint64_t serial() const { return serial_; }

  // A live renderer as drawn this frame.
  struct Item {
    Renderer* renderer = nullptr;
    Matrix4x4 localToWorld{1.0f};
    Bounds worldBounds;
    unsigned layerBit = 0;  // mask bit of the object's layer
  };

  // Meshes and materials.
  MeshHandle AddMesh(Mesh mesh);
  const Mesh* GetMesh(MeshHandle handle) const;
  Mesh* EditMesh(MeshHandle handle);
  std::uint32_t MeshVersion(MeshHandle handle) const;
  void RemoveMesh(MeshHandle handle);
  MeshHandle FindMesh(std::string_view name) const;
  Material* CreateMaterial(std::string name, std::string shader);
  Material* FindMaterial(std::string_view name) const;

  // Registration by the components while they are live.
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Add(Animator& animator);
  void Remove(Animator& animator);
  // Seeds for particle systems that draw their own (the same sequence in every run).
  std::uint32_t NextParticleSeed() { return ++particleSeeds_ * 2654435761u; }

  void AfterLateUpdate() override;  // animators, then particles
  void Render() override;           // visibility, then the backend

  // For the backend: all live renderers (enable order), the cameras in drawing order,
  // and per camera the items it sees (indices into items()).
  const std::vector<Item>& items() const { return items_; }
  const std::vector<Camera*>& cameras() const { return drawOrder_; }
  const std::vector<int>& VisibleItems(std::size_t cameraIndex) const { return visible_[cameraIndex]; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<Camera*>& enabledCameras() const { return cameras_; }
  void SetBackend(RenderBackend* backend) { backend_ = backend; }

  RenderSettings settings;

 private:
  void SortCameras();

  struct MeshSlot {
    std::unique_ptr<Mesh> mesh;  // null while free
    std::uint32_t generation = 1;
    std::uint32_t version = 0;
  };
  std::vector<MeshSlot> meshes_;  // index 0 unused
  std::vector<std::unique_ptr<Material>> materials_;

  std::vector<Item> items_;
  std::vector<Camera*> cameras_;    // enable order
  std::vector<Camera*> drawOrder_;  // by depth, then enable order
  std::vector<std::vector<int>> visible_;
  std::vector<std::array<Plane, 6>> planes_;  // per camera in drawOrder_, this frame
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Animator*> animators_;
  std::uint32_t particleSeeds_ = 0;
  RenderBackend* backend_ = nullptr;
  std::uint64_t serial_;
};

}  // namespace engine
