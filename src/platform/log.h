// The engine log: one line per event at three levels, written to standard error and
// kept in a capture buffer that tests and the headless driver read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines written since the last Take (or since start-up), oldest first; clears them.
  static std::vector<LogLine> Take();
  // True when a line with exactly this text was written since the last Take.
  static bool Contains(std::string_view text);
  static std::size_t CountOf(std::string_view text);
  // Echo to standard error (on by default; tests and the driver may silence it).
  static void SetEcho(bool echo);
  // The capture keeps at most this many lines; older ones are dropped first.
  static constexpr std::size_t kCaptureLimit = 10000;
};

const char* ToString(LogLevel level);

}  // namespace engine
