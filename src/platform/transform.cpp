// Hierarchy edits and the local/world conversions of Transform.
#include "platform/transform.h"

#include <algorithm>
#include <string>

#include "platform/detail/world.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace engine {

// Maintains the object tree and converts between local and world space. World getters climb the
// parent links, and world setters convert back into the parent's space before storing. Tree edits
// must keep parent_ and the parent's children_ in step, and pose changes must reach MarkStale, or
// localToWorldMatrix returns an outdated result.
Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts places among the other siblings, since this one is already removed. Moving A
  // to 5 in [A, B, C] clamps to 2 and gives [B, C, A]; SetAsLastSibling relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Takes the first matching child at each level and does not go back to try a namesake. An empty
// path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      // Objects waiting to be destroyed are skipped, so a replacement of the same name is found at
      // once.
      if (child->gameObject()->name() == name && !child->gameObject()->IsDestroyPending()) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

std::string Transform::Path() const {
  std::string path = gameObject_->name();
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) path = t->gameObject()->name() + "/" + path;
  return path;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the walks up the parent chain endless. IsChildOf is true for the transform
  // itself, so that case is refused too.
  if (parent != nullptr && parent->IsChildOf(this)) {
    Log::Error("Transform: cannot make \"" + gameObject_->name() + "\" a child of its own descendant");
    return;
  }
  // World values are computed through the parent chain, so they must be read before parent_
  // changes. The scene handle is saved as well, to be written back if the object becomes a root.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const int scene = gameObject_->sceneHandle();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  // When worldPositionStays is false no setter runs below, so this call alone drops the old
  // matrix.
  MarkStale();
  if (parent_ != nullptr) parent_->children_.push_back(this);
  else gameObject_->scene_ = scene;
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3(1.0f);
    // Undoes the product in lossyScale axis by axis: a world scale of 2 under a parent scale of 4
    // becomes 0.5. On an axis where the parent's scale is zero, the world value is stored
    // undivided.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  // Comes last so that lifecycle calls it triggers see the final parent and pose.
  CurrentWorld().RefreshActivity(*gameObject_);
}

Vector3 Transform::position() const { return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& world) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  MarkStale();
}

Quaternion Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up over repeated calls.
  localRotation_ = Normalized(parent_ != nullptr ? Inverse(parent_->rotation()) * world : world);
  MarkStale();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  return parent_ != nullptr ? engine::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Applies scale, rotation and position at each level, from this transform up to the root. For an
// unrotated root at x = 10 with scale 2, local x = 1 becomes 12.
Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = local;
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    p = engine::Rotate(t->localRotation_, engine::Scale(t->localScale_, p)) + t->localPosition_;
  return p;
}

// Recursion undoes the root first, then each level removes position, rotation and scale in that
// order: x = 12 in the example of TransformPoint gives 2, then 1. An axis with zero scale gives 0
// instead of a division by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 p = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = engine::Rotate(Inverse(localRotation_), p - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

// No level adds its position, so offsets convert the same wherever the objects stand.
Vector3 Transform::TransformVector(const Vector3& local) const {
  Vector3 v = local;
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    v = engine::Rotate(t->localRotation_, engine::Scale(t->localScale_, v));
  return v;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  const Vector3 v = parent_ != nullptr ? parent_->InverseTransformVector(world) : world;
  const Vector3 unrotated = engine::Rotate(Inverse(localRotation_), v);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
  if (stale_) {
    const Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
    // The parent refreshes itself first, so a fresh transform never has a stale ancestor.
    // MarkStale depends on this when it stops early.
    localToWorld_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
    stale_ = false;
  }
  return localToWorld_;
}

void Transform::MarkStale() {
  if (stale_) return;
  stale_ = true;
  for (Transform* child : children_) child->MarkStale();
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // TransformDirection ignores scale, so a Self delta of length 1 moves one world unit even on an
  // object scaled by 3.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion q = Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

}  // namespace engine
