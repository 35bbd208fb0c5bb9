// ProjectInitSettings: the data asset that lists the bootstrap modules in the order they
// run. It is read from project_init_settings.json in the data-asset directory, once per
// run of the App; isInitialized starts false at every start and then stays true, so the
// bootstrap runs once however often its scene is loaded.
//
//   { "initModules": [ { "module": "TweenInitModule", "tweensUpdateCount": 300 },
//                      { "module": "SceneLoaderInitModule" }, ... ] }
//
// Each entry names a registered module type (InitModuleRegistry); its other fields are
// the module's settings. A module type that is not registered is reported and skipped.
// A file that is missing or malformed is reported and the framework's own modules run
// with their defaults (tween runner, then scene loader), so the game still starts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bootstrap/init_module.h"
#include "framework/data/data_issue.h"

namespace Korvane {

class ProjectInitSettings : public DataAsset {
 public:
  static constexpr const char* kFileName = "project_init_settings.json";

  std::vector<std::unique_ptr<InitModule>> initModules;
  class Initialiser* Initialiser = nullptr;  // the initialiser that ran the modules

  ProjectInitSettings() { name = "ProjectInitSettings"; }

  // The settings of this run, read on first use from the App's data-asset directory.
  static ProjectInitSettings& Loaded();
  // The settings as read from a text; `parsed` is false when the text is not a JSON
  // object, and ReadFile then runs the defaults.
  using LoadResult = AssetLoad<ProjectInitSettings>;
  static LoadResult Parse(std::string_view text, const std::string& fileName);
  // Reads a settings file (see above), each problem logged as "[Initialiser]: FILE:LINE:
  // field: what"; never fails.
  static std::unique_ptr<ProjectInitSettings> ReadFile(const std::string& path);
  // The framework's own modules with their defaults.
  static std::unique_ptr<ProjectInitSettings> Defaults();

  bool IsInititalized() const { return isInitialized; }
  // Runs every module in order, once; a second call logs "[Initialiser]: Project is
  // already initialized!" and does nothing.
  void Init(class Initialiser* initialiser);
  // Clears isInitialized (nothing in the game calls it).
  void Destroy() { isInitialized = false; }

 private:
  bool isInitialized = false;
};

}  // namespace Korvane
