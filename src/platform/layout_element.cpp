// Layout sizes of one UI rectangle.
#include "platform/layout_element.h"

#include "platform/graphic.h"
#include "platform/layout_group.h"
#include "platform/rect_transform.h"

namespace engine {

LayoutSizes GetLayoutSizes(const RectTransform* rect, int axis) {
  LayoutSizes sizes;
  const GameObject* object = rect->gameObject();
  const LayoutGroup* group = object->GetComponent<LayoutGroup>();
  if (group != nullptr && group->isActiveAndEnabled()) {
    sizes = group->SizesAlong(axis);
  } else {
    for (const auto& component : object->components()) {
      const auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (graphic != nullptr && graphic->isActiveAndEnabled())
        sizes.preferred = Mathf::Max(sizes.preferred, graphic->preferredSize()[axis]);
    }
  }
  if (const auto* element = object->GetComponent<LayoutElement>(); element != nullptr && element->isActiveAndEnabled()) {
    const float min = axis == 0 ? element->minWidth : element->minHeight;
    const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
    const float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
    if (min >= 0.0f) sizes.min = min;
    if (preferred >= 0.0f) sizes.preferred = preferred;
    if (flexible >= 0.0f) sizes.flexible = flexible;
  }
  sizes.preferred = Mathf::Max(sizes.preferred, sizes.min);
  return sizes;
}

bool IgnoresLayout(const RectTransform* rect) {
  const GameObject* object = rect->gameObject();
  if (!object->activeInHierarchy()) return true;
  const auto* element = object->GetComponent<LayoutElement>();
  return element != nullptr && element->isActiveAndEnabled() && element->ignoreLayout;
}

}  // namespace engine
