// Log lines go to standard error (never standard output, which the driver speaks on).
#include "platform/log.h"

#include <cstdio>
#include <deque>

namespace engine {

namespace {

// Holds the captured lines and the echo switch in one shared state that is built on first use, so
// logging works even during static initialisation. Every line enters through Write, while Take,
// Contains and CountOf look only at the captured lines, whether or not they were echoed.
struct LogState {
  std::deque<LogLine> lines;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  // The precision bounds the read, because a string_view need not end in a null character.
  if (state.echo) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  // Makes room before appending, so the buffer never exceeds the limit.
  if (state.lines.size() >= kCaptureLimit) state.lines.pop_front();
  state.lines.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::Take() {
  LogState& state = State();
  std::vector<LogLine> out(std::make_move_iterator(state.lines.begin()), std::make_move_iterator(state.lines.end()));
  state.lines.clear();
  return out;
}

bool Log::Contains(std::string_view text) { return CountOf(text) > 0; }

std::size_t Log::CountOf(std::string_view text) {
  std::size_t n = 0;
  // Adds 1 for a whole-line match, not for a substring; lines already dropped or taken no longer
  // count.
  for (const auto& line : State().lines) n += line.text == text;
  return n;
}

void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine
