// Anchor geometry of UI rectangles and its two-way link with the Transform.
#include "platform/rect_transform.h"

#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/layout_element.h"
#include "platform/layout_group.h"

namespace engine {

namespace {

// Stamp of the cached sizes of every rectangle (of every App: a bump invalidates all).
std::uint64_t gSizeEpoch = 1;

}  // namespace

// One increment makes every cached size stale; each is worked out again when size() is next asked
// for it.
void RectTransform::InvalidateSizes() { ++gSizeEpoch; }

// The fields are set directly, not through the setters: a new rectangle has no children to refresh
// and no earlier position to keep. Place comes last because it reads the anchors and the pivot.
RectTransform* RectTransform::Create(std::string name, Transform* parent, const RectTransformDef& def) {
  GameObject* object = GameObject::Create(std::move(name), parent);
  Transform* t = object->transform();
  t->SetLocalPosition(vec3::zero);
  t->SetLocalRotation(kQuaternionIdentity);
  t->SetLocalScale(vec3::one);
  auto* rt = object->AddComponent<RectTransform>();
  rt->anchorMin_ = def.anchorMin;
  rt->anchorMax_ = def.anchorMax;
  rt->pivot_ = def.pivot;
  rt->sizeDelta_ = def.sizeDelta;
  rt->Place(def.anchoredPosition);
  return rt;
}

RectTransform* RectTransform::Of(const GameObject* object) {
  return object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
}

const RectTransform::Parts& RectTransform::parts() const {
  const auto& components = gameObject()->components();
  const ObjectId last = components.empty() ? ObjectId{} : components.back()->id();
  // The count and the last id stand for the whole list, so the casts below run again only when one
  // of them differs. An add or a removal changes the count, and a removal followed by an add
  // changes the last id.
  if (components.size() == partsCount_ && last == partsLast_) return parts_;
  partsCount_ = components.size();
  partsLast_ = last;
  parts_ = Parts{};
  for (const auto& c : components) {
    Component* component = c.get();
    // The first component of a kind wins, and one component may fill several slots.
    if (parts_.graphic == nullptr) parts_.graphic = dynamic_cast<Graphic*>(component);
    if (parts_.layoutGroup == nullptr) parts_.layoutGroup = dynamic_cast<LayoutGroup*>(component);
    if (parts_.layoutElement == nullptr) parts_.layoutElement = dynamic_cast<LayoutElement*>(component);
    if (parts_.canvas == nullptr) parts_.canvas = dynamic_cast<Canvas*>(component);
    parts_.hasCanvasGroup = parts_.hasCanvasGroup || dynamic_cast<CanvasGroup*>(component) != nullptr;
  }
  return parts_;
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform()->parent();
  if (parent == nullptr) return nullptr;
  // Only a rectangle that was found is reused. A null result is looked up again each time, so a
  // RectTransform added to the same parent later is noticed.
  if (parent == cachedParent_)
    if (RectTransform* rt = cachedParentRect_.get()) return rt;
  cachedParent_ = parent;
  cachedParentRect_ = Of(parent->gameObject());
  return cachedParentRect_.get();
}

void RectTransform::SetDrivingCanvas(Canvas* canvas) {
  drivingCanvas_ = canvas;
  // The size now comes from another source, and the sizes cached below this rectangle were derived
  // from the old one.
  InvalidateSizes();
}

bool RectTransform::Driven() const {
  const Canvas* canvas = drivingCanvas_.get();
  return canvas != nullptr && canvas->drivesRect();
}

// The share of the parent between the anchors plus `sizeDelta_`, per axis: with a parent 400 wide,
// anchors at 0.25 and 0.75 and a delta of 20, the width is 400 * 0.5 + 20 = 220. Without a parent
// rectangle the size is the delta alone. The recursion up the parents stops at a driven rectangle
// or a valid cache entry.
Vector2 RectTransform::size() const {
  if (Driven()) return drivingCanvas_->screenRectSize();
  const Transform* parentTransform = transform()->parent();
  // The parent is compared as well, so moving this rectangle to another parent is noticed without
  // a new epoch.
  if (sizeEpoch_ == gSizeEpoch && sizeParent_ == parentTransform) return size_;
  const RectTransform* parent = parentRect();
  const Vector2 parentSize = parent != nullptr ? parent->size() : Vector2{0.0f, 0.0f};
  size_ = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  sizeEpoch_ = gSizeEpoch;
  sizeParent_ = parentTransform;
  return size_;
}

// In local space with the pivot at the origin: a width of 100 and a pivot of 0.25 span -25 to 75.
Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point in the parent's space from which the anchored position is measured; the pivot picks it
// between the two anchors. For a parent spanning -200 to 200, anchors 0.25 and 0.75 and pivot 0,
// it is -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference(const RectTransform* parent) const {
  if (parent == nullptr) return {0.0f, 0.0f};
  const Rect p = parent->rect();
  const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return Vector2{p.x, p.y} + Vector2{p.width, p.height} * anchor;
}

