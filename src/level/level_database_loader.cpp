// JSON to level records, with a report for everything that is left out.
#include "level/level_database_loader.h"

#include <algorithm>
#include <memory>
#include <set>

#include "framework/data/data_reader.h"
#include "level/level_validator.h"
#include "platform/templates.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Into;
using Korvane::Json;
using Korvane::JsonPath;

namespace {

// Kinds: the fields both kinds share, then each kind's table.
template <class Kind>
bool KindName(DataReader& r, const Json& v, const JsonPath& at, Kind& kind) {
  // An empty name is refused because placements refer to a kind by its name alone, so a nameless
  // kind could not be told apart in an error.
  if (!r.String(v, at, kind.name)) return false;
  if (!kind.name.empty()) return true;
  r.Error(at, "empty name");
  return false;
}
template <class Kind>
bool KindSize(DataReader& r, const Json& v, const JsonPath& at, Kind& kind) {
  return r.Cell(v, at, kind.size, 1);
}
template <class Kind>
bool KindPrefabs(DataReader& r, const Json& v, const JsonPath& at, Kind& kind) {
  // The list must hold at least one name. Whether it holds enough of them is settled later in
  // ReadKinds, once the longest list is known.
  if (!r.StringList(v, at, kind.prefabs)) return false;
  if (!kind.prefabs.empty()) return true;
  r.Error(at, "a kind needs at least one template");
  return false;
}

// "model": a look of the kind's group by name (level/kind_model.h).
template <class Kind>
bool KindModel(DataReader& r, const Json& v, const JsonPath& at, Kind& kind) {
  // The name goes into a local string first, since the record holds an enum value and not the
  // text. ModelNamed picks its table by the type of kind.model, which lets one template serve cars
  // and obstacles.
  std::string name;
  if (!r.String(v, at, name)) return false;
  if (ModelNamed(name, kind.model)) return true;
  std::string known;
  // Builds the quoted list for the message: the first name gets only its opening quote, later ones
  // a comma before it, so a and b come out as "a", "b".
  for (const auto& entry : ModelNames(kind.model)) known += (known.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
  r.Error(at, "no model named \"" + name + "\" (the looks are " + known + ")");
  return false;
}

// No entry here is marked required, so each offset may be left out and then keeps the value the
// record starts with.
const DataField<EditorTexture> kEditorTextureFields[] = {
    {"texture", Into<&EditorTexture::texture>},
    {"horizontalOffset", Into<&EditorTexture::horizontalOffset>},
    {"verticalOffset", Into<&EditorTexture::verticalOffset>},
};
template <class Kind>
bool KindTexture(DataReader& r, const Json& v, const JsonPath& at, Kind& kind) {
  return r.Fields<EditorTexture>(v, at, kEditorTextureFields, kind.editorTexture);
}

// The trailing true marks a field that must be present. "model" lacks it, so a car kind without
// one keeps the record's own default look.
const DataField<MovableObject> kCarKindFields[] = {
    {"name", KindName<MovableObject>, true},
    {"size", KindSize<MovableObject>, true},
    {"model", KindModel<MovableObject>},
    {"movablePrefab", KindPrefabs<MovableObject>, true},
    {"editorTexture", KindTexture<MovableObject>},
};
const DataField<Obstacle> kObstacleKindFields[] = {
    {"name", KindName<Obstacle>, true},
    {"size", KindSize<Obstacle>, true},
    {"model", KindModel<Obstacle>},
    {"obstaclePrefab", KindPrefabs<Obstacle>, true},
    {"editorTexture", KindTexture<Obstacle>},
    {"moving", Into<&Obstacle::moving>},
};

// What ReadKinds needs to know about each kind type: its keys, its word in messages, its field
// table and a last check across fields. A new kind type needs its own specialization, as the
// primary template has no body.
template <class Kind>
struct KindList;
template <>
struct KindList<MovableObject> {
  static constexpr const char* prefabKey = "movablePrefab";
  static constexpr const char* noun = "car";
  static constexpr std::span<const DataField<MovableObject>> fields{kCarKindFields};
  // Cars have no "moving" field that could disagree with the look, so nothing is left to settle.
  static bool Finish(DataReader&, const Json&, const JsonPath&, MovableObject&) { return true; }
};
template <>
struct KindList<Obstacle> {
  static constexpr const char* prefabKey = "obstaclePrefab";
  static constexpr const char* noun = "obstacle";
  static constexpr std::span<const DataField<Obstacle>> fields{kObstacleKindFields};
  // The look and "moving" agree, since the solver trusts "moving" and the scene moves
  // what the look moves. Either one alone says the other: without a model a moving kind
  // is a barrier and a standing one a block; without "moving" the model says it.
  static bool Finish(DataReader& r, const Json& v, const JsonPath& at, Obstacle& kind) {
    // The test looks at the JSON and not at the record, because a record cannot show whether a
    // value was written or is just the default.
    if (!v.contains("model")) {
      kind.model = kind.moving ? ObstacleModel::Barrier : ObstacleModel::Block;
      return true;
    }
    if (!v.contains("moving")) kind.moving = Moves(kind.model);
    // Only a file that writes both fields can fail here; if either was absent it has just been
    // derived from the other.
    if (kind.moving == Moves(kind.model)) return true;
    r.Error(DataReader::Child(at, "moving"), std::string("model \"") + NameOf(kind.model) +
                                                 (Moves(kind.model) ? "\" moves: \"moving\" must be true or left out"
                                                                    : "\" stands still: \"moving\" must be false or left out"));
    return false;
  }
};

template <class Kind>
bool ReadKinds(DataReader& r, const Json& v, const JsonPath& at, std::vector<std::unique_ptr<Kind>>& out) {
  using List = KindList<Kind>;
  std::vector<int> places;  // each kept kind's index in the file, for the skins check
  // The longest template list among the kinds that are kept; a rejected kind does not raise the
  // number asked of the others.
  std::size_t most = 0;
  const bool list = r.Elements(v, at, [&](const Json& value, const JsonPath& kindAt, int index) {
    auto kind = std::make_unique<Kind>();
    // Finish runs only when the fields were read without fault, so it can rely on the values in
    // the record.
    bool ok = r.Fields<Kind>(value, kindAt, List::fields, *kind) && List::Finish(r, value, kindAt, *kind);
    // Only kept kinds are compared, so the first valid kind holds the name. If the first was
    // rejected for another fault, a later one of the same name may still load.
    if (ok && std::any_of(out.begin(), out.end(), [&](const auto& k) { return k->name == kind->name; })) {
      r.Error(DataReader::Child(kindAt, "name"),
              std::string("a second ") + List::noun + " kind named \"" + kind->name + "\"");
      ok = false;
    }
    if (!ok) {
      r.Warning(kindAt, std::string(List::noun) + " kind left out; levels that use it are left out too");
      return;
    }
    // Has to come before the move on the next line, which leaves this pointer empty.
    most = std::max(most, kind->prefabs.size());
    // Each kind lives in its own allocation, so its address stays the same while the vector grows.
    // Levels keep raw pointers to these kinds and depend on that.
    out.push_back(std::move(kind));
    places.push_back(index);
  });
  // A kind that was left out does not make this false; that is kept for a value that could not be
  // walked as a list.
  if (!list) return false;
  // Every kind needs a template for every selectable skin, and the skins are counted by
  // the kind that has most.
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Runs after the whole list is read, since the last kind may be the one with most. With lists
    // of 3, 4 and 2 templates, most is 4 and the first and third are reported; both stay in the
    // database.
    if (out[i]->prefabs.size() < most) {
      // Position in out differs from position in the file once a kind was dropped: if file entry 1
      // was rejected, out[1] has places[1] = 2, and the message must point at entry 2.
      r.Error(DataReader::Child(DataReader::Child(at, places[i]), List::prefabKey),
              std::string(List::noun) + " kind \"" + out[i]->name + "\" has " + std::to_string(out[i]->prefabs.size()) +
                  " templates, other kinds have " + std::to_string(most) + ": every kind needs one per skin");
    }
  }
  return true;
}

// A placement as written: the kind by name, resolved against the database's kinds.
template <class Record>
struct PlacementRead {
  Record record;
  std::string kindName;
};
template <class Record>
bool PlacementKind(DataReader& r, const Json& v, const JsonPath& at, PlacementRead<Record>& p) {
  // Only the text is stored, because this reader has no access to the kinds. ReadPlacements turns
  // it into a pointer.
  return r.String(v, at, p.kindName);
}
template <class Record>
bool PlacementCell(DataReader& r, const Json& v, const JsonPath& at, PlacementRead<Record>& p) {
  return r.Cell(v, at, p.record.position, 0);
}
template <class Record>
bool PlacementAngle(DataReader& r, const Json& v, const JsonPath& at, PlacementRead<Record>& p) {
  return r.Int(v, at, p.record.angle);
}
// The kind's field must stay first: ReadPlacements takes fields[0].key as the place of its "no
// kind named" error.
const DataField<PlacementRead<MovableObjectData>> kCarPlacementFields[] = {
    {"movableObject", PlacementKind<MovableObjectData>, true},
    {"position", PlacementCell<MovableObjectData>, true},
    {"angle", PlacementAngle<MovableObjectData>, true},
};
const DataField<PlacementRead<ObstacleData>> kObstaclePlacementFields[] = {
    {"obstacle", PlacementKind<ObstacleData>, true},
    {"position", PlacementCell<ObstacleData>, true},
    {"angle", PlacementAngle<ObstacleData>, true},
};

// A level as written, with the database whose kinds its placements name.
struct LevelRead {
  Level level;
  // Not owned. It must be set before the fields are read, since the placement readers follow it
  // without a null check.
  const LevelDatabase* database = nullptr;
};

// Reads one list of placements and links each to its kind. A bad entry does not stop the walk, so
// one load reports every bad placement of the level; the result is then false.
template <class Record, class Kind, std::size_t N>
bool ReadPlacements(DataReader& r, const Json& v, const JsonPath& at, const DataField<PlacementRead<Record>> (&fields)[N],
                    const std::vector<std::unique_ptr<Kind>>& kinds, std::vector<Record>& out) {
  bool ok = true;
  const bool list = r.Elements(v, at, [&](const Json& value, const JsonPath& placementAt) {
    PlacementRead<Record> p;
    if (!r.Fields<PlacementRead<Record>>(value, placementAt, fields, p)) {
      ok = false;
      return;
    }
    // Finds kinds that were kept only, which is how a rejected kind also takes down the levels
    // that use it.
    const auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k->name == p.kindName; });
    if (it == kinds.end()) {
      r.Error(DataReader::Child(placementAt, fields[0].key), "no kind named \"" + p.kindName + "\"");
      ok = false;
      return;
    }
    // A borrowed pointer: the database owns the kind and must outlive the level.
    p.record.kind = it->get();
    out.push_back(p.record);
  });
  // On failure out may hold the good placements already read. ReadLevels drops such a level by its
  // error count, so the partial list is not used.
  return list && ok;
}

