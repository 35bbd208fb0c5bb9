// The WAV decoder: walks the RIFF chunks with every size checked, then converts the
// sample data to floats.
#include "platform/wav_reader.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "platform/files.h"

namespace engine {

namespace {

// Decoding runs in two stages: Decode's chunk walk only records the parsed format and a pointer to
// the sample bytes, and conversion starts once both are known to exist. ParseFormat rejects every
// layout that Sample has no conversion for, so Sample needs no error path. `out` stays untouched
// until all checks have passed, so a failed call leaves the caller's data as it was. ReadFile adds
// the size limit and puts the path before its own and Decode's messages.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Bytes 2..15 of the KSDATAFORMAT_SUBTYPE_PCM / _IEEE_FLOAT GUIDs; bytes 0..1 are the format code.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built low byte first, so neither the host's byte order nor the alignment of p matters: bytes
// 0x44, 0xAC give 0xAC44 = 44100.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns false so that a check can report and leave in one `return Fail(...)`.
bool Fail(std::string& error, std::size_t byte, const std::string& what) {
  error = "byte " + std::to_string(byte) + ": " + what;
  return false;
}

// The id comes from the file, so bytes outside printable ASCII become '?' to keep the message
// readable.
std::string Tag(const unsigned char* p) {
  std::string tag;
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = p[i];
    tag.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  return tag;
}

struct Format {
  std::uint16_t code = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

// The caller must have checked that `size` bytes are readable at body; `at` is the same position
// as a file offset and serves only the messages.
bool ParseFormat(const unsigned char* body, std::uint32_t size, std::size_t at, Format& f, std::string& error) {
  if (size < 16) return Fail(error, at, "fmt chunk is " + std::to_string(size) + " bytes, at least 16 are needed");
  f.code = U16(body);
  f.channels = U16(body + 2);
  const std::uint32_t rate = U32(body + 4);
  f.blockAlign = U16(body + 12);
  f.bits = U16(body + 14);
  if (f.code == kFormatExtensible) {
    // 40 bytes are the 16 basic ones, a 2-byte extension length and the 22-byte extension.
    if (size < 40 || U16(body + 16) < 22)
      return Fail(error, at + 16, "extensible fmt chunk is too short for its sub-format");
    // Valid bits are checked but not kept: 20 valid bits in a 24-bit container are decoded as
    // plain 24-bit samples.
    const int validBits = U16(body + 18);
    if (validBits == 0 || validBits > f.bits)
      return Fail(error, at + 18, std::to_string(validBits) + " valid bits in a " + std::to_string(f.bits) +
                                      "-bit container");
    if (std::memcmp(body + 26, kGuidTail, sizeof kGuidTail) != 0)
      return Fail(error, at + 24, "unknown extensible sub-format");
    // The sub-format's code replaces the extensible marker, so the tests below and Sample see only
    // PCM or float.
    f.code = U16(body + 24);
  }
  if (f.channels == 0) return Fail(error, at + 2, "zero channels");
  if (f.channels > 2)
    return Fail(error, at + 2, std::to_string(f.channels) + " channels (mono and stereo are supported)");
  // Compared while still unsigned, so a huge rate cannot turn negative in the cast to int and slip
  // past.
  if (rate < static_cast<std::uint32_t>(WavReader::kMinFrequency) ||
      rate > static_cast<std::uint32_t>(WavReader::kMaxFrequency))
    return Fail(error, at + 4, "sample rate " + std::to_string(rate) + " Hz is outside " +
                                   std::to_string(WavReader::kMinFrequency) + " to " +
                                   std::to_string(WavReader::kMaxFrequency) + " Hz");
  f.frequency = static_cast<int>(rate);
  const bool pcm = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.code == kFormatFloat && f.bits == 32;
  if (!pcm && !flt)
    return Fail(error, at, "unsupported sample format (format " + std::to_string(f.code) + ", " +
                               std::to_string(f.bits) + " bits)");
  // Stereo 16-bit needs 2 * 16 / 8 = 4. This also makes blockAlign a nonzero divisor for Decode
  // and means samples are packed without gaps.
  if (f.blockAlign != f.channels * f.bits / 8)
    return Fail(error, at + 12, "block align " + std::to_string(f.blockAlign) + " does not match " +
                                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  return true;
}

float Sample(const unsigned char* p, const Format& f) {
  switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Bit 23 is the sign, so 0xFFFFFF = 16777215 becomes -1 after subtracting 16777216.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v / 8388608.0);
    }
    default: {
      const std::uint32_t raw = U32(p);
      if (f.code == kFormatPcm) return static_cast<float>(static_cast<std::int32_t>(raw) / 2147483648.0);
      float v = 0.0f;
      std::memcpy(&v, &raw, sizeof v);
      // NaN fails both comparisons of the clamp below and would otherwise pass through.
      if (!(v == v)) return 0.0f;  // NaN
      return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
    }
  }
}

}  // namespace

