// Typed reads from a parsed JSON document that record a LoadIssue (with the file, line
// and field) for every missing or wrong value instead of throwing, so a loader can go
// on with what is valid. nlohmann types stay inside the .cpp files that include this.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/json_position.h"
#include "level/load_issue.h"
#include "platform/math.h"

class JsonReader {
 public:
  JsonReader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

  // Parses the whole text; false (with an issue at the error's line) when it is not JSON.
  bool Parse(nlohmann::json& out);

  // The level that issues are reported for (-1: the file itself).
  void SetLevel(int index, std::string name) {
    level_ = index;
    levelName_ = std::move(name);
  }

  void Error(const JsonPath& where, const std::string& message) { Add(LoadIssue::Severity::Error, where, message); }
  void Warning(const JsonPath& where, const std::string& message) { Add(LoadIssue::Severity::Warning, where, message); }
  std::size_t ErrorCount() const;

  // Each read leaves `out` unchanged and returns false when the field is missing (an
  // error only if `required`) or has the wrong type or range (always an error).
  bool Int(const nlohmann::json& obj, const JsonPath& at, const char* key, int& out, bool required, int min = INT_MIN,
           int max = INT_MAX);
  bool Float(const nlohmann::json& obj, const JsonPath& at, const char* key, float& out, bool required);
  bool Bool(const nlohmann::json& obj, const JsonPath& at, const char* key, bool& out, bool required);
  bool String(const nlohmann::json& obj, const JsonPath& at, const char* key, std::string& out, bool required);
  bool Cell(const nlohmann::json& obj, const JsonPath& at, const char* key, engine::Vector2Int& out, bool required,
            int min);
  bool StringList(const nlohmann::json& obj, const JsonPath& at, const char* key, std::vector<std::string>& out,
                  bool required);
  // A colour value: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels in 0..1.
  bool Color(const nlohmann::json& value, const JsonPath& at, engine::Color& out);
  // The same for the field `key` of `obj` (an error when required and missing).
  bool Color(const nlohmann::json& obj, const JsonPath& at, const char* key, engine::Color& out, bool required);
  // An array of exactly `count` numbers (a vector).
  bool Floats(const nlohmann::json& obj, const JsonPath& at, const char* key, float* out, int count, bool required);
  // An array field (required); null when missing or not an array.
  const nlohmann::json* Array(const nlohmann::json& obj, const JsonPath& at, const char* key, bool required);
  // An object value; false (with an error) for anything else.
  bool IsObject(const nlohmann::json& value, const JsonPath& at);
  // A warning for every key of `obj` not in `known` (a typo would otherwise be silent).
  void WarnUnknownKeys(const nlohmann::json& obj, const JsonPath& at, std::initializer_list<const char*> known);

  std::vector<LoadIssue> TakeIssues() { return std::move(issues_); }

  static JsonPath Child(const JsonPath& at, const char* key);
  static JsonPath Child(const JsonPath& at, int index);

 private:
  void Add(LoadIssue::Severity severity, const JsonPath& where, const std::string& message);
  const nlohmann::json* Field(const nlohmann::json& obj, const JsonPath& at, const char* key, bool required);
  // The shared shape of the scalar reads: present, of the expected type, then converted.
  template <class T, class Accepts>
  bool Scalar(const nlohmann::json& obj, const JsonPath& at, const char* key, T& out, bool required, Accepts accepts,
              const char* expected);

  std::string_view text_;
  std::string file_;
  int level_ = -1;
  std::string levelName_;
  std::vector<LoadIssue> issues_;
};
