// Scene objects and their components, with the engine's lifecycle.
//
// Lifecycle, as every backend runs it:
// - Awake: once per component, when its object is first active in the hierarchy
//   (at AddComponent, or at the first activation of an object created inactive or
//   under an inactive parent). Awake runs whether or not the component is enabled.
// - OnEnable: right after Awake, and whenever the component becomes live again: its
//   object active in the hierarchy and (for a Behaviour) the component enabled.
// - Start: once, before the component's first FixedUpdate or Update; components that
//   become live during a frame start at the next start pass (frame begin, or just
//   before Update for those enabled by physics or input callbacks).
// - Update / FixedUpdate / LateUpdate: for live, started components, in the order in
//   which they were (last) enabled, so every frame is deterministic.
// - OnDisable: when a live component stops being live (deactivation of its object or
//   any parent, enabled = false, destruction).
// - OnDestroy: at the end of the frame of a Destroy call, after OnDisable, for
//   components that were awoken. Children go before their parents, and within an
//   object components in reverse order of addition.
// Activation walks parents before children; deactivation and destruction walk
// children before parents. Changes to the hierarchy made by these callbacks are safe:
// each walk works on a snapshot and skips objects that no longer qualify.
//
// Objects built inside a ConstructionScope (template builders, scene builders) get no
// lifecycle calls until the outermost scope closes, so builders can wire fields first,
// as an editor-made object has its fields before Awake.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "platform/type_key.h"

namespace engine {

class Component;
class Collider;
struct Collision;

class GameObject final : public Object {
 public:
  // Creates an object in the active scene, under `parent` when given (world-space
  // identity), active, with no components.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes components");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    component->typeKey_ = detail::TypeKey<T>();
    Attach(std::move(owned));
    return component;
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Depth-first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object first, then up the parents.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Active objects only: by name, or by a path from a root ("Canvas/Panel/Button").
  static GameObject* Find(std::string_view nameOrPath);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // The first live component of type T among active objects, in creation order.
  template <class T>
  static T* FindObjectOfType();

  // Scene this object belongs to (the scene of its root).
  int sceneHandle() const;

  // Issues new ids for the object and its components: Refs taken earlier go empty.
  // Pools call it when an object is handed out for a new use.
  void Renew();

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // cached; kept by World on every change
  bool freeing_ = false;
  int scene_ = 0;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name(); }
  bool CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }

  // Live: object active in the hierarchy and the component enabled.
  bool isActiveAndEnabled() const { return live_; }

  // This component as a T, or null: the exact type is compared for final classes,
  // dynamic_cast serves the rest.
  template <class T>
  T* As() {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Plain>) return typeKey_ == detail::TypeKey<Plain>() ? static_cast<T*>(this) : nullptr;
    else return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<const T>();
  }

  // Frame routines run on this component; they stop when its object is deactivated
  // or destroyed (disabling the component alone does not stop them). Starting a
  // routine on an inactive object does nothing and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

 protected:
  bool enabledSelf() const { return enabled_; }
  void SetEnabledSelf(bool enabled);

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  const void* typeKey_ = nullptr;  // the concrete type AddComponent made
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool startQueued_ = false;
  int liveIndex_ = -1;  // slot in the world's ordered live list while live
};

// A component that can be switched on and off.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabledSelf(); }
  void SetEnabled(bool enabled) { SetEnabledSelf(enabled); }
};

// Defers lifecycle calls of everything created or activated while it lives.
class ConstructionScope {
 public:
  ConstructionScope();
  ~ConstructionScope();
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

namespace detail {
// Objects in creation order, for the finders.
const std::vector<std::unique_ptr<GameObject>>& AllObjects();
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = c->template As<T>(); t != nullptr && !c->IsDestroyPending()) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = c->template As<T>(); t != nullptr && !c->IsDestroyPending()) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  GetComponents(out);
  for (Transform* child : transform_.children()) child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType() {
  for (const auto& object : detail::AllObjects()) {
    if (object->IsDestroyPending() || !object->activeInHierarchy()) continue;
    if (T* t = object->GetComponent<T>(); t != nullptr && t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

}  // namespace engine
