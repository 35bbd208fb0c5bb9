// The render world: resource tables, registration, effect stepping and visibility.
#include "platform/detail/render_world.h"

#include <algorithm>

#include "platform/detail/slot_list.h"
#include "platform/log.h"
#include "platform/time.h"

namespace engine {

namespace {

// A layer outside 0 to 31 gives no bit, so it matches no culling mask and the shift stays defined;
// layer 5 gives 32. The unsigned 1 keeps layer 31 valid too.
unsigned LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace

// Mesh slot 0 is filled here and never handed out, so a handle with index 0 can stand for "no
// mesh". Serials start at 1 and differ between the worlds of one process.
RenderWorld::RenderWorld() {
  static std::uint64_t worlds = 0;  // creation count of the process
  serial_ = ++worlds;
  meshes_.resize(1);
  items_.reserve(256);
  cameras_.reserve(4);
  drawOrder_.reserve(4);
  particleSystems_.reserve(64);
  animators_.reserve(64);
}

RenderWorld::~RenderWorld() = default;

// Creates the module on first use. It dereferences the current App, so one must be live.
RenderWorld& RenderWorld::Current() { return *App::current()->GetOrAddModule<RenderWorld>(); }

// Meshes and materials --------------------------------------------------------------

MeshHandle RenderWorld::AddMesh(Mesh mesh) {
  // Bounds that are zero in both centre and extents count as not set; bounds given by the caller
  // are kept.
  if (mesh.bounds.extents == Vector3(0.0f) && mesh.bounds.center == Vector3(0.0f)) mesh.RecalculateBounds();
  // A mesh that fails validation is only reported: it is still stored and gets a normal handle.
  if (const std::string problem = mesh.Validate(); !problem.empty())
    Log::Error("[Meshes]: mesh \"" + mesh.name + "\": " + problem);
  // The lowest emptied slot is reused before the table grows. Its generation was raised by
  // RemoveMesh, so the new handle differs from those to the mesh that was there before.
  std::size_t index = 1;
  while (index < meshes_.size() && meshes_[index].mesh != nullptr) ++index;
  if (index == meshes_.size()) meshes_.emplace_back();
  MeshSlot& slot = meshes_[index];
  slot.mesh = std::make_unique<Mesh>(std::move(mesh));
  // The version carries on across reuse of the slot instead of restarting, so a copy cached by
  // version sees the new mesh as a change.
  ++slot.version;
  return {static_cast<std::uint32_t>(index), slot.generation};
}

const Mesh* RenderWorld::GetMesh(MeshHandle handle) const {
  if (handle.index == 0 || handle.index >= meshes_.size()) return nullptr;
  const MeshSlot& slot = meshes_[handle.index];
  return slot.generation == handle.generation ? slot.mesh.get() : nullptr;
}

// Asking for the mesh counts as a change, whether or not the caller writes to it. Use GetMesh for
// reading, or the version rises without need.
Mesh* RenderWorld::EditMesh(MeshHandle handle) {
  Mesh* mesh = const_cast<Mesh*>(GetMesh(handle));
  if (mesh != nullptr) ++meshes_[handle.index].version;
  return mesh;
}

std::uint32_t RenderWorld::MeshVersion(MeshHandle handle) const {
  return GetMesh(handle) != nullptr ? meshes_[handle.index].version : 0;
}

void RenderWorld::RemoveMesh(MeshHandle handle) {
  if (GetMesh(handle) == nullptr) return;
  MeshSlot& slot = meshes_[handle.index];
  slot.mesh.reset();
  ++slot.generation;  // handles to the old mesh read as empty
}

MeshHandle RenderWorld::FindMesh(std::string_view name) const {
  for (std::size_t i = 1; i < meshes_.size(); ++i)
    if (meshes_[i].mesh != nullptr && meshes_[i].mesh->name == name)
      return {static_cast<std::uint32_t>(i), meshes_[i].generation};
  return {};
}

// Each material is its own heap object, so returned pointers stay valid as the list grows. Names
// are not checked for duplicates; FindMaterial returns the earliest created.
Material* RenderWorld::CreateMaterial(std::string name, std::string shader) {
  materials_.push_back(std::make_unique<Material>(std::move(name), std::move(shader)));
  return materials_.back().get();
}

Material* RenderWorld::FindMaterial(std::string_view name) const {
  for (const auto& material : materials_)
    if (material->name() == name) return material.get();
  return nullptr;
}

// Registration ----------------------------------------------------------------------

void RenderWorld::Add(Renderer& renderer) {
  Item item;
  item.renderer = &renderer;
  detail::AppendSlot(items_, item, renderer.slot_);
}

void RenderWorld::Remove(Renderer& renderer) {
  if (!detail::EraseSlot(items_, renderer.slot_, [](Item& i) -> int& { return i.renderer->slot_; })) return;
  renderer.visible_ = false;
  // Visible lists refer to item indices: they are rebuilt at the next Render.
  for (auto& list : visible_) list.clear();
}

void RenderWorld::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
  SortCameras();
}

void RenderWorld::Remove(Camera& camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
  SortCameras();
}

void RenderWorld::Add(ParticleSystem& system) { detail::AppendSlot(particleSystems_, &system, system.slot_); }

void RenderWorld::Remove(ParticleSystem& system) {
  detail::EraseSlot(particleSystems_, system.slot_, [](ParticleSystem* s) -> int& { return s->slot_; });
}

void RenderWorld::Add(Animator& animator) { detail::AppendSlot(animators_, &animator, animator.slot_); }

void RenderWorld::Remove(Animator& animator) {
  detail::EraseSlot(animators_, animator.slot_, [](Animator* a) -> int& { return a->slot_; });
}

// The stable sort keeps cameras of equal depth in registration order. The visible lists run
// parallel to the draw order and only grow here, which is why each camera change must pass through
// this method before Render indexes them.
void RenderWorld::SortCameras() {
  drawOrder_ = cameras_;
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  if (visible_.size() < drawOrder_.size()) visible_.resize(drawOrder_.size());
}

// The frame ---------------------------------------------------------------------------

void RenderWorld::AfterLateUpdate() {
  // Animators advance before the particle systems simulate. Both loops read the size again on each
  // turn, so a system added during the pass is stepped in this same frame.
  const float dt = Time::deltaTime();
  // Index loops: a clip or an effect may not add systems, but stay safe if one does.
  for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->Advance(dt);
  for (std::size_t i = 0; i < particleSystems_.size(); ++i) {
    ParticleSystem& system = *particleSystems_[i];
    system.Simulate(system.main.useUnscaledTime ? Time::unscaledDeltaTime() : dt);
  }
}

void RenderWorld::Render() {
  // Depths may have changed since the cameras were enabled.
  for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
    // One falling neighbour pair proves the order stale: depths 0, 3, 2 fail at 3 > 2. An order
    // that still holds costs no sort.
    if (drawOrder_[i - 1]->depth() > drawOrder_[i]->depth()) {
      SortCameras();
      break;
    }
  }
  const std::size_t cameraCount = drawOrder_.size();
  if (planes_.size() < cameraCount) planes_.resize(cameraCount);
  for (std::size_t c = 0; c < cameraCount; ++c) {
    // Planes and visible lists are indexed by draw order, so they are filled only after any
    // re-sort above.
    planes_[c] = drawOrder_[c]->CalculateFrustumPlanes();
    visible_[c].clear();
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    Renderer& renderer = *item.renderer;
    const Transform* t = renderer.transform();
    // Matrix, bounds and layer bit are cached before the geometry test, so they are current even
    // for a renderer with nothing to draw.
    item.localToWorld = t->localToWorldMatrix();
    item.worldBounds = TransformBounds(item.localToWorld, renderer.localBounds());
    item.layerBit = LayerBit(renderer.gameObject()->layer());
    renderer.visible_ = false;
    if (!renderer.HasGeometry()) continue;
    for (std::size_t c = 0; c < cameraCount; ++c) {
      // The mask test comes first because it is cheaper than the box test. With layer bit 32, a
      // mask of 33 passes and a mask of 1 skips the renderer for this camera.
      if ((static_cast<unsigned>(drawOrder_[c]->cullingMask()) & item.layerBit) == 0) continue;
      if (!Camera::TestPlanesAABB(planes_[c], item.worldBounds)) continue;
      // The list stores indices into the item table, so it holds only while that table is
      // unchanged. The renderer's own flag means that at least one camera sees it.
      visible_[c].push_back(static_cast<int>(i));
      renderer.visible_ = true;
    }
  }
  // Without a backend the culling has still run, so visibility flags stay correct.
  if (backend_ != nullptr) backend_->DrawFrame(*this);
}

RenderSettings& RenderSettings::Current() { return RenderWorld::Current().settings; }

}  // namespace engine
