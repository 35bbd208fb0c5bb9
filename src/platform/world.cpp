// Object store and lifecycle bookkeeping (see game_object.h for the rules).
#include "platform/detail/world.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/log.h"

namespace engine {

// Keeps the game objects alive through objects_ and takes their components from Awake through
// Start and the frame phases to OnDestroy. live_ lists the components that get phase calls, while
// pendingStart_, pendingDestroy_ and constructed_ hold work for RunPendingStarts, FlushDestroys
// and EndConstruction. Callbacks may create, switch or destroy objects in the middle of a loop, so
// loops that call out walk by index, and ids noted beforehand tell through Object::Alive whether a
// pointer may still be used. A component that stops being live only blanks its slot, and
// CompactLive closes the gaps later.
World& CurrentWorld() { return App::current()->world(); }

World::World() {
  live_.reserve(1024);
  pendingStart_.reserve(256);
  pendingDestroy_.reserve(64);
}

World::~World() = default;

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* object = owned.get();
  object->scene_ = activeScene;
  objects_.push_back(std::move(owned));
  if (parent != nullptr) {
    object->transform_.parent_ = parent;
    parent->children_.push_back(&object->transform_);
    // Under an inactive parent the new object starts inactive, so Attach leaves its components
    // asleep until Activate reaches them.
    object->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  if (constructing()) constructed_.push_back(object);
  return object;
}

// Takes ownership. Outside construction, a component on an active object gets Awake, and OnEnable
// if enabled, before this returns; otherwise both wait for Activate.
void World::Attach(GameObject& object, std::unique_ptr<Component> owned) {
  Component* component = owned.get();
  component->gameObject_ = &object;
  object.components_.push_back(std::move(owned));
  if (constructing()) {
    constructed_.push_back(&object);
    return;
  }
  if (!object.activeInHierarchy_) return;
  const ObjectId id = component->id();
  // Set before the call, so that an Activate triggered from inside Awake does not call it a second
  // time.
  component->awoken_ = true;
  component->Awake();
  // Awake may have destroyed or disabled the component, switched its object off, or already made
  // it live by toggling it.
  if (Object::Alive(id) && component->enabled_ && object.activeInHierarchy_ && !component->live_ &&
      !component->IsDestroyPending())
    MakeLive(*component);
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  const std::size_t first = out.size();
  out.push_back(&root);
  // `out` serves as its own queue and grows while it is read: a root with children A and B, where
  // A has child C, gives root, A, B, C.
  for (std::size_t i = first; i < out.size(); ++i) {
    // Breadth-first keeps parents before children; siblings keep their order.
    for (Transform* child : out[i]->transform_.children_) out.push_back(child->gameObject());
  }
}

World::ActivityScratch& World::AcquireScratch() {
  // One set of buffers per nesting level (callbacks may change activity again), kept
  // for reuse so that pools switching objects on and off do not allocate.
  if (scratchDepth_ == scratchStack_.size()) scratchStack_.push_back(std::make_unique<ActivityScratch>());
  // Each buffer set is a separate heap object, so this reference survives a nested call that grows
  // scratchStack_. The caller must lower scratchDepth_ when done.
  ActivityScratch& scratch = *scratchStack_[scratchDepth_++];
  scratch.subtree.clear();
  scratch.turnedOn.clear();
  scratch.turnedOff.clear();
  return scratch;
}

// All flags are settled before the first callback runs, so callbacks see a consistent hierarchy.
// Switching off then runs children first, and switching on runs parents first.
void World::RefreshActivity(GameObject& root) {
  ActivityScratch& scratch = AcquireScratch();
  CollectSubtree(root, scratch.subtree);
  // Record ids as well: a callback may destroy objects further down the lists.
  for (GameObject* object : scratch.subtree) {
    const Transform* parent = object->transform_.parent_;
    // Parents come earlier in the list, so this reads the parent's new state, not its old one.
    const bool parentActive = parent == nullptr || parent->gameObject()->activeInHierarchy_;
    const bool now = object->activeSelf_ && parentActive;
    if (now == object->activeInHierarchy_) continue;
    object->activeInHierarchy_ = now;
    (now ? scratch.turnedOn : scratch.turnedOff).push_back({object, object->id()});
  }
  for (std::size_t i = scratch.turnedOff.size(); i-- > 0;) {
    const auto [object, id] = scratch.turnedOff[i];
    // An earlier callback may have switched the object on again, in which case it is left alone.
    if (Object::Alive(id) && !object->activeInHierarchy_) Deactivate(*object);
  }
  if (constructing()) {
    for (const auto& entry : scratch.turnedOn) constructed_.push_back(entry.first);
  } else {
    for (const auto& [object, id] : scratch.turnedOn)
      if (Object::Alive(id) && object->activeInHierarchy_) Activate(*object);
  }
  --scratchDepth_;
}

void World::Activate(GameObject& object) {
  const ObjectId objectId = object.id();
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    // Checked on each round because the previous component's callback may have destroyed the
    // object or switched it off.
    if (!Object::Alive(objectId) || !object.activeInHierarchy_) return;
    Component* component = object.components_[i].get();
    if (component->IsDestroyPending()) continue;
    const ObjectId id = component->id();
    // Awake runs once in a component's life; later activations go straight to OnEnable.
    if (!component->awoken_) {
      component->awoken_ = true;
      component->Awake();
      if (!Object::Alive(id)) continue;
    }
    if (component->enabled_ && object.activeInHierarchy_ && !component->live_) MakeLive(*component);
  }
}

