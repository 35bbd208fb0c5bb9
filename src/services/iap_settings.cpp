// Reading the purchase settings asset.
#include "services/iap_settings.h"

#include <algorithm>

#include "framework/data/data_reader.h"
#include "services/loaded_asset.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Json;
using Korvane::JsonPath;

namespace {

// One item as it stands in the file, before the checks against the items before it.
struct ItemFields {
  std::string id;
  std::string title;
  // These defaults stand when the entry gives no usable value, so an entry with only an id becomes
  // a consumable NoAds item.
  ProductKeyType key = ProductKeyType::NoAds;
  ProductType type = ProductType::Consumable;
};

// Maps each field name of an item to the code that reads it into ItemFields. A new product key
// needs a row in the enum list here as well as a case in ToString.
const DataField<ItemFields> kItemFields[] = {
    {"id", Korvane::Into<&ItemFields::id>},
    {"title", Korvane::Into<&ItemFields::title>},
    {"productKeyType",
     [](DataReader& r, const Json& v, const JsonPath& at, ItemFields& item) {
       return r.Enum(v, at, item.key, {{"NoAds", ProductKeyType::NoAds}});
     }},
    {"productType",
     [](DataReader& r, const Json& v, const JsonPath& at, ItemFields& item) {
       return r.Enum(v, at, item.type,
                     {{"Consumable", ProductType::Consumable},
                      {"NonConsumable", ProductType::NonConsumable},
                      {"Subscription", ProductType::Subscription}});
     }},
};

const DataField<IAPSettings> kFields[] = {
    {"storeItems",
     [](DataReader& r, const Json& v, const JsonPath& at, IAPSettings& settings) {
       // Each return inside this function drops one entry only; the entries after it are still
       // read.
       return r.Elements(v, at, [&](const Json& entry, const JsonPath& itemAt) {
         if (!r.IsObject(entry, itemAt)) return;
         // A bad key or type is reported and keeps its default, as every field does.
         ItemFields item;
         r.Fields<ItemFields>(entry, itemAt, kItemFields, item);
         // Checked before the repeat test, so that an entry without an id is reported for that and
         // not as a repeat.
         if (item.id.empty()) {
           r.Error(DataReader::Child(itemAt, "id"), "missing or empty; the item is skipped");
           return;
         }
         // Either match is enough. Two entries "a" and "b" that both end up with the key NoAds
         // clash although their ids differ, and "b" is skipped. With a single key in the enum, the
         // file can give one item at most.
         const bool repeated = std::any_of(settings.storeItems.begin(), settings.storeItems.end(),
                                           [&](const IAPItem& earlier) {
                                             return earlier.ID() == item.id || earlier.ProductKeyType() == item.key;
                                           });
         if (repeated) {
           r.Error(DataReader::Child(itemAt, "id"), "\"" + item.id + "\" (" + ToString(item.key) +
                                                        ") repeats an earlier item's id or key; skipped");
           return;
         }
         settings.storeItems.emplace_back(item.id, item.key, item.type);
         settings.storeItems.back().SetTitle(item.title);
       });
     }},
    {"storePageLink",
     [](DataReader& r, const Json& v, const JsonPath& at, IAPSettings& settings) {
       std::string link;
       if (!r.String(v, at, link)) return false;
       // rfind with position 0 looks only at the start of the text, so the prefix found further in
       // does not count. An empty link passes, as it stands for no store page.
       if (!link.empty() && link.rfind("https://", 0) != 0) {
         r.Error(at, "\"" + link + "\" is no https address; there is no \"Rate us\"");
         return false;
       }
       // Assigned only after the checks, so a refused link leaves the field as it was.
       settings.storePageLink = link;
       return true;
     }},
};

}  // namespace

const char* ToString(ProductKeyType key) {
  switch (key) {
    case ProductKeyType::NoAds: return "NoAds";
  }
  // Reached only by a value outside the enum. A new key without its own case would also end here
  // and be logged as NoAds.
  return "NoAds";
}

IAPSettings::LoadResult IAPSettings::Parse(std::string_view text, const std::string& fileName) {
  return Korvane::ParseAsset<IAPSettings>(text, fileName, kFields);
}

std::unique_ptr<IAPSettings> IAPSettings::ReadFile(const std::string& path) {
  // Parse does the work on the file's text; only the settings are taken from the result, so
  // callers do not see the list of problems.
  return Korvane::LoadDataFile<LoadResult>("IAPManager", path, Parse).settings;
}

IAPSettings& IAPSettings::Loaded() { return LoadedAsset<IAPSettings>(); }
