// JSON to level records, with a report for everything that is left out.
#include "level/level_database_loader.h"

#include <algorithm>
#include <memory>
#include <set>

#include "level/json_reader.h"
#include "level/level_validator.h"
#include "platform/templates.h"

using nlohmann::json;

namespace {

constexpr const char* kTextureFields[] = {"placeholderTexture", "greenTexture", "redTexture", "itemBackgroundTexture",
                                          "keyTexture"};

template <class Kind>
bool ReadKind(JsonReader& r, const json& v, const JsonPath& at, const char* prefabKey, Kind& kind) {
  if (!r.IsObject(v, at)) return false;
  const std::size_t errors = r.ErrorCount();
  r.String(v, at, "name", kind.name, true);
  if (r.ErrorCount() == errors && kind.name.empty()) r.Error(JsonReader::Child(at, "name"), "empty name");
  r.Cell(v, at, "size", kind.size, true, 1);
  if (r.StringList(v, at, prefabKey, kind.prefabs, true) && kind.prefabs.empty()) {
    r.Error(JsonReader::Child(at, prefabKey), "a kind needs at least one template");
  }
  if (const auto it = v.find("editorTexture"); it != v.end()) {
    const JsonPath tat = JsonReader::Child(at, "editorTexture");
    if (r.IsObject(*it, tat)) {
      r.String(*it, tat, "texture", kind.editorTexture.texture, false);
      r.Float(*it, tat, "horizontalOffset", kind.editorTexture.horizontalOffset, false);
      r.Float(*it, tat, "verticalOffset", kind.editorTexture.verticalOffset, false);
    }
  }
  return r.ErrorCount() == errors;
}

template <class Kind>
void ReadKinds(JsonReader& r, const json& root, const char* key, const char* prefabKey, const char* noun,
               std::vector<std::unique_ptr<Kind>>& out) {
  const json* list = r.Array(root, {}, key, true);
  if (list == nullptr) return;
  std::size_t most = 0;
  for (int i = 0; i < static_cast<int>(list->size()); ++i) {
    const JsonPath at = JsonReader::Child({{key}}, i);
    auto kind = std::make_unique<Kind>();
    const json& v = (*list)[static_cast<std::size_t>(i)];
    bool ok = ReadKind(r, v, at, prefabKey, *kind);
    if constexpr (std::is_same_v<Kind, Obstacle>) {
      ok &= !v.is_object() || v.find("moving") == v.end() || r.Bool(v, at, "moving", kind->moving, false);
    }
    if (ok && std::any_of(out.begin(), out.end(), [&](const auto& k) { return k->name == kind->name; })) {
      std::string message = "a second ";
      message += noun;
      r.Error(JsonReader::Child(at, "name"), message + " kind named \"" + kind->name + "\"");
      ok = false;
    }
    if (v.is_object()) {
      r.WarnUnknownKeys(v, at, {"name", "size", prefabKey, "editorTexture", "moving"});
    }
    if (!ok) {
      std::string message = noun;
      r.Warning(at, message + " kind left out; levels that use it are left out too");
      continue;
    }
    most = std::max(most, kind->prefabs.size());
    out.push_back(std::move(kind));
  }
  // Every kind needs a template for every selectable skin, and the skins are counted by
  // the kind that has most.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i]->prefabs.size() < most) {
      r.Error(JsonReader::Child(JsonReader::Child({{key}}, static_cast<int>(i)), prefabKey),
              std::string(noun) + " kind \"" + out[i]->name + "\" has " + std::to_string(out[i]->prefabs.size()) +
                  " templates, other kinds have " + std::to_string(most) + ": every kind needs one per skin");
    }
  }
}

template <class Record, class Kind>
bool ReadPlacements(JsonReader& r, const json& level, const JsonPath& at, const char* key, const char* kindKey,
                    bool required, const std::vector<std::unique_ptr<Kind>>& kinds, std::vector<Record>& out) {
  const json* list = r.Array(level, at, key, required);
  if (list == nullptr) return !required && level.find(key) == level.end();
  bool ok = true;
  for (int i = 0; i < static_cast<int>(list->size()); ++i) {
    const JsonPath pat = JsonReader::Child(JsonReader::Child(at, key), i);
    const json& v = (*list)[static_cast<std::size_t>(i)];
    if (!r.IsObject(v, pat)) {
      ok = false;
      continue;
    }
    r.WarnUnknownKeys(v, pat, {kindKey, "position", "angle"});
    Record record;
    std::string kindName;
    bool fine = r.String(v, pat, kindKey, kindName, true);
    fine &= r.Cell(v, pat, "position", record.position, true, 0);
    fine &= r.Int(v, pat, "angle", record.angle, true);
    if (fine) {
      const auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k->name == kindName; });
      if (it == kinds.end()) {
        r.Error(JsonReader::Child(pat, kindKey), "no kind named \"" + kindName + "\"");
        fine = false;
      } else {
        record.kind = it->get();
      }
    }
    ok &= fine;
    if (fine) out.push_back(record);
  }
  return ok;
}

}  // namespace