bool WavReader::Decode(std::span<const unsigned char> bytes, WavData& out, std::string& error) {
  const std::size_t size = bytes.size();
  const unsigned char* b = bytes.data();
  if (size < 12) return Fail(error, 0, "file is " + std::to_string(size) + " bytes, too short for a RIFF header");
  if (std::memcmp(b, "RIFF", 4) != 0) return Fail(error, 0, "not a RIFF file");
  const std::uint32_t riffSize = U32(b + 4);
  // The RIFF size leaves out the first 8 bytes. Bytes after the size it declares are ignored.
  if (riffSize > size - 8)
    return Fail(error, 4, "RIFF size " + std::to_string(riffSize) + " runs past the end of the file (" +
                              std::to_string(size) + " bytes)");
  if (std::memcmp(b + 8, "WAVE", 4) != 0) return Fail(error, 8, "not a WAVE file");
  // With at least 4 here, `end` is at least 12, so `end - at` cannot wrap when the walk starts.
  if (riffSize < 4) return Fail(error, 4, "RIFF size " + std::to_string(riffSize) + " cannot hold a WAVE header");

  const std::size_t end = 8 + static_cast<std::size_t>(riffSize);
  Format format;
  bool haveFormat = false;
  const unsigned char* data = nullptr;
  std::size_t dataBytes = 0;
  std::size_t dataAt = 0;
  std::size_t at = 12;
  while (end - at >= 8) {
    const std::uint32_t chunkSize = U32(b + at + 4);
    const std::size_t body = at + 8;
    // Compared with the bytes left rather than added to body, so a huge size cannot overflow the
    // test.
    if (chunkSize > end - body)
      return Fail(error, at + 4, "chunk '" + Tag(b + at) + "' size " + std::to_string(chunkSize) +
                                     " runs past the end of the file");
    // The first fmt and first data chunk count, in either order; repeats and unknown chunks are
    // stepped over.
    if (!haveFormat && std::memcmp(b + at, "fmt ", 4) == 0) {
      if (!ParseFormat(b + body, chunkSize, body, format, error)) return false;
      haveFormat = true;
    } else if (data == nullptr && std::memcmp(b + at, "data", 4) == 0) {
      data = b + body;
      dataBytes = chunkSize;
      dataAt = body;
    }
    // Chunks are padded to an even size; a missing final pad byte is tolerated.
    const std::size_t next = body + chunkSize + (chunkSize & 1u);
    if (next >= end) break;
    at = next;
  }
  if (!haveFormat) return Fail(error, 12, "no fmt chunk");
  if (data == nullptr) return Fail(error, 12, "no data chunk");

  // A partial frame at the end of the data is dropped.
  const std::size_t frames = dataBytes / static_cast<std::size_t>(format.blockAlign);
  if (frames == 0) return Fail(error, dataAt, "data chunk holds no complete sample frame");

  out.channels = format.channels;
  out.frequency = format.frequency;
  out.bitsPerSample = format.bits;
  out.isFloat = format.code == kFormatFloat;
  const std::size_t count = frames * static_cast<std::size_t>(format.channels);
  const std::size_t step = static_cast<std::size_t>(format.bits / 8);
  out.samples.resize(count);
  // i counts single values, not frames: in 16-bit stereo, i = 3 is the right channel of the second
  // frame, at byte 6.
  for (std::size_t i = 0; i < count; ++i) out.samples[i] = Sample(data + i * step, format);
  return true;
}

bool WavReader::ReadFile(const std::string& path, WavData& out, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = path + ": cannot open the file";
    return false;
  }
  // Checked from the file's metadata, before a buffer for the contents is filled.
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    error = path + ": " + std::to_string(st.st_size) + " bytes is larger than the " +
            std::to_string(kMaxFileBytes) + " bytes a sound file may have";
    return false;
  }
  std::vector<unsigned char> bytes;
  std::string readError;
  if (!Files::ReadBytes(path, bytes, &readError)) {
    error = readError;
    return false;
  }
  if (!Decode(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace engine
