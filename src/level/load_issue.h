// One problem found while loading a data asset, with where it is: the file, the line in
// it, the level it belongs to and the field that is wrong.
#pragma once

#include <string>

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
  // "FILE:LINE: level N \"name\": field: message"
  std::string Text() const;
};
