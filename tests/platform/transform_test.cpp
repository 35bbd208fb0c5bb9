// The cached local-to-world matrix follows every change up the chain.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/game_object.h"

namespace engine {
namespace {

using testing::EngineTest;
using TransformTest = EngineTest;

// The matrix the chain gives when nothing is cached.
Matrix4x4 Uncached(const Transform* t) {
  const Matrix4x4 local = TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() != nullptr ? Uncached(t->parent()) * local : local;
}

TEST_F(TransformTest, CachedMatrixFollowsChangesAnywhereUpTheChain) {
  Transform* root = GameObject::Create("root")->transform();
  Transform* middle = GameObject::Create("middle", root)->transform();
  Transform* leaf = GameObject::Create("leaf", middle)->transform();
  Transform* other = GameObject::Create("other")->transform();
  leaf->SetLocalPosition({1.0f, 0.0f, 0.0f});
  other->SetLocalScale({2.0f, 2.0f, 2.0f});

  // Each edit comes after the leaf's matrix was read, so a stale cache would show.
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"root moves", [&] { root->SetLocalPosition({3.0f, 0.0f, 0.0f}); }},
      {"middle turns", [&] { middle->SetLocalEulerAngles({0.0f, 90.0f, 0.0f}); }},
      {"root scales", [&] { root->SetLocalScale({1.0f, 2.0f, 1.0f}); }},
      {"middle set in world space", [&] { middle->SetPositionAndRotation({0.0f, 5.0f, 0.0f}, Euler({0.0f, 0.0f, 30.0f})); }},
      {"middle re-parented, world kept", [&] { middle->SetParent(other); }},
      {"middle re-parented, local kept", [&] { middle->SetParent(root, false); }},
      {"root rotated in self space", [&] { root->Rotate({10.0f, 0.0f, 0.0f}); }},
  };
  for (const auto& [name, edit] : edits) {
    (void)leaf->localToWorldMatrix();
    edit();
    EXPECT_EQ(leaf->localToWorldMatrix(), Uncached(leaf)) << name;
    EXPECT_EQ(middle->localToWorldMatrix(), Uncached(middle)) << name;
  }
}

}  // namespace
}  // namespace engine
