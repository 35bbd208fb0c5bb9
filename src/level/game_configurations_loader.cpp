// JSON to the game configuration record.
#include "level/game_configurations_loader.h"

#include "level/json_reader.h"

using nlohmann::json;

namespace {

constexpr const char* kEaseNames[Korvane::Ease::kTypeCount] = {
    "Linear",    "QuadIn",     "QuadOut",    "QuadOutIn",  "CubicIn",      "CubicOut",  "CubicInOut", "QuartIn",
    "QuartOut",  "QuartInOut", "QuintIn",    "QuintOut",   "QuintInOut",   "SineIn",    "SineOut",    "SineInOut",
    "CircIn",    "CircOut",    "CircInOut",  "ExpoIn",     "ExpoOut",      "ExpoInOut", "ElasticIn",  "ElasticOut",
    "ElastinInOut", "BackIn",  "BackOut",    "BackInOut",  "BounceIn",     "BounceOut", "BounceInOut"};

}  // namespace

bool EaseTypeFromName(std::string_view name, Korvane::Ease::Type& out) {
  for (int i = 0; i < Korvane::Ease::kTypeCount; ++i) {
    if (name == kEaseNames[i]) {
      out = static_cast<Korvane::Ease::Type>(i);
      return true;
    }
  }
  return false;
}

const char* EaseTypeName(Korvane::Ease::Type type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < Korvane::Ease::kTypeCount ? kEaseNames[i] : "Linear";
}

GameConfigurationsLoad ParseGameConfigurations(std::string_view text, const std::string& fileName) {
  GameConfigurationsLoad load;
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    GameConfigurations& c = load.configurations;
    r.WarnUnknownKeys(root, {}, {"maxSpeed", "acceleration", "bodyColors", "collisionData"});
    r.Float(root, {}, "maxSpeed", c.maxSpeed, false);
    r.Float(root, {}, "acceleration", c.acceleration, false);
    if (const json* colors = r.Array(root, {}, "bodyColors", true)) {
      for (int i = 0; i < static_cast<int>(colors->size()); ++i) {
        engine::Color color;
        if (r.Color((*colors)[static_cast<std::size_t>(i)], JsonReader::Child({{"bodyColors"}}, i), color)) {
          c.bodyColors.push_back(color);
        }
      }
      if (c.bodyColors.empty()) r.Error({{"bodyColors"}}, "no valid colour: every car will be white");
    }
    if (const json* steps = r.Array(root, {}, "collisionData", true)) {
      for (int i = 0; i < static_cast<int>(steps->size()); ++i) {
        const JsonPath at = JsonReader::Child({{"collisionData"}}, i);
        const json& v = (*steps)[static_cast<std::size_t>(i)];
        if (!r.IsObject(v, at)) continue;
        r.WarnUnknownKeys(v, at, {"easeFunction", "duration", "offset"});
        CollisionData step;
        std::string ease;
        bool ok = r.String(v, at, "easeFunction", ease, true);
        if (ok && !EaseTypeFromName(ease, step.easeFunction)) {
          r.Error(JsonReader::Child(at, "easeFunction"), "no ease type named \"" + ease + "\"");
          ok = false;
        }
        ok &= r.Float(v, at, "duration", step.duration, true);
        ok &= r.Float(v, at, "offset", step.offset, true);
        if (ok && step.duration <= 0.0f) {
          r.Error(JsonReader::Child(at, "duration"), "a step needs a duration above 0 seconds");
          ok = false;
        }
        if (ok) c.collisionData.push_back(step);
      }
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

GameConfigurations LoadGameConfigurations(const std::string& path) {
  return LoadAssetFile<GameConfigurationsLoad>("GameConfigurations", path, ParseGameConfigurations).configurations;
}
