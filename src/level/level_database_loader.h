// Reads the level database from its JSON asset (format: docs/levels.md). A bad value is
// reported with the file, its line and the field, and loading goes on with what is
// valid: a bad kind is left out (and the levels that use it), a level with a bad car or
// obstacle is left out, the others load. A file with no valid level says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/level_database.h"
#include "framework/data/data_issue.h"

struct LevelDatabaseLoad {
  LevelDatabase database;
  std::vector<Korvane::DataIssue> issues;
  std::vector<int> fileIndex;  // index in the file of each loaded level
  bool parsed = false;         // the file was read and is JSON

  bool HasErrors() const;
};

// Parses `text`; `fileName` names the file in the issues.
LevelDatabaseLoad ParseLevelDatabase(std::string_view text, const std::string& fileName);
LevelDatabaseLoad ReadLevelDatabase(const std::string& path);

// Template names of the database's kinds that no builder is registered for
// (engine::Templates): the scene checks this once its templates exist.
std::vector<std::string> UnregisteredTemplates(const LevelDatabase& database);

// The game's entry: reads the file, logs every issue as one "[LevelDatabase]: ..." line,
// leaves the file as it is (a shipped asset is never changed, even when it is not JSON),
// and returns what was valid (possibly no level at all, which the caller shows on screen).
LevelDatabase LoadLevelDatabase(const std::string& path);
