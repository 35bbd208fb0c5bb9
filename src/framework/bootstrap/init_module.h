// The bootstrap's building blocks: InitModule (one service to create on the bootstrap
// object), DataAsset (a named, read-only asset of the game's data) and IInitialized
// (an asset that wants Init() at bootstrap).
#pragma once

#include <string>

namespace Korvane {

class Initialiser;

class DataAsset {
 public:
  virtual ~DataAsset() = default;
  std::string name;
};

class IInitialized {
 public:
  virtual ~IInitialized() = default;
  virtual void Init() = 0;
};

class InitModule : public DataAsset {
 public:
  // The module's display label; each module type sets its own. Nothing reads it.
  std::string moduleName = "Default Module";

  // The module's work, run once at bootstrap; services go on the initialiser's object.
  virtual void CreateComponent(Initialiser* initialiser) = 0;
};

}  // namespace Korvane
