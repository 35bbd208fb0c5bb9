// Typed, reporting reads from JSON documents.
#include "level/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/json_parse.h"

using nlohmann::json;

namespace {

// A value as it appears in a message, cut short when long.
std::string Shown(const json& v) {
  // The text is compact JSON, so a string value appears in messages with its quotes and an array
  // or object on one line.
  std::string text = v.dump();
  // A text of 61 bytes keeps its first 57 and gains three dots, which makes 60 again; one of
  // exactly 60 stays whole.
  if (text.size() > 60) text.replace(57, std::string::npos, "...");
  return text;
}

// A number a float holds (a double such as 1e300 does not).
bool IsFloat(const json& v) {
  // The type test must come first, since get<double>() throws on a value that is not a number. The
  // size is compared as a double, before anything is narrowed to float.
  return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

bool JsonReader::Parse(json& out) {
  engine::JsonParseError error;
  if (engine::ParseJson(text_, out, error)) return true;
  // Built by hand instead of through Add, which finds the line from a field's path: a text that
  // did not parse has no fields, only the parser's position.
  LoadIssue issue;
  issue.file = file_;
  issue.line = error.line;
  issue.message = "not valid JSON at column " + std::to_string(error.column) + ": " + error.message;
  issues_.push_back(issue);
  return false;
}

// Counted afresh from the issues held now, so warnings do not count, and after TakeIssues has
// moved the list out the count starts again from zero.
std::size_t JsonReader::ErrorCount() const {
  return static_cast<std::size_t>(
      std::count_if(issues_.begin(), issues_.end(), [](const LoadIssue& i) { return i.IsError(); }));
}

// Extends a copy, so a caller can go on using `at` for the sibling fields.
JsonPath JsonReader::Child(const JsonPath& at, const char* key) {
  JsonPath p = at;
  p.push_back({key});
  return p;
}

JsonPath JsonReader::Child(const JsonPath& at, int index) {
  JsonPath p = at;
  // A step into an array has an empty key and an index; a step into an object has just its key.
  p.push_back({"", index});
  return p;
}

void JsonReader::Add(LoadIssue::Severity severity, const JsonPath& where, const std::string& message) {
  LoadIssue issue;
  issue.severity = severity;
  issue.file = file_;
  // Takes the full path, before the level's part is cut off below, because the line is looked up
  // in the whole text.
  issue.line = LineOf(text_, where);
  issue.level = level_;
  issue.levelName = levelName_;
  // Inside a level the path is told relative to it ("movableObjects[1].angle").
  JsonPath shown = where;
  // Drops two steps, "levels" and its index, so both must be there: levels[3].par is shown as par,
  // while a path of "levels" alone stays as it is. The size test also keeps shown[0] from being
  // read on an empty path.
  if (level_ >= 0 && shown.size() >= 2 && shown[0].key == "levels") shown.erase(shown.begin(), shown.begin() + 2);
  issue.field = ToString(shown);
  issue.message = message;
  issues_.push_back(std::move(issue));
}

// In nlohmann, find() on a value that is not an object gives end(), so such an `obj` counts as
// lacking the field. A field holding null is present and goes on to the caller's type check.
const json* JsonReader::Field(const json& obj, const JsonPath& at, const char* key, bool required) {
  const auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) Error(Child(at, key), "missing");
    return nullptr;
  }
  // Points into `obj`, so the result is good only while the document lives unchanged.
  return &*it;
}

bool JsonReader::Int(const json& obj, const JsonPath& at, const char* key, int& out, bool required, int min, int max) {
  const json* v = Field(obj, at, key, required);
  if (v == nullptr) return false;
  // Non-negative integers are held as unsigned, possibly beyond the signed range.
  const bool inRange =
      v->is_number_unsigned()
          ? max >= 0 && v->get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                (min <= 0 || v->get<unsigned long long>() >= static_cast<unsigned long long>(min))
          : v->is_number_integer() && v->get<long long>() >= min && v->get<long long>() <= max;
  // With the default bounds 3000000000 is refused by the unsigned branch and 1.0 by both, being a
  // float. A negative `min` is not compared with an unsigned value, as its conversion would make
  // it huge.
  if (!inRange) {
    // INT_MIN and INT_MAX mean no bound and are left out: bounds 1 and 9 read "an integer from 1
    // to 9".
    std::string range = min == INT_MIN ? "" : " from " + std::to_string(min);
    if (max != INT_MAX) range += " to " + std::to_string(max);
    Error(Child(at, key), "expected an integer" + range + ", found " + Shown(*v));
    return false;
  }
  // Cannot lose digits: the value lies between two int bounds.
  out = v->get<int>();
  return true;
}

// Field reports a missing value and `accepts` judges a present one. It has to run before get<T>(),
// which throws on a wrong type, and `out` is written last so that a failed read keeps the caller's
// default.
template <class T, class Accepts>
bool JsonReader::Scalar(const json& obj, const JsonPath& at, const char* key, T& out, bool required, Accepts accepts,
                        const char* expected) {
  const json* v = Field(obj, at, key, required);
  if (v == nullptr) return false;
  if (!accepts(*v)) {
    std::string message = "expected ";
    message.append(expected).append(", found ").append(Shown(*v));
    Error(Child(at, key), message);
    return false;
  }
  out = v->get<T>();
  return true;
}

