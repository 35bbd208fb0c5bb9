// The outgoing traffic of the social and attribution SDK stand-ins: every event they
// would send is appended as one JSON line to events.jsonl in the data directory:
//   {"time":1767225600.25,"sdk":"social","name":"Level Started","parameters":{"Level Number":3}}
// `time` is true Unix time in seconds (the wall clock, engine::Clock); parameters keep
// their insertion order. Each line is written with one append, so a reader sees whole
// lines only (a line cut short by a crash is the last one and is skipped by readers).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<int, double, std::string>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

class EventJournal {
 public:
  static constexpr const char* kFileName = "events.jsonl";

  static void Append(const std::string& sdk, const std::string& name, const EventParameters& parameters = {});
  static std::string FilePath();
};

}  // namespace engine
