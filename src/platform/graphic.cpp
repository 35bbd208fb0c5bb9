// Graphic basics shared by images and texts.
#include "platform/graphic.h"

#include "platform/canvas.h"
#include "platform/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

void Graphic::Awake() {
  if (rectTransform() == nullptr) gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
