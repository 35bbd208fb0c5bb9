// Text and logging of data asset issues.
#include "framework/data/data_issue.h"

#include "platform/log.h"

namespace Korvane {

std::string DataIssue::Text(bool withLevelName) const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  if (level >= 0) {
    out += "level " + std::to_string(level);
    if (withLevelName && !levelName.empty()) out += " \"" + levelName + "\"";
    out += ": ";
  }
  if (!field.empty()) out += field + ": ";
  return out + message;
}

void ReportDataIssues(const char* module, const std::vector<DataIssue>& issues) {
  const std::string prefix = std::string("[") + module + "]: ";
  for (const DataIssue& issue : issues) {
    std::string line = prefix + issue.Text();
    // A warning, or an error of the file itself, gets no such note.
    if (issue.IsError() && issue.level >= 0) line += " (level left out)";
    engine::Log::Write(issue.IsError() ? engine::LogLevel::Error : engine::LogLevel::Warning, line);
  }
}

}  // namespace Korvane
