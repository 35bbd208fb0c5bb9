// The store's pictures as sprites.
#include "scene/store_pictures.h"

#include <algorithm>
#include <set>

#include "meta/store_database.h"
#include "platform/sprite.h"

namespace StorePictures {

namespace {

constexpr float kIcon = 256.0f;
constexpr float kPreviewWidth = 800.0f, kPreviewHeight = 600.0f;
constexpr float kAtlasWidth = 4096.0f;

// Shelf packing, left to right and then upwards.
struct Packer {
  float x = 0.0f, y = 0.0f, row = 0.0f;
  engine::Rect Place(float width, float height) {
    if (x + width > kAtlasWidth) {
      x = 0.0f;
      y += row;
      row = 0.0f;
    }
    engine::Rect r{x, y, width, height};
    x += width;
    row = std::max(row, height);
    return r;
  }
};

}  // namespace

std::vector<Picture> List(const Korvane::UI::StoreDatabase& database) {
  std::vector<Picture> pictures;
  std::set<std::string> seen;
  Packer packer;
  auto add = [&](const std::string& sprite, const std::string& model, Picture::Kind kind, float w, float h) {
    if (sprite.empty() || !seen.insert(sprite).second) return;
    pictures.push_back({sprite, model, kind, packer.Place(w, h)});
  };
  for (const auto& product : database.Products()) {
    add(product->UnlockedIcon(), product->SkinPrefab(), Picture::Kind::Icon, kIcon, kIcon);
    add(product->LockedIcon(), product->SkinPrefab(), Picture::Kind::LockedIcon, kIcon, kIcon);
    add(product->PreviewSprite(), product->SkinPrefab(), Picture::Kind::Preview, kPreviewWidth, kPreviewHeight);
  }
  for (const char* decoration : {"store/shine", "chest/shine"}) add(decoration, "", Picture::Kind::Decoration, 512, 512);
  add("chest/key", "Key", Picture::Kind::Icon, kIcon, kIcon);
  add("chest/key_used", "Key", Picture::Kind::LockedIcon, kIcon, kIcon);
  add("chest/closed", "", Picture::Kind::Decoration, kIcon, kIcon);
  add("chest/coins", "Coin", Picture::Kind::Icon, kIcon, kIcon);
  return pictures;
}

void Register(const Korvane::UI::StoreDatabase& database) {
  for (const Picture& picture : List(database))
    engine::Sprites::Add({.name = picture.sprite, .atlas = kAtlas, .rect = picture.rect});
}

}  // namespace StorePictures
