// Preferences store kept as {"int": {...}, "float": {...}, "string": {...}}.
#include "platform/prefs.h"

#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
  std::map<std::string, Value, std::less<>> values;
  std::string directory;
  bool dirty = false;
  bool lastWriteFailed = false;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

template <class T>
T GetAs(std::string_view key, T defaultValue) {
  const auto& values = State().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void Put(std::string_view key, Value value) {
  auto& values = State().values;
  const auto it = values.find(key);
  if (it != values.end() && it->second == value) return;
  values.insert_or_assign(std::string(key), std::move(value));
  State().dirty = true;
}

nlohmann::json ToDocument() {
  nlohmann::json doc = {{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
  for (const auto& [key, value] : State().values) {
    if (const int* i = std::get_if<int>(&value)) doc["int"][key] = *i;
    else if (const float* f = std::get_if<float>(&value)) doc["float"][key] = static_cast<double>(*f);
    else doc["string"][key] = std::get<std::string>(value);
  }
  return doc;
}

// Reads one section, skipping (and reporting) entries of the wrong kind.
template <class Accept>
void ReadSection(const nlohmann::json& doc, const char* section, const std::string& path, Accept accept) {
  const auto it = doc.find(section);
  if (it == doc.end()) return;
  if (!it->is_object()) {
    Log::Error("[Prefs]: " + path + ": \"" + section + "\" is not an object; its values are ignored");
    return;
  }
  for (const auto& [key, value] : it->items()) {
    if (!accept(key, value))
      Log::Error("[Prefs]: " + path + ": \"" + section + "." + key + "\" has the wrong type; it is ignored");
  }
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
  if (State().values.empty()) return;
  State().values.clear();
  State().dirty = true;
}

bool Prefs::IsDirty() { return State().dirty; }

std::string Prefs::FilePath() { return Files::Join(State().directory, kFileName); }

std::string Prefs::ToJson() { return ToDocument().dump(); }

void Prefs::Save() {
  PrefsState& state = State();
  if (!state.dirty || state.directory.empty()) return;
  std::string error;
  if (Files::WriteAtomic(FilePath(), ToDocument().dump(1), &error)) {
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
  state.values.clear();
  state.directory = directory;
  state.dirty = false;
  state.lastWriteFailed = false;
  const std::string path = FilePath();
  if (!Files::Exists(path)) return;
  std::string text, error;
  if (!Files::Read(path, text, &error)) {
    Log::Error("[Prefs]: " + error);
    return;
  }
  nlohmann::json doc;
  std::string problem;
  try {
    doc = nlohmann::json::parse(text);
    if (!doc.is_object()) problem = "the top level is not an object";
  } catch (const nlohmann::json::parse_error& e) {
    problem = "position " + std::to_string(e.byte) + ": " + e.what();
  }
  if (!problem.empty()) {
    const std::string aside = Files::MoveAside(path);
    Log::Error("[Prefs]: " + path + ": " + problem + "; kept as " + (aside.empty() ? "(could not move)" : aside) +
               ", starting with defaults");
    return;
  }
  ReadSection(doc, "int", path, [&](const std::string& key, const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    state.values[key] = static_cast<int>(n);
    return true;
  });
  ReadSection(doc, "float", path, [&](const std::string& key, const nlohmann::json& v) {
    if (!v.is_number()) return false;
    state.values[key] = static_cast<float>(v.get<double>());
    return true;
  });
  ReadSection(doc, "string", path, [&](const std::string& key, const nlohmann::json& v) {
    if (!v.is_string()) return false;
    state.values[key] = v.get<std::string>();
    return true;
  });
}

}  // namespace engine
