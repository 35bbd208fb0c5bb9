// The command implementations behind RunLevelsTool, and what they share: the parsed
// command line and the way a database file is loaded and its issues printed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/levels/levels_tool.h"
#include "level/level_database_loader.h"

// Options (--name value, or --flag with an empty value) and positional arguments.
struct CommandLine {
  std::string command;
  std::vector<std::string> files;
  std::map<std::string, std::string> options;

  bool Has(const std::string& key) const { return options.count(key) != 0; }
  std::string Get(const std::string& key, const std::string& fallback = "") const {
    const auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
  }
};

// Thrown for a bad command line; RunLevelsTool prints it with the usage, exit status 2.
struct UsageError {
  std::string message;
};

int ParseInt(const std::string& text, const std::string& what, int min, int max);

// Loads `path` and prints every issue to err ("error: ..." / "warning: ...").
LevelDatabaseLoad LoadAndReport(const std::string& path, ToolIo io);

int ValidateCommand(const CommandLine& cl, ToolIo io);
int SolveCommand(const CommandLine& cl, ToolIo io);
int GenerateCommand(const CommandLine& cl, ToolIo io);
int StatsCommand(const CommandLine& cl, ToolIo io);
int MergeCommand(const CommandLine& cl, ToolIo io);
