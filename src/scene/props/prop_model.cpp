// Prop meshes from primitive parts.
#include "scene/props/prop_model.h"

#include "scene/art/palette.h"

// The part is turned about its own origin first and then moved to `at`; its scale stays one, so
// sizes come from the primitives alone.
void PropModel::Add(const engine::Mesh& part, const engine::Vector3& at, const engine::Vector3& euler,
                    const char* color) {
  mesh_.Append(part, engine::TRS(at, engine::Euler(euler), engine::vec3::one), art::Hex(color));
}

PropModel& PropModel::Box(const engine::Vector3& size, const engine::Vector3& at, const char* color,
                          const engine::Vector3& euler) {
  Add(engine::MeshBuilder::Box(size), at, euler, color);
  return *this;
}

PropModel& PropModel::Cylinder(float bottomRadius, float topRadius, float height, int segments,
                               const engine::Vector3& at, const char* color, const engine::Vector3& euler) {
  Add(engine::MeshBuilder::Cylinder(bottomRadius, topRadius, height, segments), at, euler, color);
  return *this;
}

engine::Mesh PropModel::Build(std::string name) {
  mesh_.name = std::move(name);
  // Waits until the last part has been appended, so the bounds enclose the whole prop.
  mesh_.RecalculateBounds();
  return std::move(mesh_);
}

// Add receives only the mesh, so the name `make` passes to Build must equal `name`, or a later
// Find would miss it. When the mesh is found, `make` is not run.
engine::MeshHandle PropModel::Shared(const std::string& name, const std::function<engine::Mesh()>& make) {
  if (engine::MeshHandle found = engine::Meshes::Find(name)) return found;
  return engine::Meshes::Add(make());
}
