// Preferences store kept as {"int": {...}, "float": {...}, "string": {...}}.
#include "platform/prefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json_parse.h"
#include "platform/log.h"
#include "platform/player_file.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// The whole store, shared by the static methods of Prefs. `dirty` means that memory differs from
// what was last loaded or written, and `lastWriteFailed` also serves as the mark that a failure
// was already logged.
struct PrefsState {
  std::map<std::string, Value, std::less<>> values;
  // While this is empty Save does nothing, so values set before Load stay in memory, and Load then
  // drops them.
  std::string directory;
  bool dirty = false;
  bool lastWriteFailed = false;
  bool fileUnreadable = false;  // this run never writes over the file it could not read
  // Top-level members other than the three sections (a newer build's file): written back
  // as they were read, so going back to that build loses nothing.
  nlohmann::json others = nlohmann::json::object();
};

// Built on the first call, so the store can be used whatever the order in which other static
// objects are initialised.
PrefsState& State() {
  static PrefsState state;
  return state;
}

template <class T>
T GetAs(std::string_view key, T defaultValue) {
  // There is no conversion between kinds: a key stored as int 3 and read as a float gives the
  // default, not 3.0.
  const auto& values = State().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void Put(std::string_view key, Value value) {
  auto& values = State().values;
  const auto it = values.find(key);
  // Variants are equal only when they hold the same type and the same value. Setting int 1 again
  // changes nothing and causes no write, but float 1.0 over int 1 replaces the entry and marks the
  // store dirty.
  if (it != values.end() && it->second == value) return;
  values.insert_or_assign(std::string(key), std::move(value));
  State().dirty = true;
}

nlohmann::json ToDocument() {
  // Starts from the unknown members and then puts in the three sections, which are present even
  // when empty. Decode keeps those three names out of `others`, so nothing carried over is
  // replaced here.
  nlohmann::json doc = State().others;
  doc.update({{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
              {"string", nlohmann::json::object()}});
  for (const auto& [key, value] : State().values) {
    if (const int* i = std::get_if<int>(&value)) doc["int"][key] = *i;
    else if (const float* f = std::get_if<float>(&value)) doc["float"][key] = static_cast<double>(*f);
    else doc["string"][key] = std::get<std::string>(value);
  }
  return doc;
}

using Values = std::map<std::string, Value, std::less<>>;

// Reads one section into `out`, skipping (and reporting) entries of the wrong kind.
template <class Accept>
void ReadSection(const nlohmann::json& doc, const char* section, const std::string& path, Accept accept) {
  // An absent section is normal and passes silently. A bad section or entry is dropped on its own
  // and does not fail the document, so one wrong value costs the player only that value. Dropping
  // does not mark the store dirty, so the file keeps the entry until some change is saved.
  const auto it = doc.find(section);
  if (it == doc.end()) return;
  if (!it->is_object()) {
    Log::Error("[Prefs]: " + path + ": \"" + section + "\" is not an object; its values are ignored");
    return;
  }
  for (const auto& [key, value] : it->items()) {
    if (!accept(key, value))
      Log::Error("[Prefs]: " + path + ": \"" + section + "." + key + "\" has the wrong type or range; it is ignored");
  }
}

// The file's values (and its other members); false with the problem when it is not a
// prefs document at all.
bool Decode(std::string_view text, const std::string& path, Values& out, nlohmann::json& others, std::string& problem) {
  nlohmann::json doc;
  JsonParseError error;
  if (!ParseJson(text, doc, error)) {
    problem = error.Text();
    return false;
  }
  if (!doc.is_object()) {
    problem = "the top level is not an object";
    return false;
  }
  // Collected only once the top level is known to be an object, since the members are walked by
  // name.
  for (const auto& [name, member] : doc.items())
    if (name != "int" && name != "float" && name != "string") others[name] = member;
  ReadSection(doc, "int", path, [&](const std::string& key, const nlohmann::json& v) {
    // Tests how the number was written, so 1.0 is refused here although its value is whole.
    if (!v.is_number_integer()) return false;
    // Unsigned numbers are compared as unsigned first. 18446744073709551615 read as a long long
    // would become -1 and pass the range test; here it is above 2147483647 and is refused.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > INT32_MAX
                               : v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
      return false;
    out[key] = static_cast<int>(v.get<long long>());
    return true;
  });
  ReadSection(doc, "float", path, [&](const std::string& key, const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Written as a negated `<=` so that NaN fails as well. 1e39 is a valid double but lies above
    // the largest float, about 3.4e38, so it is refused before the narrowing cast.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out[key] = static_cast<float>(d);
    return true;
  });
  ReadSection(doc, "string", path, [&](const std::string& key, const nlohmann::json& v) {
    if (!v.is_string()) return false;
    // The sections share one map and this one is read last, so a key found in several sections
    // ends up as its string.
    out[key] = v.get<std::string>();
    return true;
  });
  return true;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) { return GetAs<int>(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return GetAs<float>(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetAs<std::string>(key, std::string(defaultValue));
}
void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return State().values.find(key) != State().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto& values = State().values;
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  State().dirty = true;
}

void Prefs::DeleteAll() {
  // The unknown members count too: a store without values still becomes dirty if it has some to
  // drop.
  if (State().values.empty() && State().others.empty()) return;
  State().values.clear();
  State().others = nlohmann::json::object();
  State().dirty = true;
}

bool Prefs::IsDirty() { return State().dirty; }

std::string Prefs::FilePath() { return Files::Join(State().directory, kFileName); }

// Compact text of the same document that Save writes with an indent of one space.
std::string Prefs::ToJson() { return ToDocument().dump(); }

void Prefs::Save() {
  PrefsState& state = State();
  // With nothing changed there is no write, so the backup is not replaced by a copy of the same
  // values.
  if (!state.dirty || state.directory.empty()) return;
  if (state.fileUnreadable) {
    // The file on disk may hold more than this run knows: it is left as it is.
    if (!state.lastWriteFailed) Log::Error("[Prefs]: " + FilePath() + " could not be read at start; not saved in this run");
    state.lastWriteFailed = true;
    return;
  }
  std::string error;
  if (Files::WriteKeepingBackup(FilePath(), ToDocument().dump(1), &error)) {
    // Cleared only after a successful write. After a failure the store stays dirty, so the next
    // Save tries again.
    state.dirty = false;
    state.lastWriteFailed = false;
  } else if (!state.lastWriteFailed) {
    // Reported once per failing stretch; the values stay in memory and dirty.
    Log::Error("[Prefs]: " + error);
    state.lastWriteFailed = true;
  }
}

void Prefs::Load(const std::string& directory) {
  PrefsState& state = State();
  // Emptied before reading, because the decoder below is not called at all when there is no file,
  // and the store must then start empty.
  state.values.clear();
  state.others = nlohmann::json::object();
  state.directory = directory;
  state.dirty = false;
  state.lastWriteFailed = false;
  // FilePath reads the directory from the state, so this has to come after the assignment above.
  const std::string path = FilePath();
  const PlayerFileRead read = ReadPlayerFile(path, "Prefs", [&](std::string_view text, std::string& problem) {
    // Decoded into locals and moved over only on success. The callback may run a second time for
    // the backup, and nothing from a refused main file may mix with it.
    Values values;
    nlohmann::json others = nlohmann::json::object();
    if (!Decode(text, path, values, others, problem)) return false;
    state.values = std::move(values);
    state.others = std::move(others);
    return true;
  });
  // Set on each load, so a later load that can read the file lifts the ban on saving. It can be
  // true even when the values came from the backup.
  state.fileUnreadable = read.unreadable;
}

}  // namespace engine