const DataField<LevelRead> kLevelFields[] = {
    {"name", [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) {
       if (!r.String(v, at, l.level.name)) return false;
       if (!l.level.name.empty()) return true;
       r.Error(at, "empty name");
       return false;
     }, true},
    {"size", [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) { return r.Cell(v, at, l.level.size, 1); },
     true},
    {"par", [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) { return r.Int(v, at, l.level.par, 1); }},
    {"movableObjects",
     [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) {
       // Passes the car kinds only, so a car placement that names an obstacle kind is reported as
       // unknown.
       return ReadPlacements(r, v, at, kCarPlacementFields, l.database->movableObjects,
                                            l.level.movableObjects);
     },
     true},
    {"obstacles",
     [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) {
       return ReadPlacements(r, v, at, kObstaclePlacementFields, l.database->obstacles, l.level.obstacles);
     }},
    {"containsKey", [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) {
       return r.Bool(v, at, l.level.containsKey);
     }},
    {"keyPosition", [](DataReader& r, const Json& v, const JsonPath& at, LevelRead& l) {
       return r.Cell(v, at, l.level.keyPosition, 0);
     }},
};

// The levels, each checked whole; those with an error are left out.
void ReadLevels(DataReader& r, const Json& v, const JsonPath& at, LevelDatabaseLoad& load) {
  // Names of accepted levels only, so a rejected level does not block a later one with the same
  // name.
  std::set<std::string> names;
  r.Elements(v, at, [&](const Json& value, const JsonPath& levelAt, int index) {
    const auto name = value.is_object() ? value.find("name") : value.end();
    // Set before any field is read, so that issues found while reading can carry the level's name.
    // A missing or non-string name is passed as empty.
    r.SetLevel(index, value.is_object() && name != value.end() && name->is_string() ? name->get<std::string>() : "");
    // The level's own errors are found by comparing with this count. If the kinds left 3 errors, a
    // level that ends at 4 is dropped, and the next one starts from 4.
    const std::size_t errors = r.ErrorCount();
    LevelRead read{Level{}, &load.database};
    // A value that is not an object has nothing more to check. An object with bad fields goes on,
    // so the checks below can add their findings.
    if (!r.Fields<LevelRead>(value, levelAt, kLevelFields, read) && !value.is_object()) return;
    Level& level = read.level;
    if (value.is_object()) {
      if (!value.contains("par")) r.Warning(DataReader::Child(levelAt, "par"), "no par recorded");
      // The table cannot express this rule, because "keyPosition" is needed only when
      // "containsKey" is true.
      if (level.containsKey && !value.contains("keyPosition")) r.Error(DataReader::Child(levelAt, "keyPosition"), "missing");
      if (r.ErrorCount() == errors && names.count(level.name) != 0)
        r.Error(DataReader::Child(levelAt, "name"), "a second level named \"" + level.name + "\"");
    }
    if (r.ErrorCount() == errors) {
      // Reached only when the level read without errors, so each placement has its kind set before
      // the rules of the board are checked.
      for (const LevelProblem& p : ValidateLevel(level)) {
        // The problem's path starts inside the level, so it is appended to the level's own path to
        // give a full path from the root.
        JsonPath where = levelAt;
        where.insert(where.end(), p.where.begin(), p.where.end());
        r.Error(where, p.message);
      }
    }
    if (r.ErrorCount() != errors) return;
    // Must precede the move below, after which the name can no longer be relied on.
    names.insert(level.name);
    load.database.levels.push_back(std::move(level));
    // Runs parallel to database.levels: with file levels 0, 1 and 2 and the second rejected, it
    // holds 0 and 2.
    load.fileIndex.push_back(index);
  });
  // Ends the level context, so issues reported afterwards are not tied to the last level.
  r.SetLevel(-1, "");
}

