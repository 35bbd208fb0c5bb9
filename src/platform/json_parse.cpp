// nlohmann's DOM parser driven through its event interface, so a failure is a value.
#include "platform/json_parse.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the document as the library's own parser does, counting depth and keeping the
// position and message of a failure instead of throwing it.
class Handler : public DomParser {
 public:
  explicit Handler(Json& root) : DomParser(root, false) {}

  bool start_object(std::size_t n) { return Deeper() && DomParser::start_object(n); }
  bool start_array(std::size_t n) { return Deeper() && DomParser::start_array(n); }
  bool end_object() { return --depth_, DomParser::end_object(); }
  bool end_array() { return --depth_, DomParser::end_array(); }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& /*token*/, const Exception& e) {
    position_ = position;
    message_ = e.what();
    return false;
  }

  std::size_t position_ = 0;  // characters read when it failed (1-based offset of the culprit)
  std::string message_;
  bool tooDeep_ = false;

 private:
  bool Deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }
  int depth_ = 0;
};

// The library's message without its "[json.exception...]" tag and its own position (ours
// counts lines).
std::string Plain(std::string message) {
  if (const std::size_t tag = message.find("] "); message.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
    message.erase(0, tag + 2);
  if (message.rfind("parse error at ", 0) == 0) {
    const std::size_t colon = message.find(": ");
    if (colon != std::string::npos) message.erase(0, colon + 2);
  }
  return message;
}

// Where nesting first goes deeper than allowed (the event interface gives no position).
std::size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if ((c == '[' || c == '{') && ++depth > kMaxJsonDepth) {
      return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

}  // namespace

std::string JsonParseError::Text() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

bool ParseJson(std::string_view text, Json& out, JsonParseError& error) {
  out = nullptr;
  Handler handler(out);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &handler);
  } catch (const Json::exception& e) {
    // The event interface reports parser failures itself; this is for anything the
    // library still throws while it builds values.
    handler.message_ = e.what();
  } catch (const std::bad_alloc&) {
    handler.message_ = "not enough memory for the document";
  }
  if (ok && !handler.is_errored()) return true;
  out = nullptr;
  std::size_t offset = handler.position_ > 0 ? handler.position_ - 1 : 0;
  if (handler.tooDeep_) {
    offset = TooDeepAt(text);
    error.message = "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth);
  } else {
    error.message = handler.message_.empty() ? "not valid JSON" : Plain(handler.message_);
  }
  LineAndColumn(text, offset, error.line, error.column);
  return false;
}

}  // namespace engine
