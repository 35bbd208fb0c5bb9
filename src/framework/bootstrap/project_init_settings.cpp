// Reading the module list and running it.
#include "framework/bootstrap/project_init_settings.h"

#include "framework/bootstrap/asset_fields.h"
#include "framework/bootstrap/framework_init_modules.h"
#include "framework/bootstrap/init_module_registry.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace Korvane {

namespace {

// Holds this run's settings for the App.
struct LoadedSettings final : engine::AppModule {
  std::unique_ptr<ProjectInitSettings> settings;
};

}  // namespace

ProjectInitSettings& ProjectInitSettings::Loaded() {
  auto* loaded = engine::App::current()->GetOrAddModule<LoadedSettings>();
  if (!loaded->settings)
    loaded->settings = ReadFile(engine::Files::Join(engine::Application::dataAssetsPath(), kFileName));
  return *loaded->settings;
}

std::unique_ptr<ProjectInitSettings> ProjectInitSettings::Defaults() {
  auto settings = std::make_unique<ProjectInitSettings>();
  settings->name = "ProjectInitSettings";
  settings->initModules.push_back(std::make_unique<TweenInitModule>());
  settings->initModules.push_back(std::make_unique<SceneLoaderInitModule>());
  return settings;
}

std::unique_ptr<ProjectInitSettings> ProjectInitSettings::ReadFile(const std::string& path) {
  const std::optional<AssetFields> fields = AssetFields::ReadFile(path, "[Initialiser]");
  if (!fields) {
    engine::Log::Error("[Initialiser]: using the framework's own modules with their defaults");
    return Defaults();
  }
  auto settings = std::make_unique<ProjectInitSettings>();
  settings->name = "ProjectInitSettings";
  if (!fields->Has("initModules")) fields->Report("initModules", "missing; no module runs");
  for (const AssetFields& entry : fields->ObjectList("initModules")) {
    const std::string type = entry.String("module");
    if (type.empty()) {
      entry.Report("module", "no module type named; entry skipped");
      continue;
    }
    std::unique_ptr<InitModule> module = InitModuleRegistry::Create(type, entry);
    if (!module) {
      engine::Log::Error("[Initialiser]: module " + type + " (" + path + ": " + entry.Position() +
                         ") is not part of this build; skipped");
      continue;
    }
    module->name = type;
    settings->initModules.push_back(std::move(module));
  }
  return settings;
}

void ProjectInitSettings::Init(class Initialiser* initialiser) {
  if (isInitialized) {
    engine::Log::Error("[Initialiser]: Project is already initialized!");
    return;
  }
  Initialiser = initialiser;
  for (const auto& module : initModules) {
    if (!module) {
      engine::Log::Error("[Initialiser]: an empty module entry; skipped");
      continue;
    }
    module->CreateComponent(initialiser);
  }
  isInitialized = true;
}

}  // namespace Korvane
