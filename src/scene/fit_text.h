// FitText: keeps a text's font size the largest that fits its rectangle (a share of
// its height, and the widest line within its width), for labels whose rectangles the
// game resizes to the board (the start panel's title).
#pragma once

#include "platform/game_object.h"

namespace engine {
class Text;
}

class FitText final : public engine::Behaviour {
 public:
  engine::Text* text = nullptr;
  float heightShare = 0.62f;  // of the rectangle's height
  float widthShare = 0.9f;    // of its width, for the widest line

  void LateUpdate() override;
};