bool LevelDatabaseLoad::HasErrors() const {
  return std::any_of(issues.begin(), issues.end(), [](const LoadIssue& i) { return i.IsError(); });
}

LevelDatabaseLoad ParseLevelDatabase(std::string_view text, const std::string& fileName) {
  LevelDatabaseLoad load;
  JsonReader r(text, fileName);
  json root;
  if (!r.Parse(root)) {
    load.issues = r.TakeIssues();
    return load;
  }
  load.parsed = true;
  if (!r.IsObject(root, {})) {
    load.issues = r.TakeIssues();
    return load;
  }
  LevelDatabase& db = load.database;
  r.WarnUnknownKeys(root, {},
                    {"movableObjects", "obstacles", "levels", kTextureFields[0], kTextureFields[1], kTextureFields[2],
                     kTextureFields[3], kTextureFields[4]});
  std::string* textures[] = {&db.placeholderTexture, &db.greenTexture, &db.redTexture, &db.itemBackgroundTexture,
                             &db.keyTexture};
  for (int i = 0; i < 5; ++i) r.String(root, {}, kTextureFields[i], *textures[i], false);
  ReadKinds(r, root, "movableObjects", "movablePrefab", "car", db.movableObjects);
  ReadKinds(r, root, "obstacles", "obstaclePrefab", "obstacle", db.obstacles);

  const json* levels = r.Array(root, {}, "levels", true);
  std::set<std::string> names;
  for (int i = 0; levels != nullptr && i < static_cast<int>(levels->size()); ++i) {
    const JsonPath at = JsonReader::Child({{"levels"}}, i);
    const json& v = (*levels)[static_cast<std::size_t>(i)];
    Level level;
    if (v.is_object()) {
      const auto name = v.find("name");
      r.SetLevel(i, name != v.end() && name->is_string() ? name->get<std::string>() : "");
    } else {
      r.SetLevel(i, "");
    }
    if (!r.IsObject(v, at)) continue;
    r.WarnUnknownKeys(v, at, {"name", "size", "par", "movableObjects", "obstacles", "containsKey", "keyPosition"});
    const std::size_t errors = r.ErrorCount();
    if (r.String(v, at, "name", level.name, true)) {
      if (level.name.empty()) {
        r.Error(JsonReader::Child(at, "name"), "empty name");
      } else if (names.count(level.name) != 0) {
        r.Error(JsonReader::Child(at, "name"), "a second level named \"" + level.name + "\"");
      }
    }
    r.Cell(v, at, "size", level.size, true, 1);
    if (!r.Int(v, at, "par", level.par, false, 1) && v.find("par") == v.end()) {
      r.Warning(JsonReader::Child(at, "par"), "no par recorded");
    }
    ReadPlacements(r, v, at, "movableObjects", "movableObject", true, db.movableObjects, level.movableObjects);
    ReadPlacements(r, v, at, "obstacles", "obstacle", false, db.obstacles, level.obstacles);
    r.Bool(v, at, "containsKey", level.containsKey, false);
    r.Cell(v, at, "keyPosition", level.keyPosition, level.containsKey, 0);
    if (r.ErrorCount() == errors) {
      for (const LevelProblem& p : ValidateLevel(level)) {
        JsonPath where = at;
        where.insert(where.end(), p.where.begin(), p.where.end());
        r.Error(where, p.message);
      }
    }
    if (r.ErrorCount() != errors) continue;
    names.insert(level.name);
    db.levels.push_back(std::move(level));
    load.fileIndex.push_back(i);
  }
  r.SetLevel(-1, "");
  if (db.levels.empty()) r.Error({{"levels"}}, "no valid level");
  load.issues = r.TakeIssues();
  return load;
}

LevelDatabaseLoad ReadLevelDatabase(const std::string& path) {
  std::string text;
  LevelDatabaseLoad load;
  if (!ReadAssetText(path, text, load.issues)) return load;
  return ParseLevelDatabase(text, path);
}

LevelDatabase LoadLevelDatabase(const std::string& path) {
  LevelDatabaseLoad load = ReadLevelDatabase(path);
  ReportLoadIssues("LevelDatabase", load.issues);
  return std::move(load.database);
}

std::vector<std::string> UnregisteredTemplates(const LevelDatabase& database) {
  std::vector<std::string> missing;
  auto check = [&](const LevelObjectKind& kind) {
    for (const std::string& name : kind.prefabs) {
      if (!engine::Templates::Has(name)) missing.push_back(name);
    }
  };
  for (const auto& k : database.movableObjects) check(*k);
  for (const auto& k : database.obstacles) check(*k);
  return missing;
}
