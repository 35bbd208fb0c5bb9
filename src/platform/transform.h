// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Local values are stored; world values are computed through the parent chain on
// demand. The local-to-world matrix alone is cached (renderer and physics read it for
// every object every frame): any local change or re-parenting marks the transform and
// its subtree stale. A stale transform's descendants are stale too, so marking stops at
// the first stale one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  // Hierarchy. Re-parenting may activate or deactivate the subtree (lifecycle calls
  // run as for SetActive); a parent that is this transform or below it is refused.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself
  // Descendant by a relative path of names separated by '/' ("Panel/Button"); null if none.
  Transform* Find(std::string_view path) const;
  // The object path from the root, names joined by '/'.
  std::string Path() const;

  // Local values (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkStale();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = Normalized(q);
    MarkStale();
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkStale();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = Euler(degrees);
    MarkStale();
  }

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
  // Product of the scales up the chain (exact while no parent is rotated and scaled unevenly).
  Vector3 lossyScale() const;

  Vector3 forward() const { return engine::Rotate(rotation(), vec3::forward); }
  Vector3 right() const { return engine::Rotate(rotation(), vec3::right); }
  Vector3 up() const { return engine::Rotate(rotation(), vec3::up); }

  // Point, direction (rotation only) and vector (rotation and scale) conversions.
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return engine::Rotate(rotation(), local); }
  Vector3 InverseTransformDirection(const Vector3& world) const { return engine::Rotate(Inverse(rotation()), world); }
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = vec3::up);

 private:
  friend class World;
  void MarkStale();
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  mutable Matrix4x4 localToWorld_{1.0f};
  mutable bool stale_ = true;
};

}  // namespace engine
