// Encodes interleaved float samples as a RIFF/WAVE file in any layout the reader takes.
// Header-only so that build-time tools (the sound synthesiser) use it without linking
// the engine, and re-run only when they themselves change.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace engine {

enum class WavSampleFormat { Pcm8, Pcm16, Pcm24, Pcm32, Float32 };

struct WavEncoding {
  WavSampleFormat format = WavSampleFormat::Pcm16;
  // WAVE_FORMAT_EXTENSIBLE header (format tag 0xFFFE with a sub-format GUID).
  bool extensible = false;
};

namespace detail {

inline void PutU16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Byte by byte: GCC 12 warns falsely (stringop-overflow) on range inserts into a vector.
inline void PutBytes(std::vector<unsigned char>& out, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out.push_back(bytes[i]);
}

inline void PutTag(std::vector<unsigned char>& out, const char* tag) {
  PutBytes(out, reinterpret_cast<const unsigned char*>(tag), 4);
}

// Full-scale integer of `bits` for a sample in [-1, 1], rounded and clamped.
inline std::int32_t Quantise(float sample, int bits) {
  const double scale = std::ldexp(1.0, bits - 1);
  double v = std::nearbyint(static_cast<double>(sample) * scale);
  if (v > scale - 1.0) v = scale - 1.0;
  if (v < -scale) v = -scale;
  return static_cast<std::int32_t>(v);
}

}  // namespace detail

inline int WavBitsPerSample(WavSampleFormat format) {
  switch (format) {
    case WavSampleFormat::Pcm8: return 8;
    case WavSampleFormat::Pcm16: return 16;
    case WavSampleFormat::Pcm24: return 24;
    case WavSampleFormat::Pcm32:
    case WavSampleFormat::Float32: return 32;
  }
  return 16;
}

// `samples` holds frames of `channels` values each, in [-1, 1] (values outside are clamped).
inline std::vector<unsigned char> EncodeWav(std::span<const float> samples, int channels, int frequency,
                                            WavEncoding encoding = {}) {
  const bool isFloat = encoding.format == WavSampleFormat::Float32;
  const int bits = WavBitsPerSample(encoding.format);
  const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bits / 8));
  const std::uint32_t fmtBytes = encoding.extensible ? 40 : 16;
  const std::uint32_t code = isFloat ? 3 : 1;

  std::vector<unsigned char> out;
  out.reserve(44 + 24 + dataBytes + 1);
  detail::PutTag(out, "RIFF");
  detail::PutU32(out, 4 + (8 + fmtBytes) + (8 + dataBytes + (dataBytes & 1)));
  detail::PutTag(out, "WAVE");
  detail::PutTag(out, "fmt ");
  detail::PutU32(out, fmtBytes);
  detail::PutU16(out, encoding.extensible ? 0xFFFE : code);
  detail::PutU16(out, static_cast<std::uint32_t>(channels));
  detail::PutU32(out, static_cast<std::uint32_t>(frequency));
  detail::PutU32(out, static_cast<std::uint32_t>(frequency) * blockAlign);
  detail::PutU16(out, blockAlign);
  detail::PutU16(out, static_cast<std::uint32_t>(bits));
  if (encoding.extensible) {
    detail::PutU16(out, 22);                              // size of the extension
    detail::PutU16(out, static_cast<std::uint32_t>(bits));  // valid bits per sample
    detail::PutU32(out, channels == 1 ? 0x4 : 0x3);       // front centre, or front left + right
    static const unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    detail::PutU16(out, code);
    detail::PutBytes(out, kGuidTail, sizeof kGuidTail);
  }
  detail::PutTag(out, "data");
  detail::PutU32(out, dataBytes);
  for (float raw : samples) {
    const float s = raw > 1.0f ? 1.0f : (raw < -1.0f ? -1.0f : raw);
    switch (encoding.format) {
      case WavSampleFormat::Pcm8:
        out.push_back(static_cast<unsigned char>(detail::Quantise(s, 8) + 128));
        break;
      case WavSampleFormat::Pcm16:
        detail::PutU16(out, static_cast<std::uint32_t>(detail::Quantise(s, 16)) & 0xFFFF);
        break;
      case WavSampleFormat::Pcm24: {
        const auto v = static_cast<std::uint32_t>(detail::Quantise(s, 24));
        detail::PutU16(out, v & 0xFFFF);
        out.push_back(static_cast<unsigned char>((v >> 16) & 0xFF));
        break;
      }
      case WavSampleFormat::Pcm32:
        detail::PutU32(out, static_cast<std::uint32_t>(detail::Quantise(s, 32)));
        break;
      case WavSampleFormat::Float32: {
        std::uint32_t bitsOf = 0;
        std::memcpy(&bitsOf, &s, sizeof bitsOf);
        detail::PutU32(out, bitsOf);
        break;
      }
    }
  }
  if (dataBytes & 1) out.push_back(0);  // chunks are padded to an even size
  return out;
}

}  // namespace engine
