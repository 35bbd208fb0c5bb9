// Scene loading, surviving objects and the scene events.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"

namespace engine {
namespace {

using testing::EngineTest;
using SceneTest = EngineTest;

// Only the root is passed to DontDestroyOnLoad; its child must survive through its parent, which
// the lookup of "keeper/child" proves.
TEST_F(SceneTest, LoadingReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  SceneManager::RegisterScene("Game", [] { GameObject::Create("board"); });
  SceneManager::RegisterScene("Other", [] { GameObject::Create("other"); });
  std::vector<std::string> loaded;
  // Added before the first load, so it records the immediate load as well as the deferred one, in
  // order.
  SceneManager::sceneLoaded().Add([&](Scene s) { loaded.push_back(s.name); });
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Game"));
  auto* keeper = GameObject::Create("keeper");
  SceneManager::DontDestroyOnLoad(keeper);
  auto* child = GameObject::Create("child", keeper->transform());
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer would dangle.
  Ref<GameObject> board = GameObject::Find("board");
  ASSERT_TRUE(board);

  ASSERT_TRUE(SceneManager::LoadScene("Other"));
  EXPECT_TRUE(board);  // not before the frame ends
  Frames(1);
  EXPECT_FALSE(board);
  EXPECT_NE(GameObject::Find("other"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper/child"), child);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game", "Other"}));

  // An unknown name is refused at the call, without waiting for a frame.
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(Log::Contains("[SceneManager]: no scene named \"Nowhere\""));
}

}  // namespace
}  // namespace engine
