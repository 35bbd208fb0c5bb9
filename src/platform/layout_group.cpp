// Row and column layout, and what every layout group shares.
#include "platform/layout_group.h"

#include "platform/rect_transform.h"

namespace engine {

// Measures and places children one axis at a time. Children gathers those that take part,
// ChildSizes gives each one's sizes, TotalAlong combines them with padding and spacing, and
// ApplyAlong turns the totals into positions through Place. Apply gathers the list once and hands
// it to both axis passes, and the width pass must finish before the height pass measures.
RectTransform* LayoutGroup::rect() const { return RectTransform::Of(gameObject()); }

// Refills one list per group and returns a reference to it, so the next call on the same group,
// including one through SizesAlong, overwrites what an earlier caller still holds.
const std::vector<RectTransform*>& LayoutGroup::Children() const {
  children_.clear();
  for (Transform* child : transform()->children()) {
    RectTransform* rt = RectTransform::Of(child->gameObject());
    if (rt != nullptr && !IgnoresLayout(rt)) children_.push_back(rt);
  }
  return children_;
}

float LayoutGroup::AlignmentOn(int axis) const {
  return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float required) const {
  const float size = rect()->size()[axis];
  const float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
  const float start = axis == 0 ? padding.left : padding.top;
  // With size 300, padding 10 on both sides, required 100 and an alignment fraction of 0.5, the
  // block starts at 10 + (300 - 100 - 20) * 0.5 = 100. A block longer than the padded space makes
  // the bracket negative, so it spills out according to the same fraction.
  return start + (size - required - paddingSum) * AlignmentOn(axis);
}

void LayoutGroup::Place(RectTransform* child, int axis, float position, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = GetLayoutSizes(child, axis);
  } else {
    // An uncontrolled child cannot be squeezed, so its minimum and preferred size are both its
    // present size.
    s.min = s.preferred = child->size()[axis];
  }
  if (expand) s.flexible = Mathf::Max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::SizesAlong(int axis) const { return TotalAlong(Children(), axis); }

LayoutSizes HorizontalOrVerticalLayoutGroup::TotalAlong(const std::vector<RectTransform*>& children, int axis) const {
  const float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
  LayoutSizes total{paddingSum, paddingSum, 0.0f};
  for (const RectTransform* child : children) {
    const LayoutSizes s = ChildSizes(child, axis);
    if (axis == mainAxis_) {
      total.min += s.min;
      total.preferred += s.preferred;
      total.flexible += s.flexible;
    } else {
      // Across the main axis the children overlap in extent, so the largest decides; padding is
      // added to each candidate because the total already starts with it.
      total.min = Mathf::Max(total.min, s.min + paddingSum);
      total.preferred = Mathf::Max(total.preferred, s.preferred + paddingSum);
      total.flexible = Mathf::Max(total.flexible, s.flexible);
    }
  }
  if (axis == mainAxis_ && children.size() > 1) {
    // Gaps lie only between children: three children with spacing 10 add 20.
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  total.preferred = Mathf::Max(total.preferred, total.min);
  return total;
}

void HorizontalOrVerticalLayoutGroup::Apply() {
  const std::vector<RectTransform*>& children = Children();
  // Widths first: a wrapped text's preferred height depends on its width.
  ApplyAlong(children, 0);
  ApplyAlong(children, 1);
}

void HorizontalOrVerticalLayoutGroup::ApplyAlong(const std::vector<RectTransform*>& children, int axis) {
  const float size = rect()->size()[axis];
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
  const float alignment = AlignmentOn(axis);
  const LayoutSizes total = TotalAlong(children, axis);
  const std::size_t n = children.size();

  if (axis != mainAxis_) {
    const float inner = size - paddingSum;
    for (RectTransform* child : children) {
      const LayoutSizes s = ChildSizes(child, axis);
      // A flexible child fills the padded space, while another stops at its preferred size: inner
      // 280, minimum 50 and preferred 120 give 120. The minimum wins when inner is smaller still.
      const float cell = Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
      const float start = StartOffset(axis, cell);
      const float own = child->size()[axis];
      if (control) Place(child, axis, start, cell);
      else Place(child, axis, start + (cell - own) * alignment, own);
    }
    return;
  }

  float position = axis == 0 ? padding.left : padding.top;
  float flexibleShare = 0.0f;
  const float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    // Surplus is shared by weight: 60 left over and flexible sizes 1 and 2 give a share of 20, so
    // the children gain 20 and 40.
    if (total.flexible > 0.0f) flexibleShare = surplus / total.flexible;
    else position = StartOffset(axis, total.preferred - paddingSum);
  }
  // Tells how far cells grow from minimum to preferred: totals of 100 and 200 in a size of 150
  // give 0.5. Below the minimum total it stays 0 and the cells run past the end. Equal totals
  // would divide by zero; 0 serves there because each child's two sizes are then equal.
  const float squeeze =
      total.min != total.preferred ? Mathf::Clamp01((size - total.min) / (total.preferred - total.min)) : 0.0f;
  for (std::size_t k = 0; k < n; ++k) {
    RectTransform* child = children[reverseArrangement ? n - 1 - k : k];
    const LayoutSizes s = ChildSizes(child, axis);
    const float cell = Mathf::LerpUnclamped(s.min, s.preferred, squeeze) + s.flexible * flexibleShare;
    const float own = child->size()[axis];
    if (control) Place(child, axis, position, cell);
    else Place(child, axis, position + (cell - own) * alignment, own);
    // Advances by the cell, not by the child's own size, so an uncontrolled child smaller or
    // larger than its cell does not shift the ones after it.
    position += cell + spacing;
  }
}

}  // namespace engine
