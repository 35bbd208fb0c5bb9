// GameSettingsPrefs: the typed settings store. A table of keys, each with a type (int,
// float or bool, the type of its default) and a default, loaded from the engine prefs on
// first use and mirrored back as text under "settings_" + key. The framework's own keys
// (the audio switches "music", "sound", "vibration") are always there; the game declares
// the rest (game/game_settings_keys.h) before it first reads them.
//
// Text forms: an int as decimal digits ("12", "-1"), a bool as "True" / "False", a float
// in the shortest general form that reads back equal ("1", "0.5"). A stored text that
// is empty keeps the default; one that does not convert to the key's type keeps the
// default too, with one logged line, and is left in the prefs untouched. A stored int
// outside its key's range reads as the nearest valid value, also with one logged line.
//
// The store belongs to the running App: a new App (a relaunch) loads it again.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Korvane {

template <class T>
concept SettingType = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>;

class GameSettingsPrefs {
 public:
  static constexpr std::string_view PREFS_PREFIX = "settings_";
  using Value = std::variant<int, float, bool>;

  // A setting: its key and its default, whose type is the setting's type; an int setting
  // may have a valid range (a counter from 0): a stored or set value outside it is
  // clamped into it, with one logged line.
  struct Key {
    std::string_view key;
    Value value;
    int min = INT_MIN;
    int max = INT_MAX;
  };

  // Adds keys to the table for the rest of the process; a key already there keeps its
  // entry. A running App's store loads the new keys' stored texts at once.
  static void Declare(std::initializer_list<Key> keys);

  // The in-memory value. An unknown key logs "[GameSettings]: Unknown setting key!" and
  // gives T's zero value; asking for another type than the key's logs and gives it too.
  template <SettingType T>
  static T Get(std::string_view key) {
    const Value* value = Find(key, true);
    if (value == nullptr) return T{};
    if (const T* typed = std::get_if<T>(value)) return *typed;
    LogWrongType(key, "read as another type, it gives that type's zero value");
    return T{};
  }

  // The in-memory value, or `def` when the key is unknown (no log).
  template <SettingType T>
  static T GetDefault(std::string_view key, T def) {
    const Value* value = Find(key, false);
    if (value == nullptr) return def;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    LogWrongType(key, "read as another type, it gives the default asked for");
    return def;
  }

  // Stores the value and writes its text to the prefs. An unknown key logs "[GameSettings]:
  // Unknown setting key!" and changes nothing; a value of another type than the key's is
  // logged and changes nothing (an int given for a float key is a caller's slip, not data).
  template <SettingType T>
  static void Set(std::string_view key, T value) {
    SetValue(key, Value(value));
  }

  // The text form Set writes for a value.
  static std::string ToText(const Value& value);
  // The prefs key of a setting.
  static std::string PrefsKey(std::string_view key) { return std::string(PREFS_PREFIX) + std::string(key); }

 private:
  static const Value* Find(std::string_view key, bool logUnknown);
  static void SetValue(std::string_view key, const Value& value);
  static void LogWrongType(std::string_view key, const char* consequence);
};

}  // namespace Korvane
