// One problem found while loading a data asset, with where it is: the file, the line in
// it, the level it belongs to and the field that is wrong.
#pragma once

#include <string>
#include <vector>

struct LoadIssue {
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

// Reads a whole asset file; false with an issue naming the file when it cannot be read.
bool ReadAssetText(const std::string& path, std::string& text, std::vector<LoadIssue>& issues);

// What the game does with a load's issues: one log line each, "[MODULE]: FILE:LINE: ...",
// at error or warning level (a level with an error is left out, and says so). The file
// itself is never moved or changed, even when it is not JSON: a shipped asset's damage
// is the install's, not the player's, and an install may be read-only.
void ReportLoadIssues(const char* module, const std::vector<LoadIssue>& issues);

// The whole load of one asset file: reads `path`, hands the text to `parse(text, path)`
// (which returns a Load with `issues` and `parsed`), reports as above and returns it.
template <class Load, class Parse>
Load LoadAssetFile(const char* module, const std::string& path, Parse parse) {
  std::string text;
  Load load;
  if (ReadAssetText(path, text, load.issues)) load = parse(text, path);
  ReportLoadIssues(module, load.issues);
  return load;
}
