// Parsing JSON text without exceptions: every failure of the parser (bad syntax, a number
// beyond a double such as 1e400, invalid UTF-8, nesting too deep) comes back as the line,
// column and what was wrong, so each reader treats all of them as bad input.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonParseError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based
  std::string message;

  // "line L, column C: message"
  std::string Text() const;
};

// Arrays and objects nested deeper than this are refused (deep nesting costs stack in
// every later walk of the document).
constexpr int kMaxJsonDepth = 256;

// The document, or false with `error` set (and `out` null).
bool ParseJson(std::string_view text, nlohmann::json& out, JsonParseError& error);

// 1-based line and column of a byte offset into `text`.
void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column);

}  // namespace engine
