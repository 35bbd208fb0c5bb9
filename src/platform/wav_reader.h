// Reads RIFF/WAVE sound files: PCM 8/16/24/32-bit and float 32-bit samples, mono or
// stereo, plain or WAVE_FORMAT_EXTENSIBLE headers, into interleaved float samples.
//
// Files come from outside the program, so every size in a header is checked against
// the bytes that are really there before anything is allocated; a truncated or lying
// file gives one error naming the byte where it went wrong, never a crash.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int channels = 0;
  int frequency = 0;      // sample frames per second
  int bitsPerSample = 0;  // as stored in the file
  bool isFloat = false;
  std::vector<float> samples;  // interleaved frames, each value in [-1, 1]
};

class WavReader {
 public:
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 384000;
  // Larger files are refused before they are read (about six minutes of CD-quality stereo).
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  // Decodes a whole file held in memory. False with `error` ("byte N: what was wrong")
  // when it is not a WAV file this reader takes or its header does not match its contents.
  static bool Decode(std::span<const unsigned char> bytes, WavData& out, std::string& error);
  // Reads and decodes a file; errors start with the path.
  static bool ReadFile(const std::string& path, WavData& out, std::string& error);
};

}  // namespace engine