template <std::string LevelDatabase::*Texture>
bool ReadTexture(DataReader& r, const Json& v, const JsonPath& at, LevelDatabaseLoad& load) {
  // The member is a template argument because a table entry needs a plain function; each texture
  // field gets an instance of its own.
  return r.String(v, at, load.database.*Texture);
}

// The file: kinds first (the levels name them), then the levels.
const DataField<LevelDatabaseLoad> kDatabaseFields[] = {
    {"placeholderTexture", ReadTexture<&LevelDatabase::placeholderTexture>},
    {"greenTexture", ReadTexture<&LevelDatabase::greenTexture>},
    {"redTexture", ReadTexture<&LevelDatabase::redTexture>},
    {"itemBackgroundTexture", ReadTexture<&LevelDatabase::itemBackgroundTexture>},
    {"keyTexture", ReadTexture<&LevelDatabase::keyTexture>},
    {"movableObjects",
     [](DataReader& r, const Json& v, const JsonPath& at, LevelDatabaseLoad& load) {
       return ReadKinds<MovableObject>(r, v, at, load.database.movableObjects);
     },
     true},
    {"obstacles",
     [](DataReader& r, const Json& v, const JsonPath& at, LevelDatabaseLoad& load) {
       return ReadKinds<Obstacle>(r, v, at, load.database.obstacles);
     },
     true},
    {"levels",
     [](DataReader& r, const Json& v, const JsonPath& at, LevelDatabaseLoad& load) {
       ReadLevels(r, v, at, load);
       // Bad levels were already reported and dropped one by one, so they do not make the field
       // itself fail.
       return true;
     },
     true},
};

}  // namespace

