// Appends the SDK stand-ins' events to events.jsonl.
#include "sdk/event_journal.h"

#include <filesystem>
#include <system_error>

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

  const std::string path = FilePath();
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  if (!failed && static_cast<long long>(size + text.size()) > kSegmentBytes) {
    const std::string previous = Files::Join(Application::persistentDataPath(), kPreviousFileName);
    std::filesystem::rename(path, previous, failed);
    if (failed) Log::Error("[EventJournal]: " + path + " could not become " + previous + ": " + failed.message());
  }
  std::string error;
  if (!Files::Append(path, text, &error)) Log::Error("[EventJournal]: " + error);
}

}  // namespace engine
