// JSON data assets read with nlohmann, reported field by field.
#include "framework/bootstrap/asset_fields.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json_parse.h"
#include "platform/log.h"

namespace Korvane {

using Json = nlohmann::json;

// Gives typed access to a JSON object, with a fallback and a log line when a value is of the wrong
// kind. ReadFile loads the text and Parse turns it into a root AssetFields; ObjectList and Object
// make further ones for nested values, and the getters for values, lists and objects go through
// Typed, which finds the field and tests it. A Node pairs a raw pointer into the parsed tree with
// shared ownership of the whole tree, so a nested AssetFields stays usable after its parent is
// gone. The file, position and owner travel along so that Report can name the exact spot.
struct AssetFields::Node {
  std::shared_ptr<const Json> document;  // keeps `value` alive
  const Json* value;
  std::string file;
  // Empty for the top-level object; nested nodes hold the path from there.
  std::string position;
  std::string owner;
};

namespace {

// At the top level the field stands alone; deeper it is joined with a dot, so "initModules[2]" and
// "tweensUpdateCount" give "initModules[2].tweensUpdateCount".
std::string Child(const std::string& position, std::string_view field) {
  return position.empty() ? std::string(field) : position + "." + std::string(field);
}

const char* KindOf(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a bool";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

}  // namespace

std::optional<AssetFields> AssetFields::ReadFile(const std::string& path, std::string owner) {
  std::string text, error;
  if (!engine::Files::Read(path, text, &error)) {
    engine::Log::Error(owner + ": " + path + ": cannot be read (" + error + ")");
    return std::nullopt;
  }
  return Parse(text, path, std::move(owner));
}

std::optional<AssetFields> AssetFields::Parse(std::string_view text, const std::string& path, std::string owner) {
  auto document = std::make_shared<Json>();
  engine::JsonParseError error;
  std::string problem;
  if (!engine::ParseJson(text, *document, error))
    problem = error.Text();
  else if (!document->is_object())
    problem = "line 1, column 1: the top level is " + std::string(KindOf(*document)) + ", not an object";
  if (!problem.empty()) {
    // A shipped asset is never moved or changed: the caller goes on with its defaults.
    engine::Log::Error(owner + ": " + path + ": " + problem);
    return std::nullopt;
  }
  // Taken before the move below: the initialisers in the braces run left to right, so document is
  // already empty when the second one is evaluated. The tree itself stays at the same address,
  // which keeps root valid.
  const Json* root = document.get();
  return AssetFields(std::make_shared<Node>(Node{std::move(document), root, path, "", std::move(owner)}));
}

const std::string& AssetFields::Position() const { return node_->position; }
const std::string& AssetFields::File() const { return node_->file; }

void AssetFields::Report(std::string_view field, std::string_view problem) const {
  engine::Log::Error(node_->owner + ": " + node_->file + ": " + Child(node_->position, field) + ": " +
                     std::string(problem));
}

// A field that holds null counts as present.
bool AssetFields::Has(std::string_view field) const { return node_->value->contains(field); }

bool AssetFields::IsString(std::string_view field) const {
  const auto it = node_->value->find(field);
  return it != node_->value->end() && it->is_string();
}

namespace {

// The field's value when present and accepted by `ok`; otherwise reports (if present)
// and returns null.
template <class Ok>
const Json* Typed(const AssetFields& fields, const Json& object, std::string_view field, const char* expected,
                  const std::string& fallback, Ok ok) {
  const auto it = object.find(field);
  // An absent field is silent, while one holding null is present and gets reported as the wrong
  // kind unless ok accepts it.
  if (it == object.end()) return nullptr;
  if (ok(*it)) return &*it;
  std::string problem = "expected ";
  problem.append(expected).append(", found ").append(KindOf(*it)).append("; using ").append(fallback);
  fields.Report(field, problem);
  return nullptr;
}

}  // namespace

int AssetFields::Int(std::string_view field, int defaultValue) const {
  const Json* v = Typed(*this, *node_->value, field, "a whole number", std::to_string(defaultValue), [](const Json& j) {
    // Unsigned values are tested apart, since one above the long long range would turn negative in
    // get<long long>() and could pass the range test: 18446744073709551615 would read as -1. A
    // number written as 2.0 is stored as floating point and is refused.
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= INT32_MAX;
    if (!j.is_number_integer()) return false;
    const auto n = j.get<long long>();
    return n >= INT32_MIN && n <= INT32_MAX;
  });
  return v != nullptr ? static_cast<int>(v->get<long long>()) : defaultValue;
}

// Whole numbers are accepted too. The size is tested as a double before narrowing, so 1e39, beyond
// the largest float of about 3.4e38, gives the default rather than an out-of-range cast.
float AssetFields::Float(std::string_view field, float defaultValue) const {
  const Json* v = Typed(*this, *node_->value, field, "a number", std::to_string(defaultValue), [](const Json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
  });
  return v != nullptr ? static_cast<float>(v->get<double>()) : defaultValue;
}

bool AssetFields::Bool(std::string_view field, bool defaultValue) const {
  const Json* v = Typed(*this, *node_->value, field, "true or false", defaultValue ? "true" : "false",
                        [](const Json& j) { return j.is_boolean(); });
  return v != nullptr ? v->get<bool>() : defaultValue;
}

std::string AssetFields::String(std::string_view field, std::string_view defaultValue) const {
  const Json* v = Typed(*this, *node_->value, field, "a string", "\"" + std::string(defaultValue) + "\"",
                        [](const Json& j) { return j.is_string(); });
  return v != nullptr ? v->get<std::string>() : std::string(defaultValue);
}

// Only wrong kinds are dropped, so ["a", null, 5] gives "a" and an empty optional, and the 5 is
// reported under index 2. Entries after a dropped one sit at a lower index than in the asset.
std::vector<std::optional<std::string>> AssetFields::StringList(std::string_view field) const {
  std::vector<std::optional<std::string>> out;
  const Json* v = Typed(*this, *node_->value, field, "an array", "an empty list",
                        [](const Json& j) { return j.is_array(); });
  if (v == nullptr) return out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& item = (*v)[i];
    if (item.is_string()) out.emplace_back(item.get<std::string>());
    else if (item.is_null()) out.emplace_back(std::nullopt);
    else Report(std::string(field) + "[" + std::to_string(i) + "]", std::string("expected a string, found ") +
                                                                        KindOf(item) + "; skipped");
  }
  return out;
}

std::vector<AssetFields> AssetFields::ObjectList(std::string_view field) const {
  std::vector<AssetFields> out;
  const Json* v = Typed(*this, *node_->value, field, "an array", "an empty list",
                        [](const Json& j) { return j.is_array(); });
  if (v == nullptr) return out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    // Built from the asset's index, not the output's, so positions in the log still match the file
    // after a skipped element.
    const std::string item = std::string(field) + "[" + std::to_string(i) + "]";
    if (!(*v)[i].is_object()) {
      Report(item, std::string("expected an object, found ") + KindOf((*v)[i]) + "; skipped");
      continue;
    }
    out.push_back(AssetFields(std::make_shared<Node>(
        Node{node_->document, &(*v)[i], node_->file, Child(node_->position, item), node_->owner})));
  }
  return out;
}

std::optional<AssetFields> AssetFields::Object(std::string_view field) const {
  const Json* v = Typed(*this, *node_->value, field, "an object", "its defaults",
                        [](const Json& j) { return j.is_object(); });
  if (v == nullptr) return std::nullopt;
  return AssetFields(std::make_shared<Node>(
      Node{node_->document, v, node_->file, Child(node_->position, field), node_->owner}));
}

}  // namespace Korvane
