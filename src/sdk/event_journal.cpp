// Appends the SDK stand-ins' events to events.jsonl.
#include "sdk/event_journal.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"

namespace engine {

std::string EventJournal::FilePath() { return Files::Join(Application::persistentDataPath(), kFileName); }

namespace {

std::string Dumped(const nlohmann::json& value) { return value.dump(); }

}  // namespace

void EventJournal::Append(const std::string& sdk, const std::string& name, const EventParameters& parameters) {
  // The members in the order they were given, each written by the library's own writer
  // (what an ordered document would write, without a second kind of document in the
  // program); a key given twice keeps its first place and its last value.
  std::vector<std::pair<std::string, std::string>> members;
  for (const auto& [key, value] : parameters) {
    std::string text = std::visit([](const auto& v) { return Dumped(v); }, value);
    auto same = std::find_if(members.begin(), members.end(), [&key = key](const auto& m) { return m.first == key; });
    if (same != members.end())
      same->second = std::move(text);
    else
      members.emplace_back(key, std::move(text));
  }
  std::string text = "{\"time\":" + Dumped(Clock::UnixTime()) + ",\"sdk\":" + Dumped(sdk) + ",\"name\":" + Dumped(name) +
                     ",\"parameters\":{";
  for (std::size_t i = 0; i < members.size(); ++i)
    text += (i == 0 ? "" : ",") + Dumped(members[i].first) + ":" + members[i].second;
  text += "}}\n";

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
