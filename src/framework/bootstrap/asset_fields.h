// AssetFields: typed reading of one JSON object of a data asset, without exposing the
// JSON library. Every problem is one log line naming the file, the position in the
// document (a path such as initModules[2].tweensUpdateCount) and what was wrong; the
// reader then gives the caller's default, so the valid rest of the asset is used.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class AssetFields {
 public:
  // Reads a data asset file whose top level is an object. On a missing, unreadable or
  // malformed file (any parser failure, a number beyond a double included) it logs one
  // line with the line and column, leaves the file as it is (shipped assets are never
  // changed by the game), and returns nothing. `owner` opens log lines ("[Initialiser]").
  static std::optional<AssetFields> ReadFile(const std::string& path, std::string owner);
  // Parses text as if read from `path` (tests, generated assets).
  static std::optional<AssetFields> Parse(std::string_view text, const std::string& path, std::string owner);

  bool Has(std::string_view field) const;
  // The field is present and holds a string (fields that take a name or a number).
  bool IsString(std::string_view field) const;
  int Int(std::string_view field, int defaultValue) const;
  float Float(std::string_view field, float defaultValue) const;
  bool Bool(std::string_view field, bool defaultValue) const;
  std::string String(std::string_view field, std::string_view defaultValue = {}) const;
  // An array of strings; a null element stays as an empty optional (a missing entry).
  std::vector<std::optional<std::string>> StringList(std::string_view field) const;
  // An array of objects; elements of another kind are reported and skipped.
  std::vector<AssetFields> ObjectList(std::string_view field) const;
  // A nested object; nothing when absent, reported when it is another kind.
  std::optional<AssetFields> Object(std::string_view field) const;

  // Where this object sits in its document, e.g. "initModules[1]".
  const std::string& Position() const;
  const std::string& File() const;
  // Logs one error line about `field` of this object.
  void Report(std::string_view field, std::string_view problem) const;

  struct Node;

 private:
  explicit AssetFields(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;
};

}  // namespace Korvane
