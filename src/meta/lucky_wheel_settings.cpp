// JSON to the lucky wheel's slices.
#include "meta/lucky_wheel_settings.h"

#include "framework/data/data_reader.h"
#include "meta/typed_entries.h"
#include "services/loaded_asset.h"

namespace Korvane {

namespace {

// Builds the lucky wheel's slices from JSON through a table of keys, members and readers. Parse
// applies that table to text, and ReadFile passes Parse to the file loader and returns the
// settings it produced.
constexpr TypedEntries kSlices = {"sliceType", "Multiplier", "multiplier", 1, 1, "Slice"};

// The member pointers fix the types: entries go into luckyWheelSlices, and their number into the
// multiplier of a MultiplierLuckyWheelSlice.
const DataField<LuckyWheelSettings> kFields[] = {
    {"testVariable", Into<&LuckyWheelSettings::testVariable>},
    {"luckyWheelSlices", TypedList<&LuckyWheelSettings::luckyWheelSlices, &MultiplierLuckyWheelSlice::multiplier, kSlices>},
};

}  // namespace

LuckyWheelSettings::LoadResult LuckyWheelSettings::Parse(std::string_view text, const std::string& fileName) {
  return ParseAsset<LuckyWheelSettings>(text, fileName, kFields);
}

std::unique_ptr<LuckyWheelSettings> LuckyWheelSettings::ReadFile(const std::string& path) {
  // The caller takes ownership of the settings; the rest of the load result is dropped here.
  return LoadDataFile<LoadResult>("Lucky Wheel", path, Parse).settings;
}

LuckyWheelSettings& LuckyWheelSettings::Loaded() { return LoadedAsset<LuckyWheelSettings>(); }

}  // namespace Korvane
