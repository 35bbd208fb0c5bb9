// One problem found while reading a data asset, with where it is: the file, the line in
// it, the level it belongs to and the field that is wrong.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvane {

struct DataIssue {
  enum class Severity { Error, Warning };
  Severity severity = Severity::Error;
  std::string file;
  int line = 0;        // 1-based; 0 when unknown
  int level = -1;      // index of the level in the file, -1 for the file itself
  std::string levelName;
  std::string field;   // e.g. "movableObjects[1].angle"
  std::string message;

  bool IsError() const { return severity == Severity::Error; }
  // "FILE:LINE: level N \"name\": field: message" (the name left out on request)
  std::string Text(bool withLevelName = true) const;
};

// One data asset as read from its text: the asset (its defaults wherever the text is bad),
// the issues found, and whether the text was JSON at all.
template <class T>
struct AssetLoad {
  std::unique_ptr<T> settings = std::make_unique<T>();
  std::vector<DataIssue> issues;
  bool parsed = false;
};

// What the game does with a load's issues: one log line each, "[MODULE]: FILE:LINE: ...",
// at error or warning level (a level with an error is left out, and says so). The file
// itself is never moved or changed, even when it is not JSON: a shipped asset's damage
// is the install's, not the player's, and an install may be read-only.
void ReportDataIssues(const char* module, const std::vector<DataIssue>& issues);

}  // namespace Korvane
