// The savable-object contract of the framework: an object that hands out its state as a
// SavableObject and takes it back. No game class implements it.
#pragma once

#include <memory>

namespace Korvane {

// Empty base of the state objects that ISavable exchanges.
class SavableObject {
 public:
  virtual ~SavableObject() = default;
};

class ISavable {
 public:
  virtual ~ISavable() = default;
  virtual std::unique_ptr<SavableObject> SaveObject() = 0;
  virtual void LoadObject(const SavableObject& savableObject) = 0;
};

}  // namespace Korvane
