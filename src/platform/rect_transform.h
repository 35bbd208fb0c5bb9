// The rectangle of a UI object: anchors in its parent's rectangle, a pivot, a size and
// an offset, from which it drives the object's Transform.
//
// Units are canvas units (screen pixels divided by the canvas scale factor). Geometry,
// all in the parent's local space:
//   parent rectangle P (its rect(): x, y = -pivot * size, size);
//   anchor box = from P.min + P.size * anchorMin to P.min + P.size * anchorMax;
//   size = anchor box size + sizeDelta;
//   the pivot lands at anchorBox.min + anchorBoxSize * pivot + anchoredPosition.
// A RectTransform keeps the Transform's local x and y at that pivot point (z and the
// rotation and scale are the Transform's own). Writes straight to the Transform (a
// position tween, SetParent) are taken over as the new anchored position, so both views
// stay one. Changing anchors, pivot or size re-places the children at once; layout
// groups and the canvas size are applied by the canvas update (Canvas::ForceUpdateCanvases,
// and every frame after LateUpdate).
#pragma once

#include <cstdint>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class Canvas;
class Graphic;
class LayoutElement;
class LayoutGroup;

// Initial values of a new UI rectangle: centred on its parent, 100 x 100.
struct RectTransformDef {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};
};

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  // A new UI object under `parent` with identity local pose and `def`'s rectangle.
  static RectTransform* Create(std::string name, Transform* parent = nullptr, const RectTransformDef& def = {});
  // The RectTransform of an object, or null.
  static RectTransform* Of(const GameObject* object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  // Both anchors at once (one re-placement).
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);

  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);

  // The rectangle in this object's local space (x, y = -pivot * size).
  Rect rect() const;
  Vector2 size() const;
  // Corners in world space, in the order bottom-left, top-left, top-right, bottom-right.
  // On a screen-space canvas world space is screen pixels.
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;

  // Sets the size along one axis, keeping the anchors (sizeDelta adjusted).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge and places the rectangle `inset` from it with `size`.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The RectTransform of the parent object, or null.
  RectTransform* parentRect() const;

  // Engine-internal: re-applies the anchors against the parent's current rectangle
  // (the canvas update walks the tree, parents first).
  void Refresh();
  void RefreshTree();
  // Engine-internal: a root canvas sizes its own rectangle from the screen.
  void SetDrivingCanvas(Canvas* canvas);
  // Engine-internal: sizes are cached until something that can change one happens: a
  // change of anchors or size, a new parent, a screen change, a canvas update.
  static void InvalidateSizes();

  // Engine-internal: the UI components on this object (the first of each kind; an object
  // has one graphic), found again only when its component list changes, so the
  // per-frame passes need no type lookups.
  struct Parts {
    Graphic* graphic = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
    Canvas* canvas = nullptr;
    bool hasCanvasGroup = false;
  };
  const Parts& parts() const;

 private:
  Vector2 AnchorReference(const RectTransform* parent) const;
  Vector2 CurrentAnchoredPosition() const;
  void Place(const Vector2& anchoredPosition);
  // Keeps the anchored position across a change of anchors, pivot or size.
  template <class Change>
  void Reshape(Change&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 anchoredPosition_{0.0f, 0.0f};
  // What Place last wrote, to recognise direct writes to the Transform.
  bool placed_ = false;
  const Transform* placedParent_ = nullptr;
  Vector2 placedReference_{0.0f, 0.0f};
  Vector2 placedLocal_{0.0f, 0.0f};
  Ref<Canvas> drivingCanvas_;
  // The parent's RectTransform, looked up again when the parent changes.
  mutable const Transform* cachedParent_ = nullptr;
  mutable Ref<RectTransform> cachedParentRect_;
  mutable Vector2 size_{0.0f, 0.0f};
  mutable std::uint64_t sizeEpoch_ = 0;
  mutable const Transform* sizeParent_ = nullptr;
  mutable Parts parts_;
  mutable std::size_t partsCount_ = 0;  // component count and last component when found
  mutable ObjectId partsLast_;
  bool Driven() const;
};

}  // namespace engine
