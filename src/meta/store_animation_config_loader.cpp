// JSON to the store animation stages.
#include "meta/store_animation_config_loader.h"

#include "level/game_configurations_loader.h"
#include "level/json_reader.h"
#include "services/loaded_asset.h"

using nlohmann::json;

namespace Korvane::UI {

namespace {

using Config = StoreAnimationConfig;

bool ReadValue(JsonReader& r, const json& v, const JsonPath& at, const char* key, float& out) {
  return r.Float(v, at, key, out, false);
}
bool ReadValue(JsonReader& r, const json& v, const JsonPath& at, const char* key, engine::Vector2& out) {
  return r.Floats(v, at, key, &out.x, 2, false);
}
bool ReadValue(JsonReader& r, const json& v, const JsonPath& at, const char* key, engine::Vector3& out) {
  return r.Floats(v, at, key, &out.x, 3, false);
}
bool ReadValue(JsonReader& r, const json& v, const JsonPath& at, const char* key, engine::Color& out) {
  return r.Color(v, at, key, out, false);
}

template <class T>
void ReadTrack(JsonReader& r, const json& root, const char* key, std::vector<Config::Stage<T>>& out) {
  if (!root.contains(key)) return;
  const json* stages = r.Array(root, {}, key, false);
  if (stages == nullptr) return;
  for (int i = 0; i < static_cast<int>(stages->size()); ++i) {
    const JsonPath at = JsonReader::Child({{key}}, i);
    const json& v = (*stages)[static_cast<std::size_t>(i)];
    if (!r.IsObject(v, at)) continue;
    r.WarnUnknownKeys(v, at, {"delay", "duration", "ease", "minValue", "maxValue"});
    Config::Stage<T> stage;
    const std::size_t errors = r.ErrorCount();
    r.Float(v, at, "delay", stage.delay, false);
    r.Float(v, at, "duration", stage.duration, false);
    std::string ease;
    if (r.String(v, at, "ease", ease, false) && !EaseTypeFromName(ease, stage.ease))
      r.Error(JsonReader::Child(at, "ease"), "no ease type named \"" + ease + "\"");
    ReadValue(r, v, at, "minValue", stage.minValue);
    ReadValue(r, v, at, "maxValue", stage.maxValue);
    if (stage.delay < 0.0f || stage.duration < 0.0f)
      r.Error(at, "delay and duration cannot be negative");
    if (r.ErrorCount() == errors) out.push_back(stage);
  }
}

}  // namespace

StoreAnimationConfigLoad ParseStoreAnimationConfig(std::string_view text, const std::string& fileName) {
  StoreAnimationConfigLoad load;
  load.config->name = "StoreAnimationConfig";
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    Config& c = *load.config;
    r.WarnUnknownKeys(root, {},
                      {"circleScale", "circleColor", "circleScaleBack", "circleColorBack", "panelPosition", "panelFade",
                       "panelPositionBack", "panelFadeBack", "previewPosition", "previewFade", "previewPositionBack",
                       "previewFadeBack"});
    ReadTrack(r, root, "circleScale", c.circleScale);
    ReadTrack(r, root, "circleColor", c.circleColor);
    ReadTrack(r, root, "circleScaleBack", c.circleScaleBack);
    ReadTrack(r, root, "circleColorBack", c.circleColorBack);
    ReadTrack(r, root, "panelPosition", c.panelPosition);
    ReadTrack(r, root, "panelFade", c.panelFade);
    ReadTrack(r, root, "panelPositionBack", c.panelPositionBack);
    ReadTrack(r, root, "panelFadeBack", c.panelFadeBack);
    ReadTrack(r, root, "previewPosition", c.previewPosition);
    ReadTrack(r, root, "previewFade", c.previewFade);
    ReadTrack(r, root, "previewPositionBack", c.previewPositionBack);
    ReadTrack(r, root, "previewFadeBack", c.previewFadeBack);
  }
  load.config->OnValidate();
  load.issues = r.TakeIssues();
  return load;
}

std::unique_ptr<StoreAnimationConfig> LoadStoreAnimationConfig(const std::string& path) {
  return std::move(LoadAssetFile<StoreAnimationConfigLoad>("Store Animation", path, ParseStoreAnimationConfig).config);
}

std::unique_ptr<StoreAnimationConfig> StoreAnimationConfig::ReadFile(const std::string& path) {
  return LoadStoreAnimationConfig(path);
}

StoreAnimationConfig& StoreAnimationConfig::Loaded() { return LoadedAsset<StoreAnimationConfig>(); }

}  // namespace Korvane::UI