void World::Deactivate(GameObject& object) {
  RoutineScheduler& routines = App::current()->routines();
  for (std::size_t i = object.components_.size(); i-- > 0;) {
    // OnDisable may remove several components at once, leaving i past the end of the shortened
    // list.
    if (i >= object.components_.size()) continue;
    Component* component = object.components_[i].get();
    // Routines stop for disabled components too. SetComponentEnabled, by contrast, does not stop
    // them.
    routines.StopAll(component);
    if (component->live_) MakeNotLive(*component);
  }
}

void World::MakeLive(Component& component) {
  component.live_ = true;
  component.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&component);
  // startQueued_ keeps a component that is toggled several times before its first Start from being
  // queued twice.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    pendingStart_.push_back(&component);
  }
  // Comes last, since OnEnable may disable or destroy the component again.
  component.OnEnable();
}

void World::MakeNotLive(Component& component) {
  component.live_ = false;
  if (component.liveIndex_ >= 0 && static_cast<std::size_t>(component.liveIndex_) < live_.size()) {
    // Blanked rather than erased, so a running phase loop and the liveIndex_ of other components
    // stay valid.
    live_[component.liveIndex_] = nullptr;
    ++liveGaps_;
  }
  component.liveIndex_ = -1;
  component.OnDisable();
}

void World::SetComponentEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  if (enabled) {
    // When a condition fails only the flag changes, and Activate reads it later.
    if (component.awoken_ && !component.live_ && component.gameObject_->activeInHierarchy_ &&
        !component.IsDestroyPending() && !constructing())
      MakeLive(component);
  } else if (component.live_) {
    MakeNotLive(component);
  }
}

void World::BeginConstruction() { ++constructionDepth_; }

void World::EndConstruction() {
  // Constructions nest; only the outermost end wakes the objects.
  if (--constructionDepth_ > 0) return;
  std::vector<GameObject*> built;
  // Swapped out so that construction begun by a callback fills a fresh list. An object is listed
  // once for its creation and once per attached component, but Activate skips what is already
  // awake and live.
  built.swap(constructed_);
  std::vector<ObjectId> ids;
  ids.reserve(built.size());
  for (GameObject* o : built) ids.push_back(o->id());
  for (std::size_t i = 0; i < built.size(); ++i)
    if (Object::Alive(ids[i]) && built[i]->activeInHierarchy_ && !built[i]->IsDestroyPending()) Activate(*built[i]);
}

void World::RunPendingStarts() {
  // Index loop: Start may enable more components, which start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* component = pendingStart_[i];
    if (component == nullptr) continue;
    component->startQueued_ = false;
    // A component disabled since it was queued is dropped here; its cleared startQueued_ lets
    // MakeLive queue it again.
    if (!component->live_ || component->started_) continue;
    component->started_ = true;
    component->Start();
  }
  pendingStart_.clear();
}

void World::RunPhase(Phase phase) {
  // The count is fixed on entry, so components made live during the phase wait for the next one.
  // CompactLive must not run inside this loop, as it moves slots.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = live_[i];
    if (component == nullptr || !component->started_) continue;
    switch (phase) {
      case Phase::FixedUpdate: component->FixedUpdate(); break;
      case Phase::Update: component->Update(); break;
      case Phase::LateUpdate: component->LateUpdate(); break;
    }
  }
}

// Unlike RunPhase this does not look at started_, so a live component can be told before its Start
// has run.
void World::BroadcastPause(bool paused) {
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = live_[i]) c->OnApplicationPause(paused);
}

void World::BroadcastFocus(bool focused) {
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = live_[i]) c->OnApplicationFocus(focused);
}

void World::CompactLive() {
  if (liveGaps_ == 0) return;
  std::size_t out = 0;
  for (Component* component : live_) {
    if (component == nullptr) continue;
    // MakeNotLive finds the slot through this index, so it must follow the move: [A, null, B]
    // becomes [A, B] and B's index goes from 2 to 1.
    component->liveIndex_ = static_cast<int>(out);
    live_[out++] = component;
  }
  live_.resize(out);
  liveGaps_ = 0;
}

