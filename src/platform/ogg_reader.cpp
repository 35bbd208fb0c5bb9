// Vorbis decoding through stb_vorbis, kept private to this file.
#include "platform/ogg_reader.h"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine {

// Recognises Ogg data by its four-byte signature and decodes a whole Vorbis stream into
// interleaved float samples. Decode clears its output first, so a failure leaves no samples from
// an earlier call.
bool OggReader::Looks(std::span<const unsigned char> bytes) {
  return bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' && bytes[3] == 'S';
}

bool OggReader::Decode(std::span<const unsigned char> bytes, WavData& out, std::string& error) {
  out = WavData{};
  if (!Looks(bytes) || bytes.size() > WavReader::kMaxFileBytes) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  int channels = 0, rate = 0;
  short* samples = nullptr;
  // The decoder allocates the sample buffer, which has to be released with free on both the
  // failure and the success path.
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
  if (frames <= 0 || samples == nullptr || channels <= 0) {
    std::free(samples);
    error = "the Ogg Vorbis stream cannot be decoded";
    return false;
  }
  out.channels = channels;
  out.frequency = rate;
  out.bitsPerSample = 16;
  // Frames count per channel: 1000 stereo frames hold 2000 samples.
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  out.samples.resize(count);
  // Maps -32768 to -1 and 32767 to just under 1.
  for (std::size_t i = 0; i < count; ++i) out.samples[i] = static_cast<float>(samples[i]) / 32768.0f;
  std::free(samples);
  return true;
}

}  // namespace engine
