// Typed, reporting reads from JSON data assets.
#include "framework/data/data_reader.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/json_parse.h"

namespace Korvane {

namespace {

// Checks JSON values against a type and range, and records an issue for a mismatch instead of
// stopping, so one pass can collect many. Number, flag, text and list reads write their output
// only once the whole value fits, which keeps the caller's default after a failure. Paths travel
// with the values so that an issue can be traced back to a line of the text. Messages mention only
// bounds that narrow the type: an integer with minimum 1 and no set maximum is described as "an
// integer from 1".
std::string Range(long long min, long long max, long long lowest, long long highest) {
  std::string range = min == lowest ? "" : " from " + std::to_string(min);
  if (max != highest) range += " to " + std::to_string(max);
  return range;
}

// A whole number in [min, max]; non-negative numbers are held as unsigned, possibly beyond
// the signed range.
bool WholeIn(const Json& v, long long min, long long max) {
  if (v.is_number_unsigned()) {
    const unsigned long long n = v.get<unsigned long long>();
    // The sign tests come before the casts because a negative bound turns into a huge unsigned
    // number: a max of -1 would otherwise admit every n. With min 1 and max 10, 5 passes both
    // comparisons and 0 fails the second.
    return max >= 0 && n <= static_cast<unsigned long long>(max) && (min <= 0 || n >= static_cast<unsigned long long>(min));
  }
  // Negative numbers are tested here; a value written as 3.0 is a float to the JSON library and is
  // refused.
  return v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max;
}

// A number a float holds (a double such as 1e300 does not), within [min, max].
bool FloatIn(const Json& v, float min, float max) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= static_cast<double>(min) && d <= static_cast<double>(max);
}

std::string Expected(const char* what, const Json& v) {
  std::string message = "expected ";
  message.append(what).append(", found ").append(DataReader::Shown(v));
  return message;
}

}  // namespace

std::string DataReader::Shown(const Json& v) {
  // The replace handler keeps dump() from throwing on invalid UTF-8, so reporting a bad value
  // cannot itself fail.
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  // 57 bytes plus the three dots make 60, the longest text shown.
  if (text.size() > 60) text.replace(57, std::string::npos, "...");
  return text;
}

bool DataReader::Parse(Json& out) {
  engine::JsonParseError error;
  if (engine::ParseJson(text_, out, error)) return true;
  // Built by hand rather than through Add(), because no value or path exists yet; the parser
  // supplies the line itself.
  DataIssue issue;
  issue.file = file_;
  issue.line = error.line;
  issue.message = "not valid JSON at column " + std::to_string(error.column) + ": " + error.message;
  issues_.push_back(std::move(issue));
  ++errors_;
  return false;
}

JsonPath DataReader::Child(const JsonPath& at, std::string_view key) {
  JsonPath p;
  // Room for the extra step is reserved up front, so that the copy and the push can share one
  // allocation.
  p.reserve(at.size() + 1);
  p = at;
  p.push_back({key});
  return p;
}

JsonPath DataReader::Child(const JsonPath& at, int index) {
  JsonPath p;
  p.reserve(at.size() + 1);
  p = at;
  p.push_back({"", index});
  return p;
}

void DataReader::Add(DataIssue::Severity severity, const JsonPath& where, const std::string& message) {
  DataIssue issue;
  issue.severity = severity;
  issue.file = file_;
  // Looked up with the full path; the shortened one below would no longer lead from the root of
  // the text.
  issue.line = LineOf(text_, where);
  issue.level = level_;
  issue.levelName = levelName_;
  // Inside a level the path is told relative to it ("movableObjects[1].angle").
  JsonPath shown = where;
  // Drops the "levels" key and the index after it: levels[4].movableObjects[1].angle becomes
  // movableObjects[1].angle. A path to the level itself becomes empty, and the issue then shows no
  // field.
  if (level_ >= 0 && shown.size() >= 2 && shown[0].key == "levels") shown.erase(shown.begin(), shown.begin() + 2);
  issue.field = ToString(shown);
  issue.message = message;
  issues_.push_back(std::move(issue));
  // Warnings are recorded but not counted.
  if (severity == DataIssue::Severity::Error) ++errors_;
}

