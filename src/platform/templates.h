// Templates: named builder functions that make an object (with children and wired
// components), the code counterpart of an editor's prefabs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

class GameObject;
class Transform;

class Templates {
 public:
  // Fills `root` (already created, named after the template, under the requested
  // parent). Lifecycle calls of everything built run after the builder returns.
  using Builder = std::function<void(GameObject& root)>;

  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
};

// Builds an instance of a template; logs and returns null for an unknown name.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
