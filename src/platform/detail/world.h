// Engine-internal: the object store and lifecycle bookkeeping of one App. Game code
// never includes this; it goes through GameObject, Component and SceneManager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_object.h"

namespace engine {

class World {
 public:
  World();
  ~World();

  GameObject* CreateObject(std::string name, Transform* parent);
  void Attach(GameObject& object, std::unique_ptr<Component> component);

  // Activity changes of a subtree (SetActive, re-parenting, enable flags).
  void RefreshActivity(GameObject& root);
  void SetComponentEnabled(Component& component, bool enabled);

  void RequestDestroy(Object* object);
  void DestroyNow(Object* object);
  void FlushDestroys();
  // Destroys every root object of a scene (all scenes when `scene` is 0).
  void DestroyScene(int scene, bool immediate);

  void MarkDontDestroyOnLoad(GameObject& root) { root.scene_ = kDontDestroyOnLoadScene; }

  void BeginConstruction();
  void EndConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

  // Frame phases.
  void RunPendingStarts();
  enum class Phase { FixedUpdate, Update, LateUpdate };
  void RunPhase(Phase phase);
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void CompactLive();

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t LiveCount() const;

  int activeScene = 1;
  static constexpr int kDontDestroyOnLoadScene = -1;

 private:
  struct ActivityScratch {
    std::vector<GameObject*> subtree;
    std::vector<std::pair<GameObject*, ObjectId>> turnedOn, turnedOff;
  };
  ActivityScratch& AcquireScratch();
  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void MakeLive(Component& component);
  void MakeNotLive(Component& component);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void DestroyObjectTree(GameObject& root);
  void DestroyComponent(Component& component);

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> live_;                     // enable order; null for gaps
  std::size_t liveGaps_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Object*> pendingDestroy_;
  std::vector<GameObject*> constructed_;  // created during the open construction
  int constructionDepth_ = 0;
  std::vector<std::unique_ptr<ActivityScratch>> scratchStack_;  // reused by activity walks
  std::size_t scratchDepth_ = 0;
};

World& CurrentWorld();

}  // namespace engine
