// TutorialDatabase: lookup by level and the JSON asset.
#include "screens/tutorial_database.h"

#include "framework/data/data_reader.h"
#include "level/level_database.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Json;
using Korvane::JsonPath;

namespace {

// Turns the tutorial JSON into a list of tutorials and finds the one for a level by name. Parse
// walks the array and reads each entry through kTutorialFields, whose steps reader applies
// kStepFields to each step. A TutorialRead carries the level found by the first reader to the
// second, so the level has to be read before the steps. A bad entry is dropped as a whole while
// the others are kept.
constexpr const char* kModule = "Tutorial";
// The position of a name is its SwipeDirection value, used for reading and for ToString, so both
// orders must change together.
constexpr const char* kDirectionNames[] = {"Left", "Top", "Right", "Down"};

// One entry as it is read: the first problem leaves the tutorial out, and nothing after it
// is looked at.
struct TutorialRead {
  TutorialInfo info;
  const LevelDatabase* levels;
  const Level* level = nullptr;
  bool leftOut = false;
};

// Returns false so that a reader can mark the entry and report failure in one statement.
bool LeaveOut(TutorialRead& t) {
  t.leftOut = true;
  return false;
}

struct StepRead {
  TutorialInfo::TutorialStep step;
  int cars;  // of the tutorial's level
  const std::string* levelName;
};

const DataField<StepRead> kStepFields[] = {
    {"carId",
     [](DataReader& r, const Json& v, const JsonPath& at, StepRead& s) {
       if (!r.Int(v, at, s.step.carId, 0)) return false;
       // Indexes start at 0: with 5 cars, 4 is the last one accepted.
       if (s.step.carId < s.cars) return true;
       r.Error(at, "level \"" + *s.levelName + "\" has " + std::to_string(s.cars) + " cars; tutorial left out");
       return false;
     },
     true},
    // A direction by name or by number.
    {"direction",
     [](DataReader& r, const Json& v, const JsonPath& at, StepRead& s) {
       // The name "Right" and the integer 2 both match at i = 2; a value such as 4 matches nothing
       // and reaches the error.
       for (int i = 0; i < 4; ++i)
         if ((v.is_string() && v == kDirectionNames[i]) || (v.is_number_integer() && v.get<long long>() == i)) {
           s.step.direction = static_cast<TutorialInfo::SwipeDirection>(i);
           return true;
         }
       r.Error(at, "expected \"Left\", \"Top\", \"Right\" or \"Down\" (0 to 3); tutorial left out");
       return false;
     },
     true},
};

const DataField<TutorialRead> kTutorialFields[] = {
    {"level",
     [](DataReader& r, const Json& v, const JsonPath& at, TutorialRead& t) {
       if (!r.String(v, at, t.info.level)) return LeaveOut(t);
       // Without a level database the name can't be checked: it is accepted as it stands, and the
       // steps reader uses INT_MAX as the car count.
       t.level = t.levels != nullptr ? t.levels->FindLevel(t.info.level) : nullptr;
       if (t.levels == nullptr || t.level != nullptr) return true;
       r.Error(at, "no level is named \"" + t.info.level + "\"; tutorial left out");
       return LeaveOut(t);
     },
     true},
    {"steps",
     [](DataReader& r, const Json& v, const JsonPath& at, TutorialRead& t) {
       // The entry is already marked, so its steps are skipped without adding further errors.
       if (t.leftOut) return true;
       const Json* steps = r.Array(v, at);
       if (steps == nullptr) return LeaveOut(t);
       if (steps->empty()) {
         r.Error(at, "a tutorial needs at least one step; tutorial left out");
         return LeaveOut(t);
       }
       for (int i = 0; i < static_cast<int>(steps->size()); ++i) {
         StepRead step{{}, t.level != nullptr ? t.level->MovableObjectsCount() : INT_MAX, &t.info.level};
         // One bad step drops the whole tutorial, since the remaining swipes would no longer form
         // the intended sequence.
         if (!r.Fields<StepRead>((*steps)[static_cast<std::size_t>(i)], DataReader::Child(at, i), kStepFields, step))
           return LeaveOut(t);
         t.info.steps.push_back(step.step);
       }
       return true;
     },
     true},
};

}  // namespace

const char* ToString(TutorialInfo::SwipeDirection direction) {
  const int i = static_cast<int>(direction);
  return i >= 0 && i < 4 ? kDirectionNames[i] : "";
}

const TutorialInfo* TutorialDatabase::GetTutorial(const ::Level& level) const {
  // The first match wins. The pointer leads into the vector, so it holds only while tutorials is
  // left unchanged.
  for (const TutorialInfo& tutorial : tutorials)
    if (tutorial.level == level.name) return &tutorial;
  return nullptr;
}

TutorialDatabase::LoadResult TutorialDatabase::Parse(std::string_view text, const std::string& fileName,
                                                     const LevelDatabase* levels) {
  // The field readers capture nothing, so the target and the level list reach them through this
  // struct.
  struct Database {
    TutorialDatabase* database;
    const LevelDatabase* levels;
  };
  static const DataField<Database> kFields[] = {
      {"tutorials",
       [](DataReader& r, const Json& v, const JsonPath& at, Database& d) {
         const Json* list = r.Array(v, at);
         if (list == nullptr) return false;
         for (int i = 0; i < static_cast<int>(list->size()); ++i) {
           const JsonPath entryAt = DataReader::Child(at, i);
           TutorialRead read{{}, d.levels};
           // Skips this entry only; the list as a whole still counts as read.
           if (!r.Fields<TutorialRead>((*list)[static_cast<std::size_t>(i)], entryAt, kTutorialFields, read) ||
               read.leftOut)
             continue;
           // Compared before the push, or the entry would match itself. A duplicate is still
           // stored, but GetTutorial stops at the earlier one.
           for (const TutorialInfo& earlier : d.database->tutorials)
             if (earlier.level == read.info.level)
               r.Warning(DataReader::Child(entryAt, "level"),
                         "level \"" + read.info.level + "\" already has a tutorial; this one is never used");
           d.database->tutorials.push_back(std::move(read.info));
         }
         return true;
       },
       true},
  };
  LoadResult load;
  Database database{load.database.get(), levels};
  load.parsed = Korvane::ParseDataObject<Database>(text, fileName, kFields, database, load.issues);
  return load;
}

// Only the database is handed on; the issue list and the parsed flag end with the temporary
// result.
std::unique_ptr<TutorialDatabase> TutorialDatabase::ReadFile(const std::string& path, const LevelDatabase* levels) {
  return Korvane::LoadDataFile<LoadResult>(kModule, path, [levels](std::string_view text, const std::string& file) {
           return Parse(text, file, levels);
         }).database;
}
