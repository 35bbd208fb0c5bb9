// Text and game-side reporting of asset load issues.
#include "level/load_issue.h"

#include "platform/files.h"
#include "platform/log.h"

std::string LoadIssue::Text(bool withLevelName) const {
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

// Appends to `issues` without clearing it. The issue keeps the default line and level, since the
// failure concerns the whole file.
bool ReadAssetText(const std::string& path, std::string& text, std::vector<LoadIssue>& issues) {
  std::string error;
  if (engine::Files::Read(path, text, &error)) return true;
  LoadIssue issue;
  issue.file = path;
  issue.message = error;
  issues.push_back(issue);
  return false;
}

void ReportLoadIssues(const char* module, const std::vector<LoadIssue>& issues) {
  const std::string prefix = std::string("[") + module + "]: ";
  for (const LoadIssue& issue : issues) {
    std::string line = prefix + issue.Text();
    // An error without a level index concerns the file, so it gets no such note.
    if (issue.IsError() && issue.level >= 0) line += " (level left out)";
    engine::Log::Write(issue.IsError() ? engine::LogLevel::Error : engine::LogLevel::Warning, line);
  }
}
