// Template registry and instantiation.
#include "platform/templates.h"

#include "platform/app.h"
#include "platform/detail/registries.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace engine {

// Maps names to builder functions held by the running App and makes objects from them: the root is
// created first, then the builder fills it. Both steps run inside a ConstructionScope. An App must
// be current for each call here, and registering a name again replaces its builder.
void Templates::Register(std::string name, Builder builder) {
  App::current()->templates().builders.insert_or_assign(std::move(name), std::move(builder));
}

bool Templates::Has(std::string_view name) {
  const auto& builders = App::current()->templates().builders;
  return builders.find(name) != builders.end();
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
  const auto& builders = App::current()->templates().builders;
  const auto it = builders.find(templateName);
  if (it == builders.end()) {
    Log::Error("[Templates]: no template named \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  ConstructionScope scope;
  GameObject* root = GameObject::Create(std::string(templateName), parent);
  it->second(*root);
  return root;
}

GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  // The inner call has its own scope; this outer one still holds lifecycle calls back until the
  // world pose below is set.
  ConstructionScope scope;  // placed before anything wakes up
  GameObject* root = Instantiate(templateName, parent);
  if (root != nullptr) root->transform()->SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace engine
