// DataReader: the one reader of the game's JSON data assets. An asset describes each of
// its objects with a field table (the key as it stands in the file, how its value is read,
// whether it must be there), so every key is spelled once: the table also says which keys
// are known, and any other is warned about. Every problem becomes a DataIssue with the
// file, the line, the field and what was wrong; a read leaves its target unchanged when the
// value is missing or bad, so a loader goes on with what is valid. Every failure of the
// JSON parser (a number beyond a double included) is bad input, never an exception.
// Include it from .cpp files only: it brings the JSON library.
#pragma once

#include <cfloat>
#include <climits>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/data_issue.h"
#include "framework/data/json_position.h"
#include "platform/math.h"

namespace Korvane {

using Json = nlohmann::json;

class DataReader;

// One entry of a field table. `read` is handed the value and its path and fills the
// record; it reports what is wrong itself.
template <class T>
struct DataField {
  using Read = bool (*)(DataReader& r, const Json& value, const JsonPath& at, T& out);
  const char* key;
  Read read;
  bool required = false;
};

class DataReader {
 public:
  DataReader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

  // Parses the whole text; false (with an issue at the failure's line) when it is not JSON.
  bool Parse(Json& out);

  // The level that issues are reported for (-1: the file itself).
  void SetLevel(int index, std::string name) {
    level_ = index;
    levelName_ = std::move(name);
  }
  const std::string& File() const { return file_; }

  void Error(const JsonPath& where, const std::string& message) { Add(DataIssue::Severity::Error, where, message); }
  void Warning(const JsonPath& where, const std::string& message) { Add(DataIssue::Severity::Warning, where, message); }
  std::size_t ErrorCount() const { return errors_; }
  std::vector<DataIssue> TakeIssues() { return std::move(issues_); }

  // Reads `object` by its table: keys not in it are warned about, a required key that is
  // missing is an error, every present key is read by its entry. True when no error was
  // found (a wrong value, a missing required key, not an object at all).
  template <class T>
  bool Fields(const Json& object, const JsonPath& at, std::span<const DataField<T>> table, T& out);

  // Values. Each leaves `out` unchanged and reports when the value has the wrong kind or
  // range.
  bool Int(const Json& v, const JsonPath& at, int& out, int min = INT_MIN, int max = INT_MAX);
  bool Float(const Json& v, const JsonPath& at, float& out, float min = -FLT_MAX, float max = FLT_MAX);
  bool Bool(const Json& v, const JsonPath& at, bool& out);
  bool String(const Json& v, const JsonPath& at, std::string& out);
  // [x, y] with whole numbers from `min` to 1000.
  bool Cell(const Json& v, const JsonPath& at, engine::Vector2Int& out, int min);
  bool StringList(const Json& v, const JsonPath& at, std::vector<std::string>& out);
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels in 0..1.
  bool Color(const Json& v, const JsonPath& at, engine::Color& out);
  // An array of exactly `count` numbers (a vector).
  bool Floats(const Json& v, const JsonPath& at, float* out, int count);
  // A value of an enumeration by its name or its number.
  template <class E>
  bool Enum(const Json& v, const JsonPath& at, E& out, std::initializer_list<std::pair<const char*, E>> names);
  // The value when it is an array; null (reported) otherwise.
  const Json* Array(const Json& v, const JsonPath& at);
  // Calls fn(element, path) for every element when `v` is an array; false (reported)
  // otherwise. A reader that needs the element's place in the file as a number (a level's
  // index) takes it as a third parameter: fn(element, path, index).
  template <class Fn>
  bool Elements(const Json& v, const JsonPath& at, Fn&& fn) {
    const Json* list = Array(v, at);
    if (list == nullptr) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const int index = static_cast<int>(i);
      if constexpr (std::is_invocable_v<Fn&, const Json&, const JsonPath&, int>) {
        fn((*list)[i], Child(at, index), index);
      } else {
        fn((*list)[i], Child(at, index));
      }
    }
    return true;
  }
  bool IsObject(const Json& v, const JsonPath& at);

  // The reads by the target's type, for table entries made with Into<&T::member>.
  bool Value(const Json& v, const JsonPath& at, int& out) { return Int(v, at, out); }
  bool Value(const Json& v, const JsonPath& at, float& out) { return Float(v, at, out); }
  bool Value(const Json& v, const JsonPath& at, bool& out) { return Bool(v, at, out); }
  bool Value(const Json& v, const JsonPath& at, std::string& out) { return String(v, at, out); }
  bool Value(const Json& v, const JsonPath& at, std::vector<std::string>& out) { return StringList(v, at, out); }
  bool Value(const Json& v, const JsonPath& at, engine::Color& out) { return Color(v, at, out); }
  bool Value(const Json& v, const JsonPath& at, engine::Vector2& out) { return Floats(v, at, &out.x, 2); }
  bool Value(const Json& v, const JsonPath& at, engine::Vector3& out) { return Floats(v, at, &out.x, 3); }

