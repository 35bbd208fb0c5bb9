// The pictures of the store and the chest room: every product's tile icon, locked icon
// and preview, and the room's key, chest, coin and shine pictures, as named sprites in
// the atlas "store_pictures".
//
// The pixels are drawn from the models (StorePicturePainter), ahead over a window's
// frames and what is left when a renderer asks: the icon lit in colour, the locked icon
// as a dark silhouette of the same model, the preview larger. Headless, the sprites
// carry names and sizes only.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace Korvane::UI {
class StoreDatabase;
}
namespace StorePicturePainter {
struct Atlas;
}

namespace StorePictures {

inline constexpr const char* kAtlas = "store_pictures";

struct Picture {
  enum class Kind { Icon, LockedIcon, Preview, Decoration };
  std::string sprite;
  std::string templateName;  // the model to draw; empty for decorations
  Kind kind = Kind::Decoration;
  engine::Rect rect;         // in the atlas, pixels, origin bottom left
};

// Every picture of the catalogue (each sprite once) and of the room, laid out in the atlas.
std::vector<Picture> List(const Korvane::UI::StoreDatabase& database);
// Registers them as sprites (replacing earlier ones of the same names).
void Register(const Korvane::UI::StoreDatabase& database);
// Paints this App's pictures ahead of need, one at a time until `budgetSeconds` of work
// are spent (at least one per call), so that a window spreads them over frames; true
// once all are painted (or before Register). The headless driver never calls it.
bool PaintAhead(double budgetSeconds);
// This App's atlas for a renderer to take (GlUiRenderer::SetAtlasSource, asked when a
// picture is first drawn), painted from the models (store_picture_painter.h): what
// PaintAhead left is painted now, and the pixels are kept (13 MB). Null before Register.
const StorePicturePainter::Atlas* Painted();

}  // namespace StorePictures
