// TutorialDatabase: lookup by level and the JSON asset.
#include "screens/tutorial_database.h"

#include "level/json_reader.h"
#include "level/level_database.h"

using nlohmann::json;

namespace {

constexpr const char* kModule = "Tutorial";
constexpr const char* kDirectionNames[] = {"Left", "Top", "Right", "Down"};

// A direction by name or by number; false when neither names one.
bool ReadDirection(const json& value, TutorialInfo::SwipeDirection& out) {
  for (int i = 0; i < 4; ++i)
    if ((value.is_string() && value == kDirectionNames[i]) ||
        (value.is_number_integer() && value.get<long long>() == i)) {
      out = static_cast<TutorialInfo::SwipeDirection>(i);
      return true;
    }
  return false;
}

// One tutorial entry; false (with the reason reported) when it is left out.
bool ReadTutorial(JsonReader& r, const json& entry, const JsonPath& at, const LevelDatabase* levels,
                  TutorialInfo& out) {
  if (!r.IsObject(entry, at)) return false;
  r.WarnUnknownKeys(entry, at, {"level", "steps"});
  if (!r.String(entry, at, "level", out.level, true)) return false;
  const Level* level = levels != nullptr ? levels->FindLevel(out.level) : nullptr;
  if (levels != nullptr && level == nullptr) {
    r.Error(JsonReader::Child(at, "level"), "no level is named \"" + out.level + "\"; tutorial left out");
    return false;
  }
  const json* steps = r.Array(entry, at, "steps", true);
  if (steps == nullptr) return false;
  if (steps->empty()) {
    r.Error(JsonReader::Child(at, "steps"), "a tutorial needs at least one step; tutorial left out");
    return false;
  }
  for (int i = 0; i < static_cast<int>(steps->size()); ++i) {
    const JsonPath stepAt = JsonReader::Child(JsonReader::Child(at, "steps"), i);
    const json& step = (*steps)[static_cast<std::size_t>(i)];
    if (!r.IsObject(step, stepAt)) return false;
    r.WarnUnknownKeys(step, stepAt, {"carId", "direction"});
    TutorialInfo::TutorialStep parsed;
    const int cars = level != nullptr ? level->MovableObjectsCount() : INT_MAX;
    if (!r.Int(step, stepAt, "carId", parsed.carId, true, 0)) return false;
    if (parsed.carId >= cars) {
      r.Error(JsonReader::Child(stepAt, "carId"), "level \"" + out.level + "\" has " + std::to_string(cars) +
                                                      " cars; tutorial left out");
      return false;
    }
    const auto direction = step.find("direction");
    if (direction == step.end() || !ReadDirection(*direction, parsed.direction)) {
      r.Error(JsonReader::Child(stepAt, "direction"),
              "expected \"Left\", \"Top\", \"Right\" or \"Down\" (0 to 3); tutorial left out");
      return false;
    }
    out.steps.push_back(parsed);
  }
  return true;
}

}  // namespace

const char* ToString(TutorialInfo::SwipeDirection direction) {
  const int i = static_cast<int>(direction);
  return i >= 0 && i < 4 ? kDirectionNames[i] : "";
}

const TutorialInfo* TutorialDatabase::GetTutorial(const ::Level& level) const {
  for (const TutorialInfo& tutorial : tutorials)
    if (tutorial.level == level.name) return &tutorial;
  return nullptr;
}

TutorialDatabase::LoadResult TutorialDatabase::Parse(std::string_view text, const std::string& fileName,
                                                     const LevelDatabase* levels) {
  LoadResult load;
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    r.WarnUnknownKeys(root, {}, {"tutorials"});
    if (const json* list = r.Array(root, {}, "tutorials", true)) {
      for (int i = 0; i < static_cast<int>(list->size()); ++i) {
        const JsonPath at = JsonReader::Child({{"tutorials"}}, i);
        TutorialInfo tutorial;
        if (!ReadTutorial(r, (*list)[static_cast<std::size_t>(i)], at, levels, tutorial)) continue;
        for (const TutorialInfo& earlier : load.database->tutorials)
          if (earlier.level == tutorial.level)
            r.Warning(JsonReader::Child(at, "level"),
                      "level \"" + tutorial.level + "\" already has a tutorial; this one is never used");
        load.database->tutorials.push_back(std::move(tutorial));
      }
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

std::unique_ptr<TutorialDatabase> TutorialDatabase::ReadFile(const std::string& path, const LevelDatabase* levels) {
  return LoadAssetFile<LoadResult>(kModule, path, [levels](std::string_view text, const std::string& file) {
           return Parse(text, file, levels);
         }).database;
}
