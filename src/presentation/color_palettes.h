// ColorPalettes: the colour groups of every environment skin, read from
// assets/color_palettes.json, for the environment's ColorController (format and the
// skin each palette belongs to: docs/props-colours-rewards.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "presentation/color_controller.h"

struct EnvironmentPalette {
  int environmentSkinId = 0;  // 9, 10, ... as the store numbers environment skins
  std::string name;           // "city", "seaside", ...
  std::vector<ColorController::ColorGroup> groups;
};

struct ColorPalettes {
  std::vector<EnvironmentPalette> environments;

  // The palette of that environment skin; for an unknown id the first palette, with one
  // warning; null when there is none at all.
  const EnvironmentPalette* ForEnvironment(int environmentSkinId) const;
};

struct ColorPalettesLoad {
  ColorPalettes palettes;
  std::vector<Korvane::DataIssue> issues;
  bool parsed = false;
};

ColorPalettesLoad ParseColorPalettes(std::string_view text, const std::string& fileName);

// The game's entry: reads the file, logs every issue as "[ColorPalettes]: FILE:LINE: ...",
// leaves the file as it is (a shipped asset is never changed), and returns what was
// valid (a bad colour or group is left out; the rest loads).
ColorPalettes LoadColorPalettes(const std::string& path);
