// Image sprites and sizes.
#include "platform/image.h"

#include "platform/rect_transform.h"
#include "platform/sprite.h"

namespace engine {

// Looks sprites up by name and takes the image's layout and native sizes from the sprite's rect.
void Image::SetSprite(std::string_view name) { sprite_ = Sprites::Find(name); }

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

Vector2 Image::preferredSize() const {
  if (sprite_ == nullptr) return {0.0f, 0.0f};
  return {sprite_->rect.width, sprite_->rect.height};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (sprite_ == nullptr || rt == nullptr) return;
  // Both anchors must meet at one point first, so that the size delta alone gives the size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(preferredSize());
}

}  // namespace engine
