// StorePicturePainter: the store's and chest room's pictures drawn from the real models
// after start-up, on the CPU, so every build has them (window, browser, headless): a small
// rasteriser with a depth buffer and flat shading under a sun from the upper left, seen
// from the store's three-quarter angle. Car skins show their own model (in a body
// colour of the palette, or as a dark silhouette when locked); places show a little
// diorama of their own ground, road, house, trees, prop and cone; decorations are
// painted shapes. The pixels are RGBA, rows from the bottom up, as renderers take atlases.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/store_pictures.h"

namespace StorePicturePainter {

struct Atlas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
};

// An atlas just large enough to hold the pictures' rectangles, every pixel transparent.
Atlas Blank(const std::vector<StorePictures::Picture>& pictures);
// One picture painted into its rectangle of an atlas (made by Blank for a list holding
// it) a band of pixel rows at a time, bottom up, so that the work can be spread over
// frames: the bands add up to the picture painted at once, to the bit, and no picture
// depends on which were painted before. Needs a live App (the models live in its mesh
// table) for as long as it paints.
class Painting {
 public:
  explicit Painting(const StorePictures::Picture& picture);
  ~Painting();
  Painting(Painting&&) noexcept;
  Painting& operator=(Painting&&) noexcept;
  // Paints the next `rows` rows (at least one; fewer at the top); true once the picture
  // is all painted.
  bool PaintRows(Atlas& atlas, int rows);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Every picture of the list into a Blank atlas, each at once.
Atlas Paint(const std::vector<StorePictures::Picture>& pictures);

}  // namespace StorePicturePainter
