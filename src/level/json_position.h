// Lines of values in a JSON text, for error reports that point into the file: the
// nlohmann parser keeps no positions, so a valid text is scanned again on demand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One step of a path into a document: an object key or an array index.
struct JsonStep {
  std::string key;
  int index = -1;  // >= 0 for an array element
};
using JsonPath = std::vector<JsonStep>;

// "movableObjects[2].angle" style text of a path.
std::string ToString(const JsonPath& path);
// 1-based line of the value at `path` in a syntactically valid `text`; the line of the
// deepest part of the path that exists when the rest is missing.
int LineOf(std::string_view text, const JsonPath& path);
// 1-based line and column of a byte offset (for parse errors).
void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column);
