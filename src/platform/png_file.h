// PNG files of 8-bit pixels (one channel or RGBA): screenshots and the atlases the build
// bakes. Rows are stored in the order given and come back in that order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PngPixels {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> bytes;  // width × height × channels
};

// How hard the encoder works: a screenshot is written once and looked at; a baked atlas
// ships in the web page, so it tries every row filter and keeps the smallest file.
enum class PngEffort { kFast, kSmallest };

// Written atomically; false with `error` set.
bool WritePng(const std::string& path, const PngPixels& image, std::string* error = nullptr,
              PngEffort effort = PngEffort::kFast);
// Reads a PNG as `channels` channels (1 or 4, converted when the file has others);
// false with `error` set when it is missing or not a PNG.
bool ReadPng(const std::string& path, int channels, PngPixels& out, std::string* error = nullptr);

}  // namespace engine
