// Reads the store animation stages from their JSON asset:
//
//   { "circleScale": [ {"delay": 0, "duration": 0.3, "ease": "SineOut",
//                       "minValue": [0.2, 0.2, 1], "maxValue": [1, 1, 1]} ],
//     "circleColor": [ {"duration": 0.3, "minValue": "#FFFFFF"} ], ...,
//     "panelPosition": [ {"minValue": [0, -1400], "maxValue": [0, 0], ...} ],
//     "panelFade": [ {"minValue": 0, "maxValue": 1, ...} ], ... }
//
// Every track (and its ...Back twin) is optional; a bad stage is reported with file,
// line and field and left out. backDuration is computed, never read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "meta/store_animation_config.h"

namespace Korvane::UI {

struct StoreAnimationConfigLoad {
  std::unique_ptr<StoreAnimationConfig> config = std::make_unique<StoreAnimationConfig>();
  std::vector<Korvane::DataIssue> issues;
  bool parsed = false;
};

StoreAnimationConfigLoad ParseStoreAnimationConfig(std::string_view text, const std::string& fileName);
// Reads the file and logs every issue as "[Store Animation]: ...".
std::unique_ptr<StoreAnimationConfig> LoadStoreAnimationConfig(const std::string& path);

}  // namespace Korvane::UI
