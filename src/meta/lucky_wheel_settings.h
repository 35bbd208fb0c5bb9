// LuckyWheelSettings: the slices of the lucky wheel, read from a JSON data asset
// (assets/lucky_wheel_settings.json; format in docs/props-colours-rewards.md). Data only:
// nothing in the game spins the wheel yet.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "meta/lucky_wheel_slice.h"

namespace Korvane {

class LuckyWheelSettings final : public DataAsset {
 public:
  int testVariable = 13;  // kept from the asset; nothing reads it
  std::vector<std::unique_ptr<LuckyWheelSlice>> luckyWheelSlices;

  int TestVariable() const { return testVariable; }
  const std::vector<std::unique_ptr<LuckyWheelSlice>>& LuckyWheelSlices() const { return luckyWheelSlices; }

  static constexpr const char* kFileName = "lucky_wheel_settings.json";

  LuckyWheelSettings() { name = "LuckyWheelSettings"; }

  using LoadResult = Korvane::AssetLoad<LuckyWheelSettings>;

  // A slice of an unknown type is left out; a multiplier below 1 (which would take the
  // reward away) is an issue and the slice keeps multiplier 1.
  static LoadResult Parse(std::string_view text, const std::string& fileName);
  // Reads the file and logs each issue as "[Lucky Wheel]: FILE:LINE: field: what"; a
  // missing or unreadable file gives the defaults (no slices).
  static std::unique_ptr<LuckyWheelSettings> ReadFile(const std::string& path);
  // The App's copy, read from kFileName in the data assets folder on first use; the
  // bootstrap names it "LuckyWheelSettings".
  static LuckyWheelSettings& Loaded();
};

}  // namespace Korvane
