// JSON to the game configuration record.
#include "level/game_configurations_loader.h"

#include "framework/data/data_reader.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Into;
using Korvane::Json;
using Korvane::JsonPath;

namespace {

// Indexed by the numeric value of Ease::Type, so the order must match that enum. Data files must
// spell the names exactly as here, case included.
constexpr const char* kEaseNames[Korvane::Ease::kTypeCount] = {
    "Linear",    "QuadIn",     "QuadOut",    "QuadOutIn",  "CubicIn",      "CubicOut",  "CubicInOut", "QuartIn",
    "QuartOut",  "QuartInOut", "QuintIn",    "QuintOut",   "QuintInOut",   "SineIn",    "SineOut",    "SineInOut",
    "CircIn",    "CircOut",    "CircInOut",  "ExpoIn",     "ExpoOut",      "ExpoInOut", "ElasticIn",  "ElasticOut",
    "ElastinInOut", "BackIn",  "BackOut",    "BackInOut",  "BounceIn",     "BounceOut", "BounceInOut"};

const DataField<CollisionData> kStepFields[] = {
    {"easeFunction",
     [](DataReader& r, const Json& v, const JsonPath& at, CollisionData& step) {
       return ReadEaseType(r, v, at, step.easeFunction);
     },
     true},
    {"duration",
     [](DataReader& r, const Json& v, const JsonPath& at, CollisionData& step) {
       if (!r.Float(v, at, step.duration)) return false;
       // The value is already stored in the step when this check fails; only the false result
       // marks it as bad.
       if (step.duration > 0.0f) return true;
       r.Error(at, "a step needs a duration above 0 seconds");
       return false;
     },
     true},
    {"offset", Into<&CollisionData::offset>, true},
};

const DataField<GameConfigurations> kFields[] = {
    {"maxSpeed", Into<&GameConfigurations::maxSpeed>},
    {"acceleration", Into<&GameConfigurations::acceleration>},
    {"bodyColors",
     [](DataReader& r, const Json& v, const JsonPath& at, GameConfigurations& c) {
       const bool list = r.Elements(v, at, [&](const Json& value, const JsonPath& colorAt) {
         engine::Color color;
         // A colour that fails is left out and later ones move up: if the second of three is bad,
         // the third gets index 1.
         if (r.Color(value, colorAt, color)) c.bodyColors.push_back(color);
       });
       if (!list) return false;
       // Tests what was kept, so an empty list and a list of only bad colours both end in the
       // error.
       if (!c.bodyColors.empty()) return true;
       r.Error(at, "no valid colour: every car will be white");
       return false;
     },
     true},
    {"collisionData",
     [](DataReader& r, const Json& v, const JsonPath& at, GameConfigurations& c) {
       return r.Elements(v, at, [&](const Json& value, const JsonPath& stepAt) {
         CollisionData step;
         // Each element starts from a fresh step, so nothing carries over from the one before, and
         // the steps keep their order in the file.
         if (r.Fields<CollisionData>(value, stepAt, kStepFields, step)) c.collisionData.push_back(step);
       });
     },
     true},
};

}  // namespace

// Leaves `out` unchanged when no name matches, which lets ReadEaseType keep the caller's default.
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
  // The range check guards the table against a value cast from an arbitrary integer.
  return i >= 0 && i < Korvane::Ease::kTypeCount ? kEaseNames[i] : "Linear";
}

bool ReadEaseType(DataReader& r, const Json& v, const JsonPath& at, Korvane::Ease::Type& out) {
  std::string name;
  if (!r.String(v, at, name)) return false;
  if (EaseTypeFromName(name, out)) return true;
  r.Error(at, "no ease type named \"" + name + "\"");
  return false;
}

GameConfigurationsLoad ParseGameConfigurations(std::string_view text, const std::string& fileName) {
  GameConfigurationsLoad load;
  DataReader r(text, fileName);
  Json root;
  load.parsed = r.Parse(root);
  // Skipped when the text does not parse, which leaves the record at its defaults. Field errors do
  // not clear `parsed`, so it can be true while issues are present.
  if (load.parsed) r.Fields<GameConfigurations>(root, {}, kFields, load.configurations);
  // Taken last, so that the issues of both the parse and the fields are included.
  load.issues = r.TakeIssues();
  return load;
}

// Passes on only the configuration; `issues` and `parsed` are dropped here, so a caller cannot
// tell defaults from values that were read.
GameConfigurations LoadGameConfigurations(const std::string& path) {
  return Korvane::LoadDataFile<GameConfigurationsLoad>("GameConfigurations", path, ParseGameConfigurations)
      .configurations;
}
