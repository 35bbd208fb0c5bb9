// StorePicturePainter: the store's and chest room's pictures drawn from the real models
// at start-up, on the CPU, so every build has them (window, browser, headless): a small
// rasteriser with a depth buffer and flat shading under a sun from the upper left, seen
// from the store's three-quarter angle. Car skins show their own model (in a body
// colour of the palette, or as a dark silhouette when locked); places show a little
// diorama of their own ground, road, house, trees, prop and cone; decorations are
// painted shapes. The pixels are RGBA, rows from the bottom up, as renderers take atlases.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/store_pictures.h"

namespace StorePicturePainter {

struct Atlas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
};

// Paints every picture of the list into an atlas just large enough to hold their
// rectangles. Needs a live App (the models live in its mesh table).
Atlas Paint(const std::vector<StorePictures::Picture>& pictures);

}  // namespace StorePicturePainter