// Whole numbers pass too, so 3 and 3.0 read alike.
bool JsonReader::Float(const json& obj, const JsonPath& at, const char* key, float& out, bool required) {
  return Scalar(obj, at, key, out, required, IsFloat, "a number");
}

// 0, 1 and "true" are errors here; nothing is converted to a bool.
bool JsonReader::Bool(const json& obj, const JsonPath& at, const char* key, bool& out, bool required) {
  return Scalar(obj, at, key, out, required, [](const json& v) { return v.is_boolean(); }, "true or false");
}

bool JsonReader::String(const json& obj, const JsonPath& at, const char* key, std::string& out, bool required) {
  return Scalar(obj, at, key, out, required, [](const json& v) { return v.is_string(); }, "a string");
}

bool JsonReader::Cell(const json& obj, const JsonPath& at, const char* key, engine::Vector2Int& out, bool required,
                      int min) {
  const json* v = Field(obj, at, key, required);
  if (v == nullptr) return false;
  // The order of the tests matters: two elements before they are indexed, integers before they are
  // converted. Both coordinates are then held against `min` and 1000, the bounds included.
  const bool ok = v->is_array() && v->size() == 2 && (*v)[0].is_number_integer() && (*v)[1].is_number_integer() &&
                  (*v)[0].get<long long>() >= min && (*v)[1].get<long long>() >= min &&
                  (*v)[0].get<long long>() <= 1000 && (*v)[1].get<long long>() <= 1000;
  if (!ok) {
    Error(Child(at, key), "expected [x, y] with integers from " + std::to_string(min) + ", found " + Shown(*v));
    return false;
  }
  out = {(*v)[0].get<int>(), (*v)[1].get<int>()};
  return true;
}

bool JsonReader::StringList(const json& obj, const JsonPath& at, const char* key, std::vector<std::string>& out,
                            bool required) {
  const json* v = Field(obj, at, key, required);
  if (v == nullptr) return false;
  // An empty array passes, and gives an empty list and true.
  if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_string(); })) {
    Error(Child(at, key), "expected an array of strings, found " + Shown(*v));
    return false;
  }
  // Cleared only after the check, so a bad field keeps the old list and a good one replaces it
  // instead of adding to it.
  out.clear();
  for (const json& e : *v) out.push_back(e.get<std::string>());
  return true;
}

bool JsonReader::Color(const json& v, const JsonPath& at, engine::Color& out) {
  // A string that is no colour falls through to the error at the end, since it is not an array
  // either.
  if (v.is_string() && engine::Color::TryParseHex(v.get<std::string>(), out)) return true;
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so three channels give an opaque colour.
    float c[4] = {0, 0, 0, 1};
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // `ok` never turns true again: [0.5, 2, 0.1] fails at the 2, and the 0.1 after it is not
      // stored.
      ok &= v[i].is_number() && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
      if (ok) c[i] = v[i].get<float>();
    }
    if (ok) {
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
  }
  Error(at, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1, found " + v.dump());
  return false;
}

bool JsonReader::Color(const json& obj, const JsonPath& at, const char* key, engine::Color& out, bool required) {
  const json* v = Field(obj, at, key, required);
  return v != nullptr && Color(*v, Child(at, key), out);
}

// `out` must have room for `count` floats. They are written only once the length and every element
// have passed, so a failure leaves no half-filled vector.
bool JsonReader::Floats(const json& obj, const JsonPath& at, const char* key, float* out, int count, bool required) {
  const json* v = Field(obj, at, key, required);
  if (v == nullptr) return false;
  const bool ok = v->is_array() && static_cast<int>(v->size()) == count &&
                  std::all_of(v->begin(), v->end(), IsFloat);
  if (!ok) {
    Error(Child(at, key), "expected an array of " + std::to_string(count) + " numbers, found " + Shown(*v));
    return false;
  }
  for (int i = 0; i < count; ++i) out[i] = (*v)[static_cast<std::size_t>(i)].get<float>();
  return true;
}

// Checks the array itself, not its elements; the caller tests those, for instance with IsObject.
// The pointer leads into `obj`.
const json* JsonReader::Array(const json& obj, const JsonPath& at, const char* key, bool required) {
  const json* v = Field(obj, at, key, required);
  if (v == nullptr) return nullptr;
  if (!v->is_array()) {
    Error(Child(at, key), "expected an array");
    return nullptr;
  }
  return v;
}

bool JsonReader::IsObject(const json& value, const JsonPath& at) {
  if (value.is_object()) return true;
  Error(at, "expected an object, found " + Shown(value));
  return false;
}

// Needs an object: on an array with elements it.key() throws. Keys are compared by their text, and
// as these are warnings ErrorCount does not change.
void JsonReader::WarnUnknownKeys(const json& obj, const JsonPath& at, std::initializer_list<const char*> known) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const bool isKnown =
        std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
    if (!isKnown) Warning(Child(at, it.key().c_str()), "unknown field, ignored");
  }
}
