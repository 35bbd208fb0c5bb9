// JSON to the lucky wheel's slices.
#include "meta/lucky_wheel_settings.h"

#include "level/json_reader.h"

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
    if (const json* slices = r.Array(root, {}, "luckyWheelSlices", false)) {
      for (int i = 0; i < static_cast<int>(slices->size()); ++i) {
        const JsonPath at = JsonReader::Child({{"luckyWheelSlices"}}, i);
        const json& v = (*slices)[static_cast<std::size_t>(i)];
        if (!r.IsObject(v, at)) continue;
        const auto type = v.find("sliceType");
        if (type == v.end() || !(*type == "Multiplier" || *type == 0)) {
          r.Error(type == v.end() ? at : JsonReader::Child(at, "sliceType"),
                  "expected sliceType \"Multiplier\" (0), found " + (type == v.end() ? "none" : type->dump()) +
                      "; slice left out");
          continue;
        }
        r.WarnUnknownKeys(v, at, {"sliceType", "multiplier"});
        auto slice = std::make_unique<MultiplierLuckyWheelSlice>();
        slice->name = "Slice " + std::to_string(i + 1);
        r.Int(v, at, "multiplier", slice->multiplier, true, 1);
        settings.luckyWheelSlices.push_back(std::move(slice));
      }
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

std::shared_ptr<LuckyWheelSettings> LuckyWheelSettings::Load(const std::string& path) {
  return LoadAssetFile<LoadResult>("Lucky Wheel", path, Parse).settings;
}

}  // namespace Korvane
