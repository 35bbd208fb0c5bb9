// Reads Ogg Vorbis sound files (the web page ships its sounds compressed this way) into
// interleaved float samples, through stb_vorbis. A damaged or foreign file gives one
// error, never a crash.
#pragma once

#include <span>
#include <string>

#include "platform/wav_reader.h"

namespace engine {

class OggReader {
 public:
  // True when the bytes start like an Ogg stream.
  static bool Looks(std::span<const unsigned char> bytes);
  // Decodes a whole Vorbis stream held in memory; false with `error` set.
  static bool Decode(std::span<const unsigned char> bytes, WavData& out, std::string& error);
};

}  // namespace engine
