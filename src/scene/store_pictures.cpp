// The store's pictures as sprites.
#include "scene/store_pictures.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include "meta/store_database.h"
#include "platform/app.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "scene/store_picture_painter.h"

namespace StorePictures {

namespace {

constexpr float kIcon = 128.0f;
constexpr float kPreviewWidth = 400.0f, kPreviewHeight = 300.0f;
constexpr float kAtlasWidth = 2048.0f;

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
  for (const char* decoration : {"store/shine", "chest/shine"}) add(decoration, "", Picture::Kind::Decoration, 256, 256);
  add("chest/key", "Key", Picture::Kind::Icon, kIcon, kIcon);
  add("chest/key_used", "Key", Picture::Kind::LockedIcon, kIcon, kIcon);
  add("chest/closed", "", Picture::Kind::Decoration, kIcon, kIcon);
  add("chest/coins", "Coin", Picture::Kind::Icon, kIcon, kIcon);
  return pictures;
}

namespace {

// The rows of a picture painted in one go ahead of need: a 400 x 300 preview is
// painted in 10 bands of about 2 ms each natively (a whole preview takes about 20 ms).
constexpr int kBandRows = 32;

// The pictures of the running App, painted ahead a band at a time or when a renderer
// first asks for them.
struct PaintedAtlas final : engine::AppModule {
  std::vector<Picture> pictures;
  StorePicturePainter::Atlas atlas;
  std::size_t next = 0;                                 // the picture painting or next to paint
  std::unique_ptr<StorePicturePainter::Painting> painting;  // of pictures[next], once begun
  std::unique_ptr<StorePicturePainter::Atlas> done;
};

// Paints the next `rows` rows; true once every picture is painted.
bool PaintNext(PaintedAtlas& painted, int rows) {
  if (painted.next == 0 && !painted.painting) painted.atlas = StorePicturePainter::Blank(painted.pictures);
  if (painted.next < painted.pictures.size()) {
    if (!painted.painting)
      painted.painting = std::make_unique<StorePicturePainter::Painting>(painted.pictures[painted.next]);
    if (painted.painting->PaintRows(painted.atlas, rows)) {
      painted.painting.reset();
      ++painted.next;
    }
  }
  if (painted.next < painted.pictures.size()) return false;
  painted.done = std::make_unique<StorePicturePainter::Atlas>(std::move(painted.atlas));
  return true;
}

}  // namespace

void Register(const Korvane::UI::StoreDatabase& database) {
  const std::vector<Picture> pictures = List(database);
  for (const Picture& picture : pictures)
    engine::Sprites::Add({.name = picture.sprite, .atlas = kAtlas, .rect = picture.rect});
  PaintedAtlas* painted = engine::App::current()->GetOrAddModule<PaintedAtlas>();
  // A new list starts over: what was painted of an earlier one may not match it.
  painted->pictures = pictures;
  painted->next = 0;
  painted->painting.reset();
  painted->done.reset();
}

bool PaintAhead(double budgetSeconds) {
  auto* painted = engine::App::Module<PaintedAtlas>();
  if (painted == nullptr || painted->done) return true;
  return engine::StepFor(budgetSeconds, [painted] { return PaintNext(*painted, kBandRows); });
}

const StorePicturePainter::Atlas* Painted() {
  auto* painted = engine::App::Module<PaintedAtlas>();
  if (painted == nullptr) return nullptr;
  while (!painted->done) PaintNext(*painted, std::numeric_limits<int>::max());
  return painted->done.get();
}

}  // namespace StorePictures
