// The reward assets' typed entry lists.
#include "meta/typed_entries.h"

#include "framework/data/data_reader.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Json;
using Korvane::JsonPath;

namespace {

// Working state for one list entry. The field readers below capture nothing and reach the entry
// only through this object, so it carries the kind along.
struct Entry {
  const TypedEntries* kind;
  int value;
  bool typed = false;  // the type key is there (right or wrong)
  bool kept = true;
};

}  // namespace

std::vector<int> ReadTypedEntries(DataReader& r, const Json& list, const JsonPath& at, const TypedEntries& kind) {
  // The keys come with the asset, so the table is made here.
  const DataField<Entry> fields[] = {
      {kind.typeKey,
       [](DataReader& r, const Json& v, const JsonPath& at, Entry& e) {
         e.typed = true;
         // The type may be given by name or as the number 0.
         if (v == e.kind->typeName || v == 0) return true;
         e.kept = false;
         r.Error(at, std::string("expected \"") + e.kind->typeName + "\" (0), found " + v.dump() + "; left out");
         return false;
       }},
      {kind.valueKey,
       [](DataReader& r, const Json& v, const JsonPath& at, Entry& e) {
         return r.Int(v, at, e.value, e.kind->minValue);
       },
       true},
  };
  std::vector<int> values;
  r.Elements(list, at, [&](const Json& v, const JsonPath& entryAt) {
    if (!v.is_object()) {
      r.IsObject(v, entryAt);
      return;
    }
    // Tested before the fields are read: kept starts true, so an entry without a type would
    // otherwise be added with the default value.
    if (v.find(kind.typeKey) == v.end()) {
      r.Error(entryAt, std::string("an entry needs a ") + kind.typeKey + " (\"" + kind.typeName + "\"); left out");
      return;
    }
    Entry entry{&kind, kind.defaultValue};
    r.Fields<Entry>(v, entryAt, fields, entry);
    // Only a wrong type drops the entry. One with a bad value is still added: with a default of 10
    // and a minimum of 1, a value of 0 yields 10.
    if (entry.kept) values.push_back(entry.value);
  });
  return values;
}
