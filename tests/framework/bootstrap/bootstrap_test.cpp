// The bootstrap: modules from the data asset in order on one surviving object, the
// second initialiser, the framework modules' error lines, and bad asset files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/bootstrap/bootstrap_fixture.h"
#include "framework/bootstrap/framework_init_modules.h"
#include "framework/bootstrap/initialiser.h"
#include "framework/bootstrap/scene_loader.h"
#include "platform/application.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/scene_manager.h"
#include "platform/templates.h"

namespace Korvane {
namespace {

// The assets folder is found from this source file's own path, three directories up. The dots are
// folded away as text because the error lines quote the path, and the test compares them
// literally.
std::string ShippedAssets() {
  return (std::filesystem::path(__FILE__).parent_path() / "../../../assets").lexically_normal().string();
}

using testing::BootstrapTest;

// This runs on the real asset file, so changing its modules, its tween capacities or the line on
// which a module stands also changes what is expected here.
TEST_F(BootstrapTest, ShippedSettingsBuildTheServicesOnOneSurvivingObject) {
  engine::Application::SetDataAssetsPath(ShippedAssets());
  RegisterGameScene(&ProjectInitSettings::Loaded());
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Game"));
  engine::GameObject* bootstrap = Initialiser::InitialiserGameObject();
  ASSERT_NE(bootstrap, nullptr);
  EXPECT_NE(bootstrap->GetComponent<Tween>(), nullptr);
  EXPECT_EQ(Tween::instance, bootstrap->GetComponent<Tween>());
  // The list is filled with slots up front: its size is the capacity and does not tell how many
  // tweens are running.
  EXPECT_EQ(Tween::LateTweens().size(), 50u) << "capacities from the asset";
  ASSERT_NE(SceneLoader::instance, nullptr);
  EXPECT_EQ(SceneLoader::instance->gameObject(), bootstrap);
  EXPECT_EQ(SceneLoader::CurrentScene(), "Game");
  EXPECT_EQ(SceneLoader::instance->fadePanel->transform()->parent(), Initialiser::SystemCanvas());
  EXPECT_TRUE(ProjectInitSettings::Loaded().IsInititalized());
  // Services that come with later pieces are named, not faked.
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: " + ShippedAssets() +
                                    "/project_init_settings.json:11: initModules[2].module: AdsManagerInitModule is not "
                                    "part of this build; skipped"));
  std::size_t absentLines = 0;
  // Adds 1 for each line that contains the text. The full line is checked above for one module;
  // the count covers the others.
  for (const auto& line : engine::Log::Take())
    absentLines += line.text.find("is not part of this build; skipped") != std::string::npos;
  EXPECT_EQ(absentLines, 5u);
  // The initialiser is gone after one frame, while the object it stood on and the services added
  // to it stay.
  Frames(1);
  EXPECT_EQ(bootstrap->GetComponent<Initialiser>(), nullptr) << "the initialiser removes itself";

  // The scene loaded again: the new initialiser removes its object, nothing runs twice.
  engine::SceneManager::LoadScene("Game");
  // The first frame switches the scene and lets the new initialiser find the earlier one; its
  // object is gone after the second.
  Frames(1);
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Game is already initialized!"));
  Frames(1);
  int bootstraps = 0;
  // Counted over all objects, since a search by name would return one match and hide a duplicate.
  for (const auto& object : engine::detail::AllObjects()) bootstraps += object->name() == "Bootstrap";
  EXPECT_EQ(bootstraps, 1);
  EXPECT_NE(engine::GameObject::Find("Board"), nullptr);
  EXPECT_EQ(Initialiser::InitialiserGameObject(), bootstrap) << "the first bootstrap object survived";
  int runners = 0;
  for (const auto& object : engine::detail::AllObjects()) runners += object->GetComponent<Tween>() != nullptr;
  EXPECT_EQ(runners, 1);
}

TEST_F(BootstrapTest, ASecondInitOfTheSettingsIsRefused) {
  auto settings = ProjectInitSettings::Defaults();
  RegisterGameScene(settings.get());
  engine::SceneManager::LoadSceneImmediate("Game");
  // Loading the scene has already initialised these settings, so the call is turned away with an
  // error line. Destroy clears that state again.
  settings->Init(nullptr);
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Project is already initialized!"));
  settings->Destroy();
  EXPECT_FALSE(settings->IsInititalized());
}

// One asset lacks the IInitialized interface and the other has it, so the module has to tell them
// apart by type before it calls Init.
struct PlainAsset : DataAsset {};
struct CountingAsset : DataAsset, IInitialized {
  int inits = 0;
  void Init() override { ++inits; }
};

