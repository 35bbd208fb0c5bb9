// Pools: creation and naming of copies, the fetch and growth rules, weighted picks,
// weight sharing, hierarchy-free copies, renewal on hand-out, and the manager's registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pool/pool_manager.h"
#include "framework/tween/tween_extensions.h"
#include "platform/engine_fixture.h"
#include "platform/random.h"
#include "platform/templates.h"

namespace Korvane::Core {
namespace {

// Drives pools through the PoolManager's static calls, with two templates whose Marker value tells
// which prefab a copy came from: 1 for Car, 2 for Bus. The tests share one round trip: AddPool
// builds inactive copies, a fetch hands one out and activates it, and deactivating it makes it
// free again. The fixture registers the templates before any pool is made, since building copies
// needs them, and it creates the manager that the static calls work on. Setup errors are checked
// through the engine log, and two tests destroy the fixture's manager to see what happens without
// it or with one built by hand.
struct Marker : engine::Behaviour {
  int kind = 0;
};

class PoolTest : public engine::testing::EngineTest {
 protected:
  // The base SetUp runs first, so the templates and the manager are added to an engine that is
  // already set up.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Templates::Register("Car", [](engine::GameObject& root) { root.AddComponent<Marker>()->kind = 1; });
    engine::Templates::Register("Bus", [](engine::GameObject& root) { root.AddComponent<Marker>()->kind = 2; });
    manager = engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
  }
  // A plain pointer that is not cleared when its object dies; the two tests that destroy the
  // manager do not read it afterwards.
  PoolManager* manager = nullptr;
};

// Lists copies in pool order. A reference that has gone empty shows as "(gone)", so a failed
// comparison prints which slot lost its copy instead of dereferencing nothing.
std::vector<std::string> Names(const Pool& pool) {
  std::vector<std::string> names;
  for (const auto& ref : pool.pooledObjects) names.push_back(ref ? ref->name() : "(gone)");
  return names;
}

TEST_F(PoolTest, FullPoolGrowsByOneCopyOnlyWhenAllowed) {
  Pool* growing = PoolManager::AddPool(PoolSettings("Cars", "Car", 3, true));
  Pool* fixed = PoolManager::AddPool(PoolSettings("Fixed", "Car", 1, false));
  ASSERT_NE(growing, nullptr);
  EXPECT_TRUE(growing->isRuntimeCreated);
  EXPECT_EQ(Names(*growing), (std::vector<std::string>{"Car 1", "Car 2", "Car 3"}));
  for (const auto& ref : growing->pooledObjects) EXPECT_FALSE(ref->activeSelf()) << "copies start free";

  std::vector<engine::GameObject*> taken;
  // Four fetches from a pool of three: the first three use up the initial copies, and the fourth
  // finds none free and makes the pool grow by one.
  for (int i = 0; i < 4; ++i) taken.push_back(growing->GetPooledObject());
  EXPECT_EQ(taken[0]->name(), "Car 1");
  EXPECT_TRUE(taken[0]->activeSelf()) << "pooled objects come out activated";
  // The name of a copy added by growth has an extra "e", and its number is not its place in the
  // list: the fourth copy is e5, not e4.
  EXPECT_EQ(taken[3]->name(), "Car e5");
  EXPECT_EQ(growing->pooledObjects.size(), 4u);

  // The single copy goes out and stays active, so the second fetch has nothing to give. Growth is
  // off, so it returns null and the list keeps its one entry.
  ASSERT_NE(fixed->GetPooledObject(), nullptr);
  EXPECT_EQ(fixed->GetPooledObject(), nullptr);
  EXPECT_EQ(fixed->pooledObjects.size(), 1u);

  // Deactivation returns a copy; the first free one in list order goes out next.
  taken[2]->SetActive(false);
  // Freed in the order 2, 1 on purpose: getting taken[1] back shows that list position decides,
  // not which copy was returned first.
  taken[1]->SetActive(false);
  EXPECT_EQ(growing->GetPooledObject(), taken[1]);
  // A fetch without activation leaves the copy free.
  EXPECT_FALSE(growing->GetPooledObject(false)->activeSelf());
  // taken[2] was the only free copy for the call above too. It comes out again here because that
  // call left it inactive.
  EXPECT_EQ(growing->GetPooledObject(), taken[2]);
}

TEST_F(PoolTest, HandedOutCopiesAreRenewedAndPlaced) {
  auto* parent = engine::GameObject::Create("Board");
  parent->transform()->SetPosition({10, 0, 0});
  Pool* pool = PoolManager::AddPool(PoolSettings("Cars", "Car", 1, false));
  engine::GameObject* car = pool->GetPooledObject();
  // These references belong to the first use and must be taken before the copy goes back, as the
  // test watches them expire on the next hand-out.
  engine::Ref<engine::GameObject> oldUse = car;
  engine::Ref<Marker> oldMarker = car->GetComponent<Marker>();
  car->SetActive(false);

  engine::GameObject* again = pool->GetPooledObject(PooledObjectSettings()
                                                        .SetPosition({1, 2, 3})
                                                        .SetLocalScale({2, 2, 2})
                                                        .SetEulerRotation({0, 90, 0})
                                                        .SetParrent(parent->transform()));
  // With one copy and no growth, the second fetch has to reuse the same object. The address is
  // unchanged, yet the old references below are empty, so pointer equality does not show that a
  // reference is still valid.
  ASSERT_EQ(again, car);
  EXPECT_FALSE(oldUse) << "references from the previous use read empty";
  EXPECT_FALSE(oldMarker);
  EXPECT_TRUE(pool->pooledObjects[0]) << "the pool keeps its copy";
  EXPECT_EQ(again->transform()->parent(), parent->transform());
  EXPECT_NEAR(again->transform()->position().x, 1.0f, 1e-5f) << "world position kept under the parent";
  // The parent stands at x = 10 and the requested world x is 1, so the local value has to be 1 -
  // 10 = -9. A position applied as local would give a world x of 11.
  EXPECT_NEAR(again->transform()->localPosition().x, -9.0f, 1e-5f);
  EXPECT_EQ(again->transform()->localScale(), engine::Vector3(2));
  EXPECT_NEAR(again->transform()->eulerAngles().y, 90.0f, 1e-3f);

  again->SetActive(false);
  pool->ReturnToPoolEverything(true);
  EXPECT_EQ(again->transform()->parent(), nullptr) << "no container: back to the scene root";
}

TEST_F(PoolTest, TweensFromAPreviousUseStopWhenTheCopyIsHandedOutAgain) {
  // The tween system needs its own host object before the first DOScale.
  Korvane::Tween::Create(engine::GameObject::Create("Bootstrap"));
  Pool* pool = PoolManager::AddPool(PoolSettings("Cars", "Car", 1, false));
  engine::GameObject* car = pool->GetPooledObject();
  int finished = 0;
  Korvane::TweenExtensions::DOScale(car->transform(), 0.0f, 1.0f)->OnComplete([&] { ++finished; });
  // A quarter of the one-second shrink runs, so the scale has already been changed when the copy
  // goes back.
  Frames(1, 0.25f);
  car->SetActive(false);  // returned before its shrink finished
  ASSERT_EQ(pool->GetPooledObject(PooledObjectSettings().SetLocalScale(engine::Vector3(1.0f))), car);
  // Four more quarter seconds bring the total to 1.25 s, past the tween's end at 1 s. A surviving
  // tween would by now have written scale 0 and raised the counter.
  Frames(4, 0.25f);
  EXPECT_EQ(car->transform()->localScale(), engine::Vector3(1.0f)) << "the old tween no longer writes";
  EXPECT_EQ(finished, 0);
}

TEST_F(PoolTest, HierarchyFetchesTreatCopiesUnderInactiveParentsAsFree) {
  auto* hidden = engine::GameObject::Create("Hidden");
  Pool* pool = PoolManager::AddPool(PoolSettings("Cars", "Car", 1, true));
  engine::GameObject* car = pool->GetPooledObject();
  car->transform()->SetParent(hidden->transform());
  // Switching off the parent leaves the car's own flag on, and the two kinds of fetch differ in
  // just this state.
  hidden->SetActive(false);
  ASSERT_TRUE(car->activeSelf());
  EXPECT_EQ(pool->GetHierarchyPooledObject(), car);
  // The plain fetch looks at the copy's own flag and finds it busy. The pool may grow, so it
  // answers with a new copy.
  EXPECT_NE(pool->GetPooledObject(), car) << "active itself: still in use for the plain fetch";
}

// Weights are laid end to end: with 30 and 70, draws 1 to 30 pick the Car and 31 to 100 the Bus.
TEST_F(PoolTest, WeightedPicksFollowTheRunningSum) {
  Pool* pool = PoolManager::AddPool(
      PoolSettings("Mixed", std::vector<MultiPoolPrefab>{{"Car", 30, false}, {"Bus", 70, false}}, 1, true));
  Pool* short90 = PoolManager::AddPool(
      PoolSettings("Short", std::vector<MultiPoolPrefab>{{"Car", 40, false}, {"Bus", 50, false}}, 1, true));
  int outOfRange = 0;
  for (int i = 0; i < 300; ++i) {
    // Peeks at the coming draw: save the generator's state, draw, restore. The fetch then draws
    // the same r, which works only while its first random call is also Range(1, 101).
    const engine::Random::State state = engine::Random::GetState();
    const int r = engine::Random::Range(1, 101);
    engine::Random::SetState(state);
    engine::GameObject* picked = pool->GetPooledObject();
    EXPECT_EQ(picked->GetComponent<Marker>()->kind, r <= 30 ? 1 : 2) << "r = " << r;
    // Frees the copy again, so the next round can reuse it instead of growing the pool.
    picked->SetActive(false);

    // Rewinds once more so that the second pool sees the same r, and empties the log so that a
    // message found below comes from this round.
    engine::Random::SetState(state);
    engine::Log::Take();
    engine::GameObject* fallback = short90->GetPooledObject();
    // The weights of this pool add up to 90, so draws 91 to 100 match no entry. The fetch then
    // logs the value and falls back to the first entry, the Car.
    if (r > 90) {
      ++outOfRange;
      EXPECT_TRUE(engine::Log::Contains("[Pool Manager] Random value(" + std::to_string(r) +
                                        ") is out of weights sum range at pool: \"Short\""));
      EXPECT_EQ(fallback->GetComponent<Marker>()->kind, 1) << "entry 0";
    }
    fallback->SetActive(false);
  }
  // Guards the branch above: if no draw went over 90, the fallback checks would have passed
  // without running.
  EXPECT_GT(outOfRange, 0);
  EXPECT_EQ(pool->GetMultiPooledObjectByIndex(1, PooledObjectSettings())->GetComponent<Marker>()->kind, 2);
}

TEST_F(PoolTest, RecalculateWeightsSharesWhatTheLockedEntriesLeave) {
  struct Row {
    std::vector<MultiPoolPrefab> in;
    std::vector<int> out;
  };
  // Locked weights stay, and the unlocked entries share the rest of 100, whatever they held
  // before. What does not divide evenly goes one by one to the first entries: 100 / 3 is 33 with 1
  // left, giving 34, 33, 33, and 100 / 6 is 16 with 4 left, giving four 17s and two 16s. If
  // everything is locked nothing changes, even when the sum is only 50.
  const Row rows[] = {
      {{{"a", 0, false}, {"b", 0, false}, {"c", 0, false}}, {34, 33, 33}},
      {{{"a", 50, true}, {"b", 1, false}, {"c", 1, false}}, {50, 25, 25}},
      {{{"a", 20, true}, {"b", 30, true}}, {20, 30}},
      {{{"a", 0, false}, {"b", 0, false}, {"c", 0, false}, {"d", 0, false}, {"e", 0, false}, {"f", 0, false}},
       {17, 17, 17, 17, 16, 16}},
  };
  for (const Row& row : rows) {
    PoolSettings settings("p", row.in, 1, true);
    settings.RecalculateWeights();
    std::vector<int> weights;
    for (const auto& entry : settings.multiPoolPrefabsList) weights.push_back(entry.weight);
    EXPECT_EQ(weights, row.out);
  }
}

TEST_F(PoolTest, SetupErrorsAreLoggedAndNothingIsMade) {
  // No template is called "Ghost". AddPool still returns a pool, but one that was never set up:
  // its fetches give null, although growth is on.
  Pool* missing = PoolManager::AddPool(PoolSettings("Ghosts", "Ghost", 2, true));
  EXPECT_TRUE(engine::Log::Contains("[PoolManager] There's no attached prefab at pool: \"Ghosts\""));
  EXPECT_FALSE(missing->inited);
  EXPECT_EQ(missing->GetPooledObject(), nullptr);

  Pool* multi = PoolManager::AddPool(
      PoolSettings("Half", std::vector<MultiPoolPrefab>{{"Car", 50, false}, {"", 50, false}}, 1, true));
  EXPECT_TRUE(engine::Log::Contains("[PoolManager] There's not attached prefab at pool: \"Half\""));
  EXPECT_FALSE(multi->IsAllPrefabsAssigned());
  // Asking for the entry by index skips the weighted draw, so the result does not depend on
  // chance.
  EXPECT_EQ(multi->GetMultiPooledObjectByIndex(1, PooledObjectSettings()), nullptr) << "that entry has no list";

  // The failed pool above keeps its name registered, so a second "Ghosts" is refused even though
  // its prefab exists.
  EXPECT_EQ(PoolManager::AddPool(PoolSettings("Ghosts", "Car", 1, true)), nullptr);
  EXPECT_TRUE(
      engine::Log::Contains("[Pool manager] Adding a new pool failed. Name \"Ghosts\" already exists."));
  EXPECT_EQ(PoolManager::GetPoolByName("Nobody"), nullptr);
}

TEST_F(PoolTest, NoManagerMeansNoPools) {
  // Destroyed at once, so the static lookups below already run without a manager and must answer
  // false or null.
  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_FALSE(PoolManager::PoolExists("Cars"));
  EXPECT_EQ(PoolManager::GetPoolByName("Cars"), nullptr);
}

TEST_F(PoolTest, ListedPoolsAreBuiltOnceEvenWhenLookedUpBeforeTheManagerWakes) {
  engine::Object::DestroyImmediate(manager->gameObject());
  Pool* found = nullptr;
  {
    engine::ConstructionScope scene;  // as a scene builder makes it: fields before Awake
    auto* built = engine::GameObject::Create("Pools")->AddComponent<PoolManager>();
    built->poolsList.push_back(std::make_unique<Pool>(PoolSettings("Key", "Car", 2, false)));
    built->poolsList.push_back(std::make_unique<Pool>(PoolSettings("Key", "Bus", 5, false)));
    // Looked up inside the scope, before Awake has run, so the lookup itself has to build the
    // listed pool.
    found = PoolManager::GetPoolByName("Key");
  }
  ASSERT_NE(found, nullptr);
  // The scope has closed and Awake has run. Two copies show that the first entry won, as the
  // second asks for five, and that waking did not build them again.
  EXPECT_EQ(found->pooledObjects.size(), 2u);
  EXPECT_TRUE(engine::Log::Contains("[PoolManager] Pool name \"Key\" is listed twice; only the first pool of that "
                                    "name is used"));
  EXPECT_EQ(PoolManager::GetPoolByName("Key")->pooledObjects.size(), 2u);
}

TEST_F(PoolTest, GenericPoolsHandOutCachedComponentsAndDestroyRemovesCopies) {
  PoolGeneric<Marker>* pool = PoolManager::AddPool<Marker>(PoolSettings("Cars", "Car", 1, true));
  Marker* first = pool->GetPooledComponent(PooledObjectSettings());
  // The only copy is out, so this one comes from growth. Its component has to be cached as well,
  // or the typed fetch would have nothing to return.
  Marker* grown = pool->GetPooledComponent(PooledObjectSettings());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject(), pool->pooledObjects[0].get());
  EXPECT_EQ(grown->gameObject(), pool->pooledObjects[1].get());
  EXPECT_TRUE(grown->gameObject()->activeSelf());

  // Taken before DestroyPool, because the pool pointer is not to be used after that call.
  engine::Ref<engine::GameObject> copy = pool->pooledObjects[0];
  PoolManager::DestroyPool("Cars");
  // One frame passes, which gives a destruction put off to the end of the frame time to happen.
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(PoolManager::PoolExists("Cars"));
}

TEST_F(PoolTest, CacheKeepsARunningAverage) {
  PoolCache cache("Cars", 10);
  cache.UpdateSize(20);
  EXPECT_TRUE(engine::Log::Contains("## updating cache for Cars old value: 10 new val: 20 updates count: 1"));
  // The starting size counts as the first sample: (10 * 1 + 20) / 2 = 15, then (15 * 2 + 0) / 3 =
  // 10. The log line above shows the count before it is raised, hence 1, and two updates leave it
  // at 3.
  EXPECT_EQ(cache.poolSize, 15);
  cache.UpdateSize(0);
  EXPECT_EQ(cache.poolSize, 10);
  EXPECT_EQ(cache.updatesCount, 3);
}

}  // namespace
}  // namespace Korvane::Core
