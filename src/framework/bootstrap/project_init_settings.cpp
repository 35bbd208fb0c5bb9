// Reading the module list and running it.
#include "framework/bootstrap/project_init_settings.h"

#include "framework/bootstrap/framework_init_modules.h"
#include "framework/bootstrap/init_module_entry.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace Korvane {

namespace {

// Turns the settings file into a list of modules and runs that list. Loaded() reads the file on
// first use and keeps the result with the App; a text that is not a JSON object gives way to the
// built-in defaults. Problems inside a valid object only add issues, so one bad entry never
// discards the good ones. Init() then walks the list in file order.
constexpr const char* kModule = "Initialiser";

// Holds this run's settings for the App.
struct LoadedSettings final : engine::AppModule {
  std::unique_ptr<ProjectInitSettings> settings;
};

// The module list: each entry an object naming a registered module type, the rest its
// settings. A bad entry is reported and skipped; the others run.
bool ReadModules(DataReader& r, const Json& v, const JsonPath& at, ProjectInitSettings& settings) {
  return r.Elements(v, at, [&](const Json& entry, const JsonPath& entryAt) {
    // Leaving the lambda drops just this entry. Of a valid entry, a bare 5 and an entry of unknown
    // type, the first is kept and the others are reported, the last at initModules[2].module.
    if (!r.IsObject(entry, entryAt)) return;
    const JsonPath typeAt = DataReader::Child(entryAt, "module");
    const auto typeField = entry.find("module");
    std::string type;
    if (typeField == entry.end()) {
      r.Error(typeAt, "missing: no module type named; entry skipped");
      return;
    }
    if (!r.String(*typeField, typeAt, type)) return;
    // Create() would answer null for an unknown type without saying why, so the type is checked
    // first and reported at its own field.
    if (!InitModuleRegistry::Has(type)) {
      r.Error(typeAt, type + " is not part of this build; skipped");
      return;
    }
    std::unique_ptr<InitModule> module = InitModuleRegistry::Create(type, InitModuleEntry{r, entry, entryAt});
    module->name = type;
    settings.initModules.push_back(std::move(module));
  });
}

const DataField<ProjectInitSettings> kFields[] = {{"initModules", ReadModules, true}};

}  // namespace

ProjectInitSettings& ProjectInitSettings::Loaded() {
  auto* loaded = engine::App::current()->GetOrAddModule<LoadedSettings>();
  if (!loaded->settings)
    loaded->settings = ReadFile(engine::Files::Join(engine::Application::dataAssetsPath(), kFileName));
  return *loaded->settings;
}

std::unique_ptr<ProjectInitSettings> ProjectInitSettings::Defaults() {
  auto settings = std::make_unique<ProjectInitSettings>();
  settings->initModules.push_back(std::make_unique<TweenInitModule>());
  settings->initModules.push_back(std::make_unique<SceneLoaderInitModule>());
  return settings;
}

ProjectInitSettings::LoadResult ProjectInitSettings::Parse(std::string_view text, const std::string& fileName) {
  LoadResult load;
  DataReader r(text, fileName);
  Json root;
  // The object test runs only on text that parsed, so broken JSON yields the parser's issue alone.
  load.parsed = r.Parse(root) && r.IsObject(root, {});
  if (load.parsed) r.Fields<ProjectInitSettings>(root, {}, kFields, *load.settings);
  load.issues = r.TakeIssues();
  return load;
}

std::unique_ptr<ProjectInitSettings> ProjectInitSettings::ReadFile(const std::string& path) {
  LoadResult load = LoadDataFile<LoadResult>(kModule, path, Parse);
  // Field errors leave `parsed` true, so a file with bad entries still supplies its own list, even
  // an empty one.
  if (load.parsed) return std::move(load.settings);
  engine::Log::Error("[Initialiser]: using the framework's own modules with their defaults");
  return Defaults();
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
  // Set after the loop, so a module asking IsInititalized() from CreateComponent still gets false.
  isInitialized = true;
}

}  // namespace Korvane