TEST_F(BootstrapTest, FrameworkModulesReportMissingEntriesAndGoOn) {
  // Static because the registry keeps functions that return these addresses, and nothing here
  // takes them out again when the test ends.
  static PlainAsset plain;
  static CountingAsset counting;
  plain.name = "Plain";
  counting.name = "Counting";
  // A static keeps its count when the test is repeated in the same process.
  counting.inits = 0;
  InitModuleRegistry::RegisterAsset("Plain", [] { return &plain; });
  InitModuleRegistry::RegisterAsset("Counting", [] { return &counting; });
  engine::Templates::Register("Extra", [](engine::GameObject&) {});

  auto settings = std::make_unique<ProjectInitSettings>();
  auto objects = std::make_unique<ScriptableObjectInitModule>();
  // The valid asset stands between bad entries. It is initialised once, and the unknown name after
  // it is still reported, so neither a null nor a wrong type ends the loop.
  objects->initObjects = {std::nullopt, "Plain", "Counting", "Unknown"};
  auto prefabs = std::make_unique<PrefabInitModule>();
  prefabs->prefabs = {"Extra", std::nullopt};
  settings->initModules.push_back(std::move(objects));
  settings->initModules.push_back(std::move(prefabs));
  // The scene builder holds a plain pointer to the settings, so they must stay alive until the
  // scene has been loaded.
  RegisterGameScene(settings.get());
  engine::SceneManager::LoadSceneImmediate("Game");

  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Scriptable object can't be null!"));
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Object Plain should implement IInitialized interface!"));
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Data asset \"Unknown\" is not available in this build; skipped"));
  EXPECT_EQ(counting.inits, 1);
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: Custom prefab can't be null!"));
  // The path form finds the object under that parent and nowhere else.
  engine::GameObject* extra = engine::GameObject::Find("Bootstrap/Extra");
  ASSERT_NE(extra, nullptr) << "built under the bootstrap object, so it persists too";
}

TEST_F(BootstrapTest, BadAssetFilesAreReportedAndTheValidRestIsUsed) {
  const std::string dir = engine::testing::FreshDirectory("assets");
  const std::string path = engine::Files::Join(dir, ProjectInitSettings::kFileName);

  // The comma before the closing brace on the third line is not allowed in JSON, so nothing of the
  // file is used, not even the module it names.
  engine::Files::WriteAtomic(path, "{\n  \"initModules\": [\n    { \"module\": \"TweenInitModule\", }\n  ]\n}\n");
  auto broken = ProjectInitSettings::ReadFile(path);
  ASSERT_EQ(broken->initModules.size(), 2u) << "the framework's own modules with their defaults";
  EXPECT_EQ(broken->initModules[0]->moduleName, "Tween");
  bool reported = false;
  for (const auto& line : engine::Log::Take())
    reported |= line.text.rfind("[Initialiser]: " + path + ":3: not valid JSON at column ", 0) == 0;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(engine::Files::Exists(path)) << "a shipped asset is never moved";

  engine::Files::WriteAtomic(path, R"({"initModules": [
      {"module": "TweenInitModule", "tweensUpdateCount": "many", "tweensLateUpdateCount": 12, "tweenCount": 1},
      7,
      {"tweensUpdateCount": 5},
      {"module": "SceneLoaderInitModule"}]})");
  auto partial = ProjectInitSettings::ReadFile(path);
  // Two of the four entries survive: the number is not an object and the third has no module name.
  // The scene loader, at index 3 in the file, is therefore at index 1 in the result, while the
  // error lines keep counting by the file.
  ASSERT_EQ(partial->initModules.size(), 2u);
  auto* tween = dynamic_cast<TweenInitModule*>(partial->initModules[0].get());
  ASSERT_NE(tween, nullptr);
  // The wrong type leaves this field at its default of 300, and the 12 next to it is still taken.
  EXPECT_EQ(tween->tweensUpdateCount, 300);
  EXPECT_EQ(tween->tweensLateUpdateCount, 12);
  EXPECT_NE(dynamic_cast<SceneLoaderInitModule*>(partial->initModules[1].get()), nullptr);
  for (const std::string told : {
           ":2: initModules[0].tweensUpdateCount: expected an integer from 0, found \"many\"",
           ":2: initModules[0].tweenCount: unknown field, ignored",
           ":3: initModules[1]: expected an object, found 7",
           ":4: initModules[2].module: missing: no module type named; entry skipped"})
    EXPECT_TRUE(engine::Log::Contains("[Initialiser]: " + path + told)) << told;
  EXPECT_TRUE(engine::Files::Exists(path)) << "a readable file with bad fields stays in place";

  // Not an object at all: the game still starts on the framework's own modules.
  engine::Files::WriteAtomic(path, "[]");
  // An empty array is valid JSON, so this takes a different path from the syntax error above but
  // ends with the same two default modules.
  EXPECT_EQ(ProjectInitSettings::ReadFile(path)->initModules.size(), 2u);
  EXPECT_TRUE(engine::Log::Contains("[Initialiser]: " + path + ":1: expected an object, found []"));
}

}  // namespace
}  // namespace Korvane
