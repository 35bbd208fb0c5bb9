// Appends the SDK stand-ins' events to events.jsonl.
#include "sdk/event_journal.h"

#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"

namespace engine {

std::string EventJournal::FilePath() { return Files::Join(Application::persistentDataPath(), kFileName); }

void EventJournal::Append(const std::string& sdk, const std::string& name, const EventParameters& parameters) {
  // ordered_json keeps the parameters in the order they were given.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters)
    std::visit([&params, &key = key](const auto& v) { params[key] = v; }, value);
  const nlohmann::ordered_json line = {{"time", Clock::UnixTime()}, {"sdk", sdk}, {"name", name}, {"parameters", params}};
  const std::string text = line.dump() + "\n";

  std::string error;
  if (!Files::Append(FilePath(), text, &error)) Log::Error("[EventJournal]: " + error);
}

}  // namespace engine
