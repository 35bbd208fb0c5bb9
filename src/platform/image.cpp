// Image sprites and sizes.
#include "platform/image.h"

#include "platform/rect_transform.h"
#include "platform/sprite.h"

namespace engine {

void Image::SetSprite(std::string_view name) { sprite = Sprites::Find(name); }

float Image::clampedFillAmount() const { return Mathf::Clamp01(fillAmount); }

Vector2 Image::preferredSize() const {
  if (sprite == nullptr) return {0.0f, 0.0f};
  return {sprite->rect.width, sprite->rect.height};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (sprite == nullptr || rt == nullptr) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(preferredSize());
}

}  // namespace engine