bool LevelDatabaseLoad::HasErrors() const {
  return std::any_of(issues.begin(), issues.end(), [](const Korvane::DataIssue& i) { return i.IsError(); });
}

LevelDatabaseLoad ParseLevelDatabase(std::string_view text, const std::string& fileName) {
  LevelDatabaseLoad load;
  DataReader r(text, fileName);
  Json root;
  if (!r.Parse(root)) {
    load.issues = r.TakeIssues();
    return load;
  }
  // Says only that the text is JSON. It stays true when kinds or levels have errors, which
  // HasErrors tells.
  load.parsed = true;
  // The result is not needed: what went wrong is in the issues, and what was valid is already in
  // load.
  r.Fields<LevelDatabaseLoad>(root, {}, kDatabaseFields, load);
  // Must come before TakeIssues, or this error would not reach the caller.
  if (root.is_object() && load.database.levels.empty()) r.Error({{"levels"}}, "no valid level");
  load.issues = r.TakeIssues();
  return load;
}

LevelDatabaseLoad ReadLevelDatabase(const std::string& path) {
  std::string text;
  LevelDatabaseLoad load;
  // On a failed read the caller gets an empty database with parsed still false, and the issues say
  // why.
  if (!Korvane::ReadDataText(path, text, load.issues)) return load;
  return ParseLevelDatabase(text, path);
}

LevelDatabase LoadLevelDatabase(const std::string& path) {
  LevelDatabaseLoad load = ReadLevelDatabase(path);
  Korvane::ReportDataIssues("LevelDatabase", load.issues);
  // The explicit move is needed because a member of a local is not moved by itself, and the
  // unique_ptr lists cannot be copied. The kinds keep their addresses, so the levels' pointers
  // stay valid.
  return std::move(load.database);
}

std::vector<std::string> UnregisteredTemplates(const LevelDatabase& database) {
  std::vector<std::string> missing;
  auto check = [&](const LevelObjectKind& kind) {
    for (const std::string& name : kind.prefabs) {
      // Names come in kind order, cars first, and one used by two kinds is listed twice. An empty
      // result means that all are registered.
      if (!engine::Templates::Has(name)) missing.push_back(name);
    }
  };
  for (const auto& k : database.movableObjects) check(*k);
  for (const auto& k : database.obstacles) check(*k);
  return missing;
}
