// The reward assets' typed entry lists.
#include "meta/typed_entries.h"

using nlohmann::json;

std::vector<int> ReadTypedEntries(JsonReader& r, const json& root, const TypedEntries& list) {
  std::vector<int> values;
  const json* entries = r.Array(root, {}, list.arrayKey, false);
  if (entries == nullptr) return values;
  const std::string typeName = list.typeName;
  for (int i = 0; i < static_cast<int>(entries->size()); ++i) {
    const JsonPath at = JsonReader::Child({{list.arrayKey}}, i);
    const json& v = (*entries)[static_cast<std::size_t>(i)];
    if (!r.IsObject(v, at)) continue;
    const auto type = v.find(list.typeKey);
    if (type == v.end()) {
      r.Error(at, std::string("an entry needs a ") + list.typeKey + " (\"" + typeName + "\"); left out");
      continue;
    }
    if (!(*type == typeName || *type == 0)) {
      r.Error(JsonReader::Child(at, list.typeKey),
              "expected \"" + typeName + "\" (0), found " + type->dump() + "; left out");
      continue;
    }
    r.WarnUnknownKeys(v, at, {list.typeKey, list.valueKey});
    int value = list.defaultValue;
    r.Int(v, at, list.valueKey, value, true, list.minValue);
    values.push_back(value);
  }
  return values;
}
