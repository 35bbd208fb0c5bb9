// InitModuleEntry: one entry of the bootstrap's module list as its module's factory reads
// it, with the reader that reports on it. Include it from .cpp files only: it brings the
// JSON library.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "framework/bootstrap/init_module_registry.h"
#include "framework/data/data_reader.h"

namespace Korvane {

struct InitModuleEntry {
  DataReader& reader;
  const Json& fields;  // the entry's object, its "module" included
  JsonPath at;         // where it stands: initModules[2]

  // A module of type M with its settings read from the entry by `table`; "module" is
  // known to every table, any other key not in it is warned about.
  template <class M>
  std::unique_ptr<M> Make(std::span<const DataField<M>> table = {}) const {
    auto module = std::make_unique<M>();
    Json settings = fields;
    settings.erase("module");
    reader.Fields<M>(settings, at, table, *module);
    return module;
  }
};

// Table entry for a module's field that names a registered data asset of the member's
// pointee type: AssetNamed<&AdsManagerInitModule::settings>. An unknown name, or an asset
// of another kind, is an error and leaves the member null.
template <auto Member>
bool AssetNamed(DataReader& r, const Json& v, const JsonPath& at, ClassOf<Member>& out) {
  using Asset = std::remove_pointer_t<std::remove_reference_t<decltype(out.*Member)>>;
  std::string name;
  if (!r.String(v, at, name)) return false;
  auto* asset = dynamic_cast<Asset*>(InitModuleRegistry::FindAsset(name));
  if (asset == nullptr) {
    r.Error(at, "no data asset named \"" + name + "\" of the right kind");
    return false;
  }
  out.*Member = asset;
  return true;
}

}  // namespace Korvane