std::size_t World::LiveCount() const { return live_.size() - liveGaps_; }

// Only marks and queues; the object stays usable until FlushDestroys, and repeated requests are
// ignored.
void World::RequestDestroy(Object* object) {
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.push_back(object);
}

void World::DestroyNow(Object* object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    DestroyObjectTree(*gameObject);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponent(*component);
  }
}

void World::FlushDestroys() {
  // Repeats because OnDestroy may request more destruction, which lands in the emptied queue.
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    std::vector<ObjectId> ids;
    ids.reserve(batch.size());
    // Noted before anything is freed: destroying a parent also frees a child queued in the same
    // batch, whose pointer must then not be read.
    for (Object* o : batch) ids.push_back(o->id());
    for (std::size_t i = 0; i < batch.size(); ++i)
      if (Object::Alive(ids[i])) DestroyNow(batch[i]);
  }
}

void World::DestroyScene(int scene, bool immediate) {
  // Collected first because destroying edits objects_. Scene 0 selects the roots of all scenes.
  std::vector<GameObject*> roots;
  for (const auto& object : objects_)
    if (object->transform_.parent_ == nullptr && (scene == 0 || object->scene_ == scene)) roots.push_back(object.get());
  std::vector<ObjectId> ids;
  for (GameObject* r : roots) ids.push_back(r->id());
  for (std::size_t i = roots.size(); i-- > 0;) {
    if (!Object::Alive(ids[i])) continue;
    if (immediate) DestroyObjectTree(*roots[i]);
    else RequestDestroy(roots[i]);
  }
}

void World::DestroyComponent(Component& component) {
  GameObject* owner = component.gameObject_;
  const ObjectId id = component.id();
  component.destroyPending_ = true;
  App::current()->routines().StopAll(&component);
  if (component.live_) MakeNotLive(component);
  if (Object::Alive(id) && component.awoken_) component.OnDestroy();
  // OnDestroy may have destroyed the owner and this component with it, so neither may be touched
  // then.
  if (!Object::Alive(id)) return;
  for (Component*& pending : pendingStart_)
    if (pending == &component) pending = nullptr;
  auto& list = owner->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      list.erase(it);
      break;
    }
  }
}

void World::DestroyObjectTree(GameObject& root) {
  const ObjectId rootId = root.id();
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // Marked before any callback, so a RequestDestroy for an object of this tree is ignored.
  for (GameObject* o : subtree) o->destroyPending_ = true;
  std::vector<ObjectId> ids;
  for (GameObject* o : subtree) ids.push_back(o->id());
  RoutineScheduler& routines = App::current()->routines();
  // Children before parents; components newest first.
  for (std::size_t i = subtree.size(); i-- > 0;) {
    if (!Object::Alive(ids[i])) continue;
    auto& list = subtree[i]->components_;
    for (std::size_t k = list.size(); k-- > 0;) {
      if (k >= list.size()) continue;
      Component* c = list[k].get();
      c->destroyPending_ = true;
      routines.StopAll(c);
      if (c->live_) MakeNotLive(*c);
    }
  }
  // A separate pass, so every OnDisable in the tree comes before the first OnDestroy.
  for (std::size_t i = subtree.size(); i-- > 0;) {
    if (!Object::Alive(ids[i])) continue;
    auto& list = subtree[i]->components_;
    for (std::size_t k = list.size(); k-- > 0;) {
      if (k >= list.size()) continue;
      Component* c = list[k].get();
      if (c->awoken_) {
        c->awoken_ = false;  // OnDestroy once
        c->OnDestroy();
      }
    }
  }
  if (!Object::Alive(rootId)) return;
  // Callbacks may have moved objects in or out: free what is below the root now.
  subtree.clear();
  CollectSubtree(root, subtree);
  if (Transform* parent = root.transform_.parent_) {
    auto& siblings = parent->children_;
    // The parent survives, so its child list must lose the pointer before the root is freed.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform_), siblings.end());
    root.transform_.parent_ = nullptr;
  }
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_)
      for (Component*& pending : pendingStart_)
        if (pending == c.get()) pending = nullptr;
    for (GameObject*& built : constructed_)
      if (built == o) built = nullptr;
  }
  // EndConstruction reads the id of each entry without a null test, so blanks may not stay in this
  // list.
  std::erase(constructed_, nullptr);
  for (GameObject* o : subtree) {
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
    o->freeing_ = true;
  }
  // One pass frees the whole subtree (erasing the owners deletes the objects).
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->freeing_; });
}

}  // namespace engine
