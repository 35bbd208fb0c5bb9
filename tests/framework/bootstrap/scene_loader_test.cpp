// The scene loader: leave and open callbacks, the fade's timing and tween removal, the
// unknown scene, and the second loader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap_fixture.h"
#include "framework/bootstrap/initialiser.h"
#include "framework/bootstrap/scene_loader.h"
#include "framework/tween/tween.h"
#include "platform/engine_fixture.h"
#include "platform/scene_manager.h"
#include "platform/time.h"

namespace Korvane {
namespace {

// A quarter is exact in binary, so two such frames add up to exactly the half second that a fade
// takes.
constexpr float kQuarter = 0.25f;

class SceneLoaderTest : public testing::BootstrapTest {
 protected:
  void SetUp() override {
    BootstrapTest::SetUp();
    settings = ProjectInitSettings::Defaults();
    RegisterGameScene(settings.get());
    engine::SceneManager::RegisterScene("GDPR", [] { engine::GameObject::Create("Consent"); });
    engine::SceneManager::LoadSceneImmediate("Game");
    Frames(1);
  }
  // Held by the fixture because the registered scene keeps a plain pointer to it, and some tests
  // load "Game" a second time.
  std::unique_ptr<ProjectInitSettings> settings;
};

TEST_F(SceneLoaderTest, LeaveCallbacksRunLastFirstAndOnceWhenAsked) {
  std::vector<std::string> calls;
  SceneLoader::OnSceneLeave("Game", [&] { calls.push_back("once"); }, true);
  SceneLoader::OnSceneLeave("Game", [&] { calls.push_back("always"); });
  SceneLoader::OnSceneLeave("GDPR", [&] { calls.push_back("gdpr"); });
  SceneLoader::OnSceneOpened("GDPR", [&] { calls.push_back("opened"); }, true);

  SceneLoader::LoadScene("GDPR", SceneLoader::SceneTransition::None);
  // Checked before any frame: leave callbacks run inside LoadScene, while the opened callback
  // waits for the engine's switch.
  EXPECT_EQ(calls, (std::vector<std::string>{"always", "once"}));
  Frames(1);
  EXPECT_EQ(calls.back(), "opened") << "when the engine has switched scenes";
  SceneLoader::LoadScene("Game", SceneLoader::SceneTransition::None);
  Frames(1);
  SceneLoader::LoadScene("GDPR", SceneLoader::SceneTransition::None);
  Frames(1);
  // Leaving GDPR adds "gdpr" and leaving Game again adds "always". The two callbacks registered
  // for a single run, "once" and "opened", do not come back on the second round.
  EXPECT_EQ(calls, (std::vector<std::string>{"always", "once", "opened", "gdpr", "always"}));
  EXPECT_EQ(SceneLoader::CurrentScene(), "GDPR");
  EXPECT_EQ(SceneLoader::PrevScene(), "Game");
  EXPECT_TRUE(engine::Log::Contains("[SceneLoader]: Loading scene: GDPR"));
}

// The name is checked before anything else happens. The call asks for the default transition, a
// fade, so the inactive panel shows that none was started.
TEST_F(SceneLoaderTest, UnknownSceneChangesNothing) {
  int leaves = 0;
  SceneLoader::OnSceneLeave("Game", [&] { ++leaves; });
  SceneLoader::LoadScene("Nowhere");
  EXPECT_TRUE(engine::Log::Contains("[SceneLoader]: Scene Nowhere can't be found!"));
  EXPECT_EQ(leaves, 0);
  EXPECT_EQ(SceneLoader::CurrentScene(), "Game");
  EXPECT_EQ(SceneLoader::PrevScene(), "");
  EXPECT_FALSE(SceneLoader::instance->fadePanel->gameObject()->activeSelf());
}

TEST_F(SceneLoaderTest, FadeRenamesAtOnceAndSwitchesHalfASecondOfUnscaledTimeLater) {
  int changed = 0;
  SceneLoader::OnSceneChanged().Add([&] { ++changed; });
  int survivorCalls = 0;
  // Kept waiting across the scene switch to show whether the fade removes tweens that belong to
  // nobody in particular.
  Tween::DelayedCall(10.0f, [&] { ++survivorCalls; });
  engine::Time::SetTimeScale(0.0f);  // a paused game still fades

  SceneLoader::LoadScene("GDPR");
  FadePanelGraphic* panel = SceneLoader::instance->fadePanel;
  EXPECT_EQ(SceneLoader::CurrentScene(), "GDPR") << "before the fade has run";
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(panel->raycastTarget);
  Frames(1, kQuarter);
  EXPECT_EQ(changed, 0);
  // One frame is half of the 0.5 s fade-in, so the panel is half opaque and the scene has not been
  // switched yet.
  EXPECT_NEAR(panel->color().a, 0.5f, 1e-6f);
  Frames(1, kQuarter);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Tween::TweensCount(TweenType::Update), 1) << "only the fade-out remains";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GDPR");
  // Fading out takes another half second, after which the panel is transparent, inactive and no
  // longer takes input.
  Frames(2, kQuarter);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->raycastTarget);
  EXPECT_EQ(panel->color().a, 0.0f);
  engine::Time::SetTimeScale(1.0f);
  // With time running again, 40 frames of 0.25 s make the full 10 s, so the delayed call would
  // have come by now if it still existed.
  Frames(40, kQuarter);
  EXPECT_EQ(survivorCalls, 0) << "tweens alive at the switch were removed";
}

// The counterpart of the fade: no tween is removed here, so the call due after 0.5 s still comes
// on the second frame, after the scene has changed.
TEST_F(SceneLoaderTest, WithoutFadeHandlersRunAtOnceAndTweensSurvive) {
  int changed = 0;
  SceneLoader::OnSceneChanged().Add([&] { ++changed; });
  int survivorCalls = 0;
  Tween::DelayedCall(0.5f, [&] { ++survivorCalls; });
  SceneLoader::LoadScene("GDPR", SceneLoader::SceneTransition::None);
  EXPECT_EQ(changed, 1);
  Frames(2, kQuarter);
  EXPECT_EQ(survivorCalls, 1);
}

TEST_F(SceneLoaderTest, HideFadePanelEndsTheFadeAtOnceAndASecondLoaderRemovesItself) {
  SceneLoader::FadePanel([] {});
  SceneLoader::HideFadePanel();
  EXPECT_FALSE(SceneLoader::instance->fadePanel->gameObject()->activeSelf());

  SceneLoader* first = SceneLoader::instance;
  // The second loader reports itself and leaves the shared instance alone. Its component is gone
  // after the next frame, so the count has to wait for that.
  Initialiser::InitialiserGameObject()->AddComponent<SceneLoader>()->InitModule(nullptr);
  EXPECT_TRUE(engine::Log::Contains("[SceneLoader]: Module already exists!"));
  Frames(1);
  EXPECT_EQ(SceneLoader::instance, first);
  std::vector<SceneLoader*> loaders;
  Initialiser::InitialiserGameObject()->GetComponents(loaders);
  EXPECT_EQ(loaders.size(), 1u);
}

}  // namespace
}  // namespace Korvane
