// Reads the game configuration from its JSON asset (format: docs/levels.md). A bad value
// is reported with file, line and field and its default is kept; the rest loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/data/data_issue.h"
#include "framework/data/json_position.h"
#include "level/game_configurations.h"

namespace Korvane {
class DataReader;
}

struct GameConfigurationsLoad {
  GameConfigurations configurations;
  std::vector<Korvane::DataIssue> issues;
  bool parsed = false;
};

GameConfigurationsLoad ParseGameConfigurations(std::string_view text, const std::string& fileName);

// The game's entry: reads the file, logs every issue as "[GameConfigurations]: ...",
// leaves the file as it is (a shipped asset is never changed), and returns what was valid
// (defaults: an empty palette, no tilt steps).
GameConfigurations LoadGameConfigurations(const std::string& path);

// The ease type named `name` ("SineOut"), false when there is none.
bool EaseTypeFromName(std::string_view name, Korvane::Ease::Type& out);
const char* EaseTypeName(Korvane::Ease::Type type);
// An ease type given by its name in a data asset (reported when it names none).
bool ReadEaseType(Korvane::DataReader& r, const nlohmann::json& v, const Korvane::JsonPath& at,
                  Korvane::Ease::Type& out);