bool DataReader::Int(const Json& v, const JsonPath& at, int& out, int min, int max) {
  if (!WholeIn(v, min, max)) {
    Error(at, Expected(("an integer" + Range(min, max, INT_MIN, INT_MAX)).c_str(), v));
    return false;
  }
  // The cast cannot lose anything, as the value already lies between two int bounds.
  out = static_cast<int>(v.get<long long>());
  return true;
}

bool DataReader::Float(const Json& v, const JsonPath& at, float& out, float min, float max) {
  if (!FloatIn(v, min, max)) {
    std::string what = "a number";
    // A bound left at the float limit is no real restriction, so the message omits it.
    if (min != -FLT_MAX) what += " from " + Json(min).dump();
    if (max != FLT_MAX) what += " to " + Json(max).dump();
    Error(at, Expected(what.c_str(), v));
    return false;
  }
  out = static_cast<float>(v.get<double>());
  return true;
}

bool DataReader::Bool(const Json& v, const JsonPath& at, bool& out) {
  if (!v.is_boolean()) {
    Error(at, Expected("true or false", v));
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool DataReader::String(const Json& v, const JsonPath& at, std::string& out) {
  if (!v.is_string()) {
    Error(at, Expected("a string", v));
    return false;
  }
  out = v.get<std::string>();
  return true;
}

bool DataReader::Cell(const Json& v, const JsonPath& at, engine::Vector2Int& out, int min) {
  // Array and size are tested before the elements are touched. Both coordinates run from min to
  // 1000 inclusive: with min 0, [0, 1000] passes and [0, 1001] does not.
  const bool ok = v.is_array() && v.size() == 2 && WholeIn(v[0], min, 1000) && WholeIn(v[1], min, 1000);
  if (!ok) {
    Error(at, Expected(("[x, y] with integers from " + std::to_string(min)).c_str(), v));
    return false;
  }
  out = {static_cast<int>(v[0].get<long long>()), static_cast<int>(v[1].get<long long>())};
  return true;
}

bool DataReader::StringList(const Json& v, const JsonPath& at, std::vector<std::string>& out) {
  if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); })) {
    Error(at, Expected("an array of strings", v));
    return false;
  }
  // Cleared only after each element has passed, so a bad list leaves the old contents; an empty
  // array is valid and empties the list.
  out.clear();
  for (const Json& e : v) out.push_back(e.get<std::string>());
  return true;
}

bool DataReader::Color(const Json& v, const JsonPath& at, engine::Color& out) {
  if (v.is_string() && engine::Color::TryParseHex(v.get<std::string>(), out)) return true;
  if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
      std::all_of(v.begin(), v.end(), [](const Json& c) { return FloatIn(c, 0.0f, 1.0f); })) {
    // Alpha starts at 1 for the three-number form: [0.5, 0, 0] gives an opaque (0.5, 0, 0, 1).
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) c[i] = static_cast<float>(v[i].get<double>());
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  Error(at, Expected("\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1", v));
  return false;
}

bool DataReader::Floats(const Json& v, const JsonPath& at, float* out, int count) {
  // The length must match exactly, as the caller's buffer is written for count elements and has to
  // have room for them.
  const bool ok = v.is_array() && static_cast<int>(v.size()) == count &&
                  std::all_of(v.begin(), v.end(), [](const Json& e) { return FloatIn(e, -FLT_MAX, FLT_MAX); });
  if (!ok) {
    Error(at, Expected(("an array of " + std::to_string(count) + " numbers").c_str(), v));
    return false;
  }
  for (int i = 0; i < count; ++i) out[i] = static_cast<float>(v[static_cast<std::size_t>(i)].get<double>());
  return true;
}

const Json* DataReader::Array(const Json& v, const JsonPath& at) {
  // The result points at the caller's own value, so it is valid only as long as that value is.
  if (v.is_array()) return &v;
  Error(at, "expected an array");
  return nullptr;
}

bool DataReader::IsObject(const Json& v, const JsonPath& at) {
  if (v.is_object()) return true;
  Error(at, Expected("an object", v));
  return false;
}

bool ReadDataText(const std::string& path, std::string& text, std::vector<DataIssue>& issues) {
  std::string error;
  if (engine::Files::Read(path, text, &error)) return true;
  // The line stays 0 because no text was read, so the report shows the path without a line number.
  DataIssue issue;
  issue.file = path;
  issue.message = error;
  issues.push_back(std::move(issue));
  return false;
}

}  // namespace Korvane
