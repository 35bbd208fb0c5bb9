// JSON to the lucky wheel's slices.
#include "meta/lucky_wheel_settings.h"

#include "framework/data/data_reader.h"
#include "meta/typed_entries.h"
#include "services/loaded_asset.h"

namespace Korvane {

namespace {

const TypedEntries kSlices = {"sliceType", "Multiplier", "multiplier", 1, 1};

const DataField<LuckyWheelSettings> kFields[] = {
    {"testVariable", Into<&LuckyWheelSettings::testVariable>},
    {"luckyWheelSlices",
     [](DataReader& r, const Json& v, const JsonPath& at, LuckyWheelSettings& settings) {
       for (const int multiplier : ReadTypedEntries(r, v, at, kSlices)) {
         auto slice = std::make_unique<MultiplierLuckyWheelSlice>();
         slice->name = "Slice " + std::to_string(settings.luckyWheelSlices.size() + 1);
         slice->multiplier = multiplier;
         settings.luckyWheelSlices.push_back(std::move(slice));
       }
       return true;
     }},
};

}  // namespace

LuckyWheelSettings::LoadResult LuckyWheelSettings::Parse(std::string_view text, const std::string& fileName) {
  LoadResult load;
  load.settings->name = "LuckyWheelSettings";
  load.parsed = ParseDataObject<LuckyWheelSettings>(text, fileName, kFields, *load.settings, load.issues);
  return load;
}

std::unique_ptr<LuckyWheelSettings> LuckyWheelSettings::ReadFile(const std::string& path) {
  return LoadDataFile<LoadResult>("Lucky Wheel", path, Parse).settings;
}

LuckyWheelSettings& LuckyWheelSettings::Loaded() { return LoadedAsset<LuckyWheelSettings>(); }

}  // namespace Korvane
