// Appends the SDK stand-ins' events to events.jsonl.
#include "platform/event_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  // Each value is stored as the JSON type its own variant alternative maps to; a key given twice
  // keeps its first place and takes the last value.
  for (const auto& [key, value] : parameters)
    std::visit([&params, &key = key](const auto& v) { params[key] = v; }, value);
  const nlohmann::ordered_json line = {{"time", Clock::UnixTime()}, {"sdk", sdk}, {"name", name}, {"parameters", params}};
  // dump() without an indent writes no line breaks and escapes those inside strings, so the added
  // newline ends exactly one record.
  const std::string text = line.dump() + "\n";

  Files::CreateDirectories(Application::persistentDataPath());
  const std::string path = FilePath();
  // O_APPEND puts the write at the current end of the file, even if it has grown since the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const int error = errno;
  // close() stands left of the && so that it runs after a failed write too; errno was saved first
  // because close() may change it.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written) Log::Error("[EventJournal]: " + path + ": cannot append (" + std::strerror(error) + ")");
}

}  // namespace engine
