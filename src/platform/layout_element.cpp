// Layout sizes of one UI rectangle.
#include "platform/layout_element.h"

#include "platform/graphic.h"
#include "platform/layout_group.h"
#include "platform/rect_transform.h"

namespace engine {

// Measures one rectangle in layers, later ones replacing single values of earlier ones. Measuring
// can recurse: a group's SizesAlong may ask for its children's sizes through this function, so
// nested groups are measured from the inside out. A disabled component counts as absent, and a
// disabled group lets the graphic speak instead.
LayoutSizes GetLayoutSizes(const RectTransform* rect, int axis) {
  LayoutSizes sizes;
  const RectTransform::Parts& parts = rect->parts();
  if (parts.layoutGroup != nullptr && parts.layoutGroup->isActiveAndEnabled()) {
    sizes = parts.layoutGroup->SizesAlong(axis);
  } else if (parts.graphic != nullptr && parts.graphic->isActiveAndEnabled()) {
    sizes.preferred = parts.graphic->preferredSize()[axis];
  }
  if (const LayoutElement* element = parts.layoutElement; element != nullptr && element->isActiveAndEnabled()) {
    const float min = axis == 0 ? element->minWidth : element->minHeight;
    const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
    const float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
    if (min >= 0.0f) sizes.min = min;
    if (preferred >= 0.0f) sizes.preferred = preferred;
    if (flexible >= 0.0f) sizes.flexible = flexible;
  }
  // Runs after the overrides, since they can raise the minimum alone: minWidth 120 on a 100 wide
  // sprite gives preferred 120.
  sizes.preferred = Mathf::Max(sizes.preferred, sizes.min);
  return sizes;
}

bool IgnoresLayout(const RectTransform* rect) {
  if (!rect->gameObject()->activeInHierarchy()) return true;
  const LayoutElement* element = rect->parts().layoutElement;
  return element != nullptr && element->isActiveAndEnabled() && element->ignoreLayout;
}

}  // namespace engine
