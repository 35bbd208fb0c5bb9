// JSON to the store animation stages.
#include "meta/store_animation_config_loader.h"

#include "level/game_configurations_loader.h"
#include "framework/data/data_reader.h"
#include "services/loaded_asset.h"

namespace Korvane::UI {

namespace {

using Config = StoreAnimationConfig;

template <class T, auto Member>
bool StageValue(DataReader& r, const Json& v, const JsonPath& at, Config::Stage<T>& stage) {
  return r.Value(v, at, stage.*Member);
}
template <class T, auto Member>
bool StageTime(DataReader& r, const Json& v, const JsonPath& at, Config::Stage<T>& stage) {
  return r.Float(v, at, stage.*Member, 0.0f);
}
template <class T>
bool StageEase(DataReader& r, const Json& v, const JsonPath& at, Config::Stage<T>& stage) {
  return ReadEaseType(r, v, at, stage.ease);
}

// One table exists per value type T; only minValue and maxValue depend on it. The delay and
// duration members come from AnimationStage, so Stage<T> has to stay derived from it for these
// rows to compile.
template <class T>
const DataField<Config::Stage<T>> kStageFields[] = {
    {"delay", StageTime<T, &Config::AnimationStage::delay>},
    {"duration", StageTime<T, &Config::AnimationStage::duration>},
    {"ease", StageEase<T>},
    {"minValue", StageValue<T, &Config::Stage<T>::minValue>},
    {"maxValue", StageValue<T, &Config::Stage<T>::maxValue>},
};

// A track: its stages in order, a stage with any error left out.
template <class T, std::vector<Config::Stage<T>> Config::*Track>
bool ReadTrack(DataReader& r, const Json& v, const JsonPath& at, Config& config) {
  return r.Elements(v, at, [&](const Json& value, const JsonPath& stageAt) {
    // A fresh stage for each element keeps values of one stage from leaking into the next. Of
    // three elements whose second has an error, the track holds the first and third, so a stage's
    // index in the track can be lower than its index in the JSON.
    Config::Stage<T> stage;
    if (r.Fields<Config::Stage<T>>(value, stageAt, kStageFields<T>, stage)) (config.*Track).push_back(stage);
  });
}

// T must match the element type of the track's vector, otherwise the row does not compile. A new
// track in the config is read only once it has a row here.
const DataField<Config> kFields[] = {
    {"circleScale", ReadTrack<engine::Vector3, &Config::circleScale>},
    {"circleColor", ReadTrack<engine::Color, &Config::circleColor>},
    {"circleScaleBack", ReadTrack<engine::Vector3, &Config::circleScaleBack>},
    {"circleColorBack", ReadTrack<engine::Color, &Config::circleColorBack>},
    {"panelPosition", ReadTrack<engine::Vector2, &Config::panelPosition>},
    {"panelFade", ReadTrack<float, &Config::panelFade>},
    {"panelPositionBack", ReadTrack<engine::Vector2, &Config::panelPositionBack>},
    {"panelFadeBack", ReadTrack<float, &Config::panelFadeBack>},
    {"previewPosition", ReadTrack<engine::Vector2, &Config::previewPosition>},
    {"previewFade", ReadTrack<float, &Config::previewFade>},
    {"previewPositionBack", ReadTrack<engine::Vector2, &Config::previewPositionBack>},
    {"previewFadeBack", ReadTrack<float, &Config::previewFadeBack>},
};

}  // namespace

StoreAnimationConfigLoad ParseStoreAnimationConfig(std::string_view text, const std::string& fileName) {
  StoreAnimationConfigLoad load;
  load.config->name = "StoreAnimationConfig";
  load.parsed = ParseDataObject<Config>(text, fileName, kFields, *load.config, load.issues);
  // Has to follow ParseDataObject so that it sees the tracks as read. It runs even when parsed is
  // false.
  load.config->OnValidate();
  return load;
}

std::unique_ptr<StoreAnimationConfig> LoadStoreAnimationConfig(const std::string& path) {
  // Only the config is moved out; the issues and the parsed flag end with the temporary. A caller
  // that needs them uses ParseStoreAnimationConfig.
  return std::move(LoadDataFile<StoreAnimationConfigLoad>("Store Animation", path, ParseStoreAnimationConfig).config);
}

std::unique_ptr<StoreAnimationConfig> StoreAnimationConfig::ReadFile(const std::string& path) {
  return LoadStoreAnimationConfig(path);
}

StoreAnimationConfig& StoreAnimationConfig::Loaded() { return LoadedAsset<StoreAnimationConfig>(); }

}  // namespace Korvane::UI