// Works out which is newer, the stored anchored position or the Transform. If a placement at
// reference -100 with position 30 put the Transform at -70 and a tween then moved it to -50, the
// answer is 50. The reference saved at placement is used for that, because the parent may have
// been resized since. An untouched Transform returns the stored value itself, so repeated
// refreshes add no rounding error.
Vector2 RectTransform::CurrentAnchoredPosition() const {
  const Vector3& local = transform()->localPosition();
  const Vector2 now{local.x, local.y};
  // Never placed, or moved to another parent: the Transform's pose is the truth.
  if (!placed_ || placedParent_ != transform()->parent()) return now - AnchorReference(parentRect());
  // Written directly since the last placement (a tween, SetPosition).
  if (now != placedLocal_) return now - placedReference_;
  return anchoredPosition_;
}

Vector2 RectTransform::anchoredPosition() const { return CurrentAnchoredPosition(); }

void RectTransform::Place(const Vector2& anchoredPosition) {
  Transform* t = transform();
  const Vector2 reference = AnchorReference(parentRect());
  const Vector3& local = t->localPosition();
  const Vector2 placed = reference + anchoredPosition;
  // Only x and y belong to the layout; the depth is kept.
  t->SetLocalPosition({placed.x, placed.y, local.z});
  // These five fields are one record of the placement, and CurrentAnchoredPosition compares the
  // Transform against it. Setting only some of them would make the next read take this move for an
  // outside one.
  anchoredPosition_ = anchoredPosition;
  placed_ = true;
  placedParent_ = t->parent();
  placedReference_ = reference;
  placedLocal_ = placed;
}

void RectTransform::Refresh() {
  if (Driven()) return;  // the canvas places it
  // Keeps the anchored position and applies it to the parent's present rectangle, so the Transform
  // follows a resized parent.
  Place(CurrentAnchoredPosition());
}

void RectTransform::RefreshTree() {
  Refresh();
  // The walk ends at a child without a RectTransform; rectangles below such a child are not
  // reached.
  for (Transform* child : transform()->children())
    if (RectTransform* rt = Of(child->gameObject())) rt->RefreshTree();
}

// The shared path for changes to anchors, pivot or size delta. The anchored position is read
// first, since for an unplaced rectangle it is derived from the very fields that `change` alters.
// Sizes are invalidated before the children are refreshed, because their references depend on this
// rectangle's size.
template <class Change>
void RectTransform::Reshape(Change&& change) {
  const Vector2 anchored = CurrentAnchoredPosition();
  const Vector2 before[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
  change();
  // Setting equal values must not bump the epoch, as that would discard the cached size of every
  // rectangle.
  if (before[0] != anchorMin_ || before[1] != anchorMax_ || before[2] != pivot_ || before[3] != sizeDelta_)
    InvalidateSizes();
  if (!Driven()) Place(anchored);
  for (Transform* child : transform()->children())
    if (RectTransform* rt = Of(child->gameObject())) rt->RefreshTree();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  Reshape([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  Reshape([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  // Both anchors change in one pass, so the subtree is refreshed once.
  Reshape([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(const Vector2& v) {
  Reshape([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  Reshape([&] { sizeDelta_ = v; });
}
// No Reshape is needed: the size stays the same, and the children are placed relative to this
// rectangle.
void RectTransform::SetAnchoredPosition(const Vector2& v) { Place(v); }

Vector2 RectTransform::offsetMin() const { return CurrentAnchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const {
  return CurrentAnchoredPosition() + sizeDelta_ * (Vector2{1.0f, 1.0f} - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
  // Read before the change because the opposite offset must stay put. With position 10, delta 100
  // and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives delta 80 and
  // position 20, and the maximum is still 20 + 40 = 60.
  const Vector2 max = offsetMax();
  Reshape([&] { sizeDelta_ = max - v; });
  Place(v + sizeDelta_ * pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 min = offsetMin();
  Reshape([&] { sizeDelta_ = v - min; });
  Place(min + sizeDelta_ * pivot_);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0.0f};
  out[1] = {r.xMin(), r.yMax(), 0.0f};
  out[2] = {r.xMax(), r.yMax(), 0.0f};
  out[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  // One walk up the parents for all four corners.
  const Matrix4x4 m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = MultiplyPoint3x4(m, out[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  const int i = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  const float parentSize = parent != nullptr ? parent->size()[i] : 0.0f;
  Vector2 delta = sizeDelta_;
  // The inverse of size(): for a width of 300 in a parent of 400 with anchors 0.25 and 0.75, the
  // delta is 300 - 200 = 100.
  delta[i] = value - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 min = anchorMin_;
  Vector2 max = anchorMax_;
  // With both anchors on the same edge the parent's size adds nothing on this axis, so the delta
  // is the size itself.
  min[axis] = anchor;
  max[axis] = anchor;
  Vector2 delta = sizeDelta_;
  delta[axis] = value;
  Vector2 anchored = CurrentAnchoredPosition();
  // For the right edge with inset 10, size 50 and pivot 0.5 this is -10 - 25 = -35, which puts the
  // rectangle's right side at -10. The other axis keeps its position.
  anchored[axis] = fromEnd ? -inset - value * (1.0f - pivot_[axis]) : inset + value * pivot_[axis];
  Reshape([&] {
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = delta;
  });
  // Needed after Reshape, which has just placed the rectangle at its old anchored position.
  Place(anchored);
}

}  // namespace engine
