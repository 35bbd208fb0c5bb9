// GameObject and Component front-ends; the bookkeeping lives in World.
#include "platform/game_object.h"

#include "platform/app.h"
#include "platform/detail/world.h"
#include "platform/log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go first, newest first, while the object they point at still exists.
  while (!components_.empty()) components_.pop_back();
}

// The world owns the new object; the returned pointer is borrowed.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CurrentWorld().CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Set before the refresh, which receives just the object and has to find the new flag there.
  // Under an inactive parent the flag changes while the object stays inactive in the hierarchy.
  activeSelf_ = active;
  CurrentWorld().RefreshActivity(*this);
}

// AddComponent has set typeKey_ by now; without it As could not recognise a component of a final
// class.
void GameObject::Attach(std::unique_ptr<Component> component) { CurrentWorld().Attach(*this, std::move(component)); }

// Reads the scene from the root, so an object moved under another root reports that root's scene
// with no update of its own.
int GameObject::sceneHandle() const {
  const Transform* t = &transform_;
  while (t->parent() != nullptr) t = t->parent();
  return t->gameObject()->scene_;
}

// Child objects keep their ids; a caller that reuses a whole tree has to renew each of them.
void GameObject::Renew() {
  RenewId();
  for (auto& component : components_) component->RenewId();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  for (const auto& object : detail::AllObjects()) {
    if (object->IsDestroyPending() || !object->activeInHierarchy()) continue;
    if (isPath) {
      if (object->transform_.parent() == nullptr) {
        const std::size_t slash = nameOrPath.find('/');
        if (nameOrPath.substr(0, slash) != object->name_) continue;
        // For "Canvas/Panel/Button" the root must be named "Canvas", and "Panel/Button" is looked
        // up below it. If that fails, the search goes on with the next root of the same name.
        Transform* found = object->transform_.Find(nameOrPath.substr(slash + 1));
        // The root being active says nothing about its descendants, so the object found is checked
        // itself.
        if (found != nullptr && found->gameObject()->activeInHierarchy()) return found->gameObject();
      }
    } else if (object->name_ == nameOrPath) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& object : detail::AllObjects())
    if (!object->IsDestroyPending() && object->activeInHierarchy() && object->tag_ == tag) out.push_back(object.get());
  return out;
}

Component::~Component() = default;

void Component::SetEnabledSelf(bool enabled) {
  // Before it is attached, a component has no lifecycle to run, so the flag is simply stored.
  if (gameObject_ == nullptr) {
    enabled_ = enabled;
    return;
  }
  CurrentWorld().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || IsDestroyPending()) {
    Log::Warning("Routine not started: object \"" + (gameObject_ ? gameObject_->name() : std::string()) +
                 "\" is inactive");
    return {};
  }
  App& app = *App::current();
  // The component is passed as the routine's owner, the key by which StopAllRoutines finds it
  // again.
  return app.routines().Start(this, std::move(routine), app.time().frameCount);
}

void Component::StopRoutine(RoutineHandle handle) {
  // Stopping is harmless when no App is current, unlike starting, which needs one.
  if (App::current() != nullptr) App::current()->routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (App::current() != nullptr) App::current()->routines().StopAll(this);
}

ConstructionScope::ConstructionScope() { CurrentWorld().BeginConstruction(); }
// Closing the outermost scope can run Awake and OnEnable from this destructor, so fields must be
// wired by then. The same world must be current as at the start.
ConstructionScope::~ConstructionScope() { CurrentWorld().EndConstruction(); }

namespace detail {
// This is the world's own list, not a copy, so a loop over it must not create or free objects.
const std::vector<std::unique_ptr<GameObject>>& AllObjects() { return CurrentWorld().objects(); }
}  // namespace detail

}  // namespace engine
