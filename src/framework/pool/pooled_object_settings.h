// PooledObjectSettings: how one fetched copy is placed and whether it is activated.
#pragma once

#include "platform/math.h"

namespace engine {
// Gathers placement values for a fetched copy through chained setters, for other code to read back
// through the getters. Each optional value travels with an apply flag that its setter raises, so a
// default can be told from the same value set on purpose. Nothing here moves or activates a copy,
// and no setter lowers a flag again.
class Transform;
}

namespace Korvane::Core {

class PooledObjectSettings {
 public:
  // Only the values whose setter was called are applied.
  explicit PooledObjectSettings(bool activate = true, bool useActiveOnHierarchy = false)
      : activate_(activate), useActiveOnHierarchy_(useActiveOnHierarchy) {}

  PooledObjectSettings& SetActivate(bool activate) {
    // Activation has no apply flag, because the constructor already gives it a value.
    activate_ = activate;
    return *this;
  }
  PooledObjectSettings& SetPosition(const engine::Vector3& position) {
    position_ = position;
    applyPosition_ = true;
    return *this;
  }
  PooledObjectSettings& SetLocalPosition(const engine::Vector3& localPosition) {
    // World and local position are stored apart, so setting one does not cancel the other.
    localPosition_ = localPosition;
    applyLocalPosition_ = true;
    return *this;
  }
  PooledObjectSettings& SetEulerRotation(const engine::Vector3& eulerRotation) {
    eulerRotation_ = eulerRotation;
    applyEulerRotation_ = true;
    return *this;
  }
  PooledObjectSettings& SetLocalScale(const engine::Vector3& localScale) {
    localScale_ = localScale;
    applyLocalScale_ = true;
    return *this;
  }
  // The copy keeps its world position under the new parent.
  PooledObjectSettings& SetParrent(engine::Transform* parrent) {
    // Just the pointer is kept, so the transform must outlive its use. Null also raises the flag
    // and so counts as set.
    parrent_ = parrent;
    applyParrent_ = true;
    return *this;
  }

  bool Activate() const { return activate_; }
  // Free means inactive in the hierarchy rather than inactive itself.
  bool UseActiveOnHierarchy() const { return useActiveOnHierarchy_; }
  const engine::Vector3& Position() const { return position_; }
  bool ApplyPosition() const { return applyPosition_; }
  const engine::Vector3& LocalPosition() const { return localPosition_; }
  bool ApplyLocalPosition() const { return applyLocalPosition_; }
  const engine::Vector3& EulerRotation() const { return eulerRotation_; }
  bool ApplyEulerRotation() const { return applyEulerRotation_; }
  const engine::Vector3& LocalScale() const { return localScale_; }
  bool ApplyLocalScale() const { return applyLocalScale_; }
  engine::Transform* Parrent() const { return parrent_; }
  bool ApplyParrent() const { return applyParrent_; }

 private:
  bool activate_;
  bool useActiveOnHierarchy_;
  engine::Vector3 position_{0.0f};
  bool applyPosition_ = false;
  engine::Vector3 localPosition_{0.0f};
  bool applyLocalPosition_ = false;
  engine::Vector3 eulerRotation_{0.0f};
  bool applyEulerRotation_ = false;
  engine::Vector3 localScale_{1.0f};
  bool applyLocalScale_ = false;
  engine::Transform* parrent_ = nullptr;
  bool applyParrent_ = false;
};

}  // namespace Korvane::Core
