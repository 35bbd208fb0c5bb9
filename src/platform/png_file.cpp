// PNG encoding and decoding through stb (stb_image_write, stb_image), kept private here.
#include "platform/png_file.h"

#include <cstdlib>
#include <mutex>

#include "platform/files.h"

#ifdef UNPARK_HAS_ZLIB
#include <zlib.h>

namespace {

// zlib at its best level instead of stb's own deflate: baked atlases come out a third
// smaller, which the web page's download feels. The buffer is freed with STBIW_FREE.
unsigned char* CompressBest(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(malloc(size));
  if (out == nullptr || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
    free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS CompressBest
#endif

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

namespace {

// stb's forced row filter is one global: one encoding at a time sets it.
std::mutex encoderMutex;

// `filter` -1 lets stb pick per row; 0-4 use that PNG filter on every row (on smooth
// distance fields "up" on every row packs about a tenth smaller than stb's pick).
bool Encode(const PngPixels& image, int filter, std::string& png) {
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  png.clear();
  stbi_write_force_png_filter = filter;
  const bool written = stbi_write_png_to_func(append, &png, image.width, image.height, image.channels,
                                              image.bytes.data(), image.width * image.channels) != 0;
  stbi_write_force_png_filter = -1;
  return written;
}

}  // namespace

bool WritePng(const std::string& path, const PngPixels& image, std::string* error, PngEffort effort) {
  const std::size_t needed = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                             static_cast<std::size_t>(image.channels);
  std::string png;
  bool encoded = image.width > 0 && image.height > 0 && (image.channels == 1 || image.channels == 4) &&
                 image.bytes.size() >= needed;
  if (encoded) {
    const std::lock_guard<std::mutex> lock(encoderMutex);
    encoded = Encode(image, -1, png);
    for (int filter = 0; encoded && effort == PngEffort::kSmallest && filter <= 4; ++filter) {
      std::string candidate;
      if (Encode(image, filter, candidate) && candidate.size() < png.size()) png.swap(candidate);
    }
  }
  if (!encoded) {
    if (error != nullptr) *error = "could not encode the image";
    return false;
  }
  return Files::WriteAtomic(path, png, error);
}

bool ReadPng(const std::string& path, int channels, PngPixels& out, std::string* error) {
  out = PngPixels{};
  std::vector<unsigned char> file;
  if (!Files::ReadBytes(path, file, error)) return false;
  int width = 0, height = 0, inFile = 0;
  stbi_uc* pixels = file.size() > static_cast<std::size_t>(INT32_MAX)
                        ? nullptr
                        : stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &inFile,
                                                channels);
  if (pixels == nullptr) {
    if (error != nullptr) *error = path + ": not a PNG image";
    return false;
  }
  out.width = width, out.height = height, out.channels = channels;
  out.bytes.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                        static_cast<std::size_t>(channels));
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
