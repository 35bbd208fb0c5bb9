// PlaceInRoom: the room the safe area and the banner leave, and a block placed in it.
#include "screens/room_placement.h"

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/rect_transform.h"
#include "services/ads_manager.h"

// Finds the free band of the screen in pixels, the safe area less the banner, then shrinks the
// block if it is too tall and places it there. The position is stored as fractions of the screen,
// so a screen without size is left alone.
void PlaceInRoom(engine::RectTransform* block, const engine::Canvas* canvas) {
  using engine::Mathf;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (block == nullptr || canvas == nullptr || w <= 0.0f || h <= 0.0f) return;
  const engine::Rect safe = engine::Screen::safeArea();
  float bottom = safe.yMin(), top = safe.yMax();
  const engine::Rect banner = AdsManager::BannerScreenRect();
  if (banner.width > 0.0f && banner.height > 0.0f) {
    if (banner.center().y < h * 0.5f)
      bottom = Mathf::Max(bottom, banner.yMax());
    else
      top = Mathf::Min(top, banner.yMin());
  }
  const float size = block->size().y * canvas->scaleFactor();
  const float room = Mathf::Max(0.0f, top - bottom);
  const float fit = size > room && size > 0.0f ? room / size : 1.0f;
  const float half = size * fit * 0.5f;
  // With h 1000, a band from 200 to 1000 and size 700, half is 350, so the middle 500 is raised to
  // 550, anchor 0.55. The inner Max keeps the upper limit from dropping below the lower.
  const float y = Mathf::Clamp(h * 0.5f, bottom + half, Mathf::Max(bottom + half, top - half));
  const engine::Vector2 centre{Mathf::Clamp01((safe.xMin() + safe.xMax()) * 0.5f / w), Mathf::Clamp01(y / h)};
  if (!(centre == block->anchorMin()) || !(centre == block->anchorMax())) block->SetAnchors(centre, centre);
  if (block->transform()->localScale().x != fit) block->transform()->SetLocalScale(engine::Vector3(fit, fit, 1.0f));
}