  static JsonPath Child(const JsonPath& at, std::string_view key);
  static JsonPath Child(const JsonPath& at, int index);
  // A value as it appears in a message, cut short when long.
  static std::string Shown(const Json& v);

 private:
  void Add(DataIssue::Severity severity, const JsonPath& where, const std::string& message);

  std::string_view text_;
  std::string file_;
  int level_ = -1;
  std::string levelName_;
  std::vector<DataIssue> issues_;
  std::size_t errors_ = 0;
};

// Table entries for a member of the record: Into<&Config::maxSpeed> reads by the member's
// type, IntIn<&Config::count, 0, 3> a whole number in a range.
template <class>
struct MemberPointer;
template <class C, class V>
struct MemberPointer<V C::*> {
  using Class = C;
};
template <auto Member>
using ClassOf = typename MemberPointer<decltype(Member)>::Class;

template <auto Member>
bool Into(DataReader& r, const Json& v, const JsonPath& at, ClassOf<Member>& out) {
  return r.Value(v, at, out.*Member);
}
template <auto Member, int Min, int Max = INT_MAX>
bool IntIn(DataReader& r, const Json& v, const JsonPath& at, ClassOf<Member>& out) {
  return r.Int(v, at, out.*Member, Min, Max);
}

// A member read by a function of its own type, Via<&AdsData::bannerType, ReadNetwork>, or
// a member that is an object of its own, read by its table: Nested<&AdsData::gdpr, kGdpr>.
template <auto Member, auto Read>
bool Via(DataReader& r, const Json& v, const JsonPath& at, ClassOf<Member>& out) {
  return Read(r, v, at, out.*Member);
}
template <auto Member, const auto& Table>
bool Nested(DataReader& r, const Json& v, const JsonPath& at, ClassOf<Member>& out) {
  using Inner = std::remove_reference_t<decltype(out.*Member)>;
  return r.Fields<Inner>(v, at, Table, out.*Member);
}

// Parses `text` (named `file` in the issues) and reads its top level, an object, into
// `out` by `table`. False when the text is not JSON; the issues are handed back either way.
template <class T>
bool ParseDataObject(std::string_view text, const std::string& file, std::span<const DataField<T>> table, T& out,
                     std::vector<DataIssue>& issues) {
  DataReader r(text, file);
  Json root;
  const bool parsed = r.Parse(root);
  if (parsed) r.Fields<T>(root, {}, table, out);
  issues = r.TakeIssues();
  return parsed;
}

// The same for an asset held by pointer (AssetLoad, data_issue.h).
template <class T>
AssetLoad<T> ParseAsset(std::string_view text, const std::string& file, std::span<const DataField<T>> table) {
  AssetLoad<T> load;
  load.parsed = ParseDataObject<T>(text, file, table, *load.settings, load.issues);
  return load;
}

// Reading a file: false with an issue naming the file when it cannot be read.
bool ReadDataText(const std::string& path, std::string& text, std::vector<DataIssue>& issues);

// The whole load of one asset file: reads `path`, hands the text to `parse(text, path)`
// (which returns a Load with `issues`), logs each issue as "[MODULE]: FILE:LINE: ..." and
// returns it. The file is never changed.
template <class Load, class Parse>
Load LoadDataFile(const char* module, const std::string& path, Parse parse) {
  std::string text;
  Load load;
  if (ReadDataText(path, text, load.issues)) load = parse(text, path);
  ReportDataIssues(module, load.issues);
  return load;
}

template <class T>
bool DataReader::Fields(const Json& object, const JsonPath& at, std::span<const DataField<T>> table, T& out) {
  if (!IsObject(object, at)) return false;
  const std::size_t errors = ErrorCount();
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const DataField<T>& field : table) known |= it.key() == field.key;
    if (!known) Warning(Child(at, it.key()), "unknown field, ignored");
  }
  for (const DataField<T>& field : table) {
    const auto it = object.find(field.key);
    if (it != object.end()) {
      field.read(*this, *it, Child(at, field.key), out);
    } else if (field.required) {
      Error(Child(at, field.key), "missing");
    }
  }
  return ErrorCount() == errors;
}

template <class E>
bool DataReader::Enum(const Json& v, const JsonPath& at, E& out, std::initializer_list<std::pair<const char*, E>> names) {
  for (const auto& [name, value] : names) {
    if ((v.is_string() && v.get_ref<const std::string&>() == name) ||
        (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() == static_cast<long long>(value)) ||
        (v.is_number_unsigned() && static_cast<long long>(value) >= 0 &&
         v.get<unsigned long long>() == static_cast<unsigned long long>(value))) {
      out = value;
      return true;
    }
  }
  std::string expected;
  for (const auto& [name, value] : names)
    expected += (expected.empty() ? "\"" : ", \"") + std::string(name) + "\" (" + std::to_string(static_cast<int>(value)) + ")";
  Error(at, "expected one of " + expected + ", found " + Shown(v));
  return false;
}

}  // namespace Korvane
