// PropModel: puts a low-poly prop part together from boxes and cylinders, each placed,
// turned and coloured, and shares the finished mesh by name within the running App.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/mesh.h"

class PropModel {
 public:
  PropModel& Box(const engine::Vector3& size, const engine::Vector3& at, const char* color,
                 const engine::Vector3& euler = engine::vec3::zero);
  // Stands on its base at `at` and grows along its local +y (turn it with `euler`).
  PropModel& Cylinder(float bottomRadius, float topRadius, float height, int segments, const engine::Vector3& at,
                      const char* color, const engine::Vector3& euler = engine::vec3::zero);

  // Hands the mesh over (the model is empty afterwards).
  engine::Mesh Build(std::string name);

  // The App's mesh of that name, built by `make` the first time it is asked for.
  static engine::MeshHandle Shared(const std::string& name, const std::function<engine::Mesh()>& make);

 private:
  void Add(const engine::Mesh& part, const engine::Vector3& at, const engine::Vector3& euler, const char* color);
  engine::Mesh mesh_;
};
