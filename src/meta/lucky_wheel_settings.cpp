// JSON to the lucky wheel's slices.
#include "meta/lucky_wheel_settings.h"

#include "meta/typed_entries.h"
#include "services/loaded_asset.h"

using nlohmann::json;

namespace Korvane {

LuckyWheelSettings::LoadResult LuckyWheelSettings::Parse(std::string_view text, const std::string& fileName) {
  LoadResult load;
  LuckyWheelSettings& settings = *load.settings;
  settings.name = "LuckyWheelSettings";
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    r.WarnUnknownKeys(root, {}, {"testVariable", "luckyWheelSlices"});
    r.Int(root, {}, "testVariable", settings.testVariable, false);
    const std::vector<int> multipliers =
        ReadTypedEntries(r, root, {"luckyWheelSlices", "sliceType", "Multiplier", "multiplier", 1, 1});
    for (std::size_t i = 0; i < multipliers.size(); ++i) {
      auto slice = std::make_unique<MultiplierLuckyWheelSlice>();
      slice->name = "Slice " + std::to_string(i + 1);
      slice->multiplier = multipliers[i];
      settings.luckyWheelSlices.push_back(std::move(slice));
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

std::unique_ptr<LuckyWheelSettings> LuckyWheelSettings::ReadFile(const std::string& path) {
  return LoadAssetFile<LoadResult>("Lucky Wheel", path, Parse).settings;
}

LuckyWheelSettings& LuckyWheelSettings::Loaded() { return LoadedAsset<LuckyWheelSettings>(); }

}  // namespace Korvane
