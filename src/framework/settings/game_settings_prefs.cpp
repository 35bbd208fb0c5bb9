// The settings table, its load from the prefs, and the text conversions.
#include "framework/settings/game_settings_prefs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace Korvane {

namespace {

using Value = GameSettingsPrefs::Value;

// The keys in the order they are registered, with their defaults (their types).
struct Entry {
  std::string key;
  Value value;
  // The int limits mean no bound on that side; RangeText also takes a max of INT_MAX as having no
  // upper end.
  int min = INT_MIN;
  int max = INT_MAX;
};

// The value within the entry's range; `clamped` tells whether it had to move.
Value InRange(const Entry& entry, const Value& value, bool& clamped) {
  // Only ints have a range: for a float or bool the pointer is null and the value passes through
  // unchanged. With min 0, a value of -3 comes back as 0 with clamped set.
  const int* i = std::get_if<int>(&value);
  clamped = i != nullptr && (*i < entry.min || *i > entry.max);
  return clamped ? Value(std::clamp(*i, entry.min, entry.max)) : value;
}

// Every declared key, for the whole process: the framework's audio switches, then what
// the game declares.
std::vector<Entry>& DeclaredTable() {
  // Built on the first call, so a Declare made during static initialisation still finds the audio
  // keys in place. The literals fix the types: 1.0f makes a float key, where a plain 1 would make
  // an int key.
  static std::vector<Entry> table = {{"music", 1.0f}, {"sound", 1.0f}, {"vibration", true}};
  return table;
}

const char* TypeName(const Value& value) {
  // The numbers follow the order of the types in Value; reordering that variant would break this
  // switch and the one in Parse.
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "bool";
  }
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both texts must end together, so neither "Tru" nor "Truex" matches "True".
  return i == a.size() && b[i] == '\0';
}

// Converts `text` to the type `like` holds; false when it does not convert.
bool Parse(const std::string& raw, const Value& like, Value& out) {
  // out is written only on success, so a default the caller put there survives a failure.
  const std::string text = Trimmed(raw);
  // Load skips empty text itself, so this catches blanks. Without it strtoll would stop at once on
  // the terminator and "  " would pass as 0.
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  switch (like.index()) {
    case 0: {
      const long long n = std::strtoll(begin, &end, 10);
      // The end check refuses "12abc". The wider type lets 3000000000 be read and then refused,
      // instead of being cut down to an int.
      if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
      out = static_cast<int>(n);
      return true;
    }
    case 1: {
      const float f = std::strtof(begin, &end);
      // Refuses "inf" and "nan", and also "1e50", which overflows a float to infinity.
      if (*end != '\0' || !std::isfinite(f)) return false;
      out = f;
      return true;
    }
    default:
      if (EqualsIgnoringCase(text, "True")) out = true;
      else if (EqualsIgnoringCase(text, "False")) out = false;
      else return false;
      return true;
  }
}

std::string RangeText(const Entry& entry) {
  if (entry.max == INT_MAX) return "its range (from " + std::to_string(entry.min) + ")";
  return "its range (" + std::to_string(entry.min) + " to " + std::to_string(entry.max) + ")";
}

// The live table of one App. Its entries are copies, so setting a value never changes the default
// in the declared table.
class SettingsState final : public engine::AppModule {
 public:
  SettingsState() {
    for (const Entry& entry : DeclaredTable()) Load(entry);
  }

  // Adds a declared entry with the value stored for it, or its default.
  void Load(Entry entry) {
    const std::string prefsKey = GameSettingsPrefs::PrefsKey(entry.key);
    const std::string text = engine::Prefs::GetString(prefsKey);
    // Starting from the default covers both empty text and text that fails to parse.
    Value stored = entry.value;
    if (!text.empty() && !Parse(text, entry.value, stored))
      engine::Log::Error("[GameSettings]: stored text \"" + text + "\" of \"" + prefsKey + "\" is not a " +
                         TypeName(entry.value) + "; keeping the default " + GameSettingsPrefs::ToText(entry.value));
    bool clamped = false;
    // The clamped value lives in memory only; the stored text stays as it was until the key is
    // next set.
    entry.value = InRange(entry, stored, clamped);
    if (clamped)
      engine::Log::Error("[GameSettings]: stored value " + text + " of \"" + prefsKey + "\" is outside " +
                         RangeText(entry) + "; using " + GameSettingsPrefs::ToText(entry.value));
    // Growing the vector can move its entries, so a pointer from Find must not be kept across a
    // Declare.
    table.push_back(std::move(entry));
  }

  Entry* Find(std::string_view key) {
    for (Entry& entry : table)
      if (entry.key == key) return &entry;
    return nullptr;
  }

  std::vector<Entry> table;
};

SettingsState& State() { return *engine::App::current()->GetOrAddModule<SettingsState>(); }

void LogUnknown() { engine::Log::Error("[GameSettings]: Unknown setting key!"); }

}  // namespace

void GameSettingsPrefs::Declare(std::initializer_list<Key> keys) {
  std::vector<Entry>& declared = DeclaredTable();
  // Null means there is no store yet; its constructor will load the keys added below from the
  // declared table.
  SettingsState* running = engine::App::Module<SettingsState>();
  for (const Key& key : keys) {
    const auto known = [&](const Entry& entry) { return entry.key == key.key; };
    // The table grows inside the loop, so a key repeated within one list is skipped too, and its
    // first default and range stand.
    if (std::any_of(declared.begin(), declared.end(), known)) continue;
    declared.push_back({std::string(key.key), key.value, key.min, key.max});
    if (running != nullptr) running->Load(declared.back());
  }
}

std::string GameSettingsPrefs::ToText(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  // The shortest general form that reads back as the same float.
  const float f = std::get<float>(value);
  char buffer[32];
  // Nine significant digits tell any two floats apart, so a finite value matches by then. For
  // 0.25, one digit gives "0.2", which reads back different, and two give "0.25".
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buffer, nullptr) == f) break;
  }
  return buffer;
}

const Value* GameSettingsPrefs::Find(std::string_view key, bool logUnknown) {
  const Entry* entry = State().Find(key);
  if (entry == nullptr && logUnknown) LogUnknown();
  return entry != nullptr ? &entry->value : nullptr;
}

void GameSettingsPrefs::SetValue(std::string_view key, const Value& value) {
  Entry* entry = State().Find(key);
  if (entry == nullptr) {
    LogUnknown();
    return;
  }
  if (entry->value.index() != value.index()) {
    LogWrongType(key, "a value of another type is not stored");
    return;
  }
  bool clamped = false;
  entry->value = InRange(*entry, value, clamped);
  if (clamped)
    engine::Log::Error("[GameSettings]: setting \"" + std::string(key) + "\" set to " + ToText(value) + ", outside " +
                       RangeText(*entry) + "; stored as " + ToText(entry->value));
  // Writes the value after clamping, so memory and prefs agree: -5 for a key with min 0 is stored
  // as "0".
  engine::Prefs::SetString(PrefsKey(key), ToText(entry->value));
}

void GameSettingsPrefs::LogWrongType(std::string_view key, const char* consequence) {
  const Entry* entry = State().Find(key);
  engine::Log::Error("[GameSettings]: setting \"" + std::string(key) + "\" is a " +
                     (entry != nullptr ? TypeName(entry->value) : "value") + "; " + consequence);
}

}  // namespace Korvane
