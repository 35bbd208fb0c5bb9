// The mobile attribution SDK as the game calls it (configuration and start), served by
// a stand-in that appends its session start to events.jsonl (event_journal.h) with
// "sdk": "attribution". The app token is not written anywhere.
#pragma once

#include <string>

namespace engine::attribution {

enum class Environment { Sandbox = 0, Production = 1 };
enum class LogLevel { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Assert = 5, Suppress = 6 };

struct AttributionConfig {
  std::string appToken;
  Environment environment = Environment::Sandbox;
  bool allowSuppressLogLevel = false;
  LogLevel logLevel = LogLevel::Info;
  bool sendInBackground = false;
};

class AttributionSdk {
 public:
  // Starts once per App; a second start is ignored. An empty app token is refused
  // (logged, nothing sent).
  static void Start(const AttributionConfig& config);
  static bool IsStarted();
  // The configuration the SDK was started with.
  static const AttributionConfig& Config();
};

}  // namespace engine::attribution
