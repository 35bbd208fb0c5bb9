// Paths into a JSON document and the lines of their values, for error reports that point
// into the file: the nlohmann parser keeps no positions, so a valid text is scanned again
// on demand (only when there is something to report).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

// One step of a path into a document: an object key or an array index.
struct JsonStep {
  std::string_view key;  // a table's literal or a key of the document being read
  int index = -1;  // >= 0 for an array element
};
using JsonPath = std::vector<JsonStep>;

// "movableObjects[2].angle" style text of a path.
std::string ToString(const JsonPath& path);
// 1-based line of the value at `path` in a syntactically valid `text`; the line of the
// deepest part of the path that exists when the rest is missing.
int LineOf(std::string_view text, const JsonPath& path);

}  // namespace Korvane
