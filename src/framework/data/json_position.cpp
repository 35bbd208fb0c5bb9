// A small scanner over valid JSON that follows a path and reports where it ends.
#include "framework/data/json_position.h"

namespace Korvane {

namespace {

// One forward pass: i_ only moves ahead and Line() counts newlines up to it, so no character is
// counted twice. Use a new Scanner for each path, since Find starts from wherever i_ stands.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  // Each step found updates `line`; a step that fails returns the line of its parent. With {, "a":
  // [, 1, and 2]} on four lines, a[1] gives 4, while a[5] gives 2, the line where the array opens.
  int Find(const JsonPath& path) {
    SkipSpace();
    int line = Line();
    for (const JsonStep& step : path) {
      if (!Enter(step)) return line;
      SkipSpace();
      line = Line();
    }
    return line;
  }

 private:
  // Moves to the start of the child value named by `step`; false when it is absent.
  bool Enter(const JsonStep& step) {
    if (i_ >= t_.size()) return false;
    if (t_[i_] == '{' && step.index < 0) {
      ++i_;
      for (;;) {
        SkipSpace();
        if (i_ >= t_.size() || t_[i_] == '}') return false;
        const std::string key = ReadString();
        SkipSpace();
        ++i_;  // ':'
        SkipSpace();
        // i_ now stands on the child's first character, where the next step's Enter expects it.
        if (key == step.key) return true;
        SkipValue();
        SkipSpace();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
      }
    }
    if (t_[i_] == '[' && step.index >= 0) {
      ++i_;
      for (int n = 0;; ++n) {
        SkipSpace();
        if (i_ >= t_.size() || t_[i_] == ']') return false;
        if (n == step.index) return true;
        SkipValue();
        SkipSpace();
        if (i_ < t_.size() && t_[i_] == ',') ++i_;
      }
    }
    return false;
  }

  // Leaves i_ just past the value. One depth counter serves both bracket kinds, because valid JSON
  // closes them in order. Strings are skipped whole, so the quoted bracket in [1, {"k": "]"}] does
  // not end the array early.
  void SkipValue() {
    if (i_ >= t_.size()) return;
    const char c = t_[i_];
    if (c == '"') {
      ReadString();
    } else if (c == '{' || c == '[') {
      int depth = 0;
      while (i_ < t_.size()) {
        const char d = t_[i_];
        if (d == '"') {
          ReadString();
          continue;
        }
        ++i_;
        if (d == '{' || d == '[') ++depth;
        if ((d == '}' || d == ']') && --depth == 0) return;
      }
    } else {
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '}' && t_[i_] != ']' && !IsSpace(t_[i_])) ++i_;
    }
  }

  std::string ReadString() {
    std::string out;
    ++i_;  // opening quote
    while (i_ < t_.size() && t_[i_] != '"') {
      if (t_[i_] == '\\') ++i_;  // escapes only matter for finding the end
      if (i_ < t_.size()) out += t_[i_++];
    }
    ++i_;
    return out;
  }

  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  void SkipSpace() {
    while (i_ < t_.size() && IsSpace(t_[i_])) ++i_;
  }
  int Line() {
    for (; counted_ < i_ && counted_ < t_.size(); ++counted_) line_ += t_[counted_] == '\n';
    return line_;
  }

  std::string_view t_;
  std::size_t i_ = 0;
  std::size_t counted_ = 0;
  int line_ = 1;
};

}  // namespace

std::string ToString(const JsonPath& path) {
  std::string out;
  for (const JsonStep& s : path) {
    if (s.index >= 0) {
      out += "[" + std::to_string(s.index) + "]";
    } else {
      // A key that opens the path gets no dot, but one after an index does: [0].name.
      if (!out.empty()) out += ".";
      out.append(s.key);
    }
  }
  return out;
}

int LineOf(std::string_view text, const JsonPath& path) { return Scanner(text).Find(path); }

}  // namespace Korvane
