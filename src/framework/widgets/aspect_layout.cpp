// AspectLayout: the upright or the sideways arrangement, chosen again on every screen change.
#include "framework/widgets/aspect_layout.h"

#include "platform/application.h"

namespace Korvane {

namespace {

// Anchors are fractions, so the safe area is first turned into fractions of the screen. On a
// screen 1000 wide with a safe area from 100 to 900, low.x is 0.1 and span.x is 0.8, so anchors 0
// and 1 become 0.1 and 0.9.
void Place(const AspectLayout::Entry& entry, bool sideways) {
  const engine::RectTransformDef& def = sideways ? entry.sideways : entry.upright;
  engine::Vector2 anchorMin = def.anchorMin, anchorMax = def.anchorMax;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // A screen without width or height would mean dividing by zero; the plain anchors are used then.
  if (entry.inSafeArea && w > 0.0f && h > 0.0f) {
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Vector2 low{safe.xMin() / w, safe.yMin() / h}, span{safe.width / w, safe.height / h};
    anchorMin = low + anchorMin * span;
    anchorMax = low + anchorMax * span;
  }
  engine::RectTransform* rect = entry.rect;
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(def.pivot);
  rect->SetSizeDelta(def.sizeDelta);
  rect->SetAnchoredPosition(def.anchoredPosition);
}

}  // namespace

bool AspectLayout::Sideways() { return engine::Screen::width() > engine::Screen::height(); }

void AspectLayout::Add(engine::RectTransform* rect, const engine::RectTransformDef& upright,
                       const engine::RectTransformDef& sideways, bool inSafeArea) {
  // A null rect is dropped here because Place dereferences it unchecked.
  if (rect == nullptr) return;
  entries_.push_back({rect, upright, sideways, inSafeArea});
  Place(entries_.back(), Sideways());
}

void AspectLayout::Apply() {
  const bool sideways = Sideways();
  for (const Entry& entry : entries_) Place(entry, sideways);
}

void AspectLayout::Awake() {
  // The handler captures this, so OnDestroy has to remove it with the same token.
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { Apply(); });
}

void AspectLayout::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

}  // namespace Korvane
