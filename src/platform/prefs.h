// The preferences store: typed int / float / string values by key, kept in one JSON
// file ("prefs.json") in the persistent-data directory.
//
// Reads are served from memory. A change marks the store dirty; the App writes it
// atomically at the end of that frame (or on Save()), keeping the file it replaces as
// prefs.json.bak. A key holds one type: reading it as another type yields the caller's
// default. A file that cannot be parsed is logged, set aside as
// prefs.json.corrupt-<unix time>, and the store starts from the backup, or empty when
// that is bad too. A file the system refuses to read is never written in that run.
// Members of the file other than the three sections (a newer build's) are written back
// as they were read.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes now if anything changed since the last write.
  static void Save();

  // (Re)loads from `directory`/prefs.json; called by the App at start-up.
  static void Load(const std::string& directory);
  static bool IsDirty();
  static std::string FilePath();
  // The stored values as the file would hold them, for the driver's state.
  static std::string ToJson();
};

}  // namespace engine
