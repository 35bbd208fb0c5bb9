// WAV decoding: every supported layout round-trips, and damaged or lying files give
// a clear error instead of a crash or a huge allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/wav_reader.h"
#include "platform/wav_writer.h"

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

// Exercises the WAV decoder with files made in memory by the project's encoder from the samples
// below. Valid files must give back the same samples, within the precision of their format. Other
// tests patch chosen bytes, rearrange chunks, cut the file short or scramble it, and then check
// the error text or that the result stays bounded. The patches use fixed byte offsets, so they
// depend on the encoder's plain layout of a 16-byte fmt body followed directly by data. The last
// test goes through real files on disk.
const std::vector<float> kStereoRamp = {-1.0f, 1.0f, -0.5f, 0.5f, 0.0f, 0.25f, 0.75f, -0.75f, 0.999f, -0.125f};

// Stores the low byte first, as WAV fields are little-endian. The field must already exist, since
// nothing is appended.
void SetU16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  SetU16(b, at, v & 0xFFFF);
  SetU16(b, at + 2, v >> 16);
}

void Append(Bytes& b, std::span<const unsigned char> more) { detail::PutBytes(b, more.data(), more.size()); }
void Append(Bytes& b, std::initializer_list<unsigned char> more) { detail::PutBytes(b, more.begin(), more.size()); }

// A plain 16-bit stereo file: fmt at 12 (body at 20), data at 36 (body at 44).
Bytes Plain() { return EncodeWav(kStereoRamp, 2, 22050); }

TEST(WavReaderTest, EveryLayoutRoundTrips) {
  struct Case {
    WavSampleFormat format;
    float tolerance;
  };
  // The integer tolerances up to 24 bits are one step of the format. For 32 bits the limit is the
  // precision of the float samples, and floats must come back exactly.
  const Case cases[] = {{WavSampleFormat::Pcm8, 1.0f / 127},
                        {WavSampleFormat::Pcm16, 1.0f / 32767},
                        {WavSampleFormat::Pcm24, 1.0f / 8388607},
                        {WavSampleFormat::Pcm32, 1e-7f},
                        {WavSampleFormat::Float32, 0.0f}};
  for (const Case& c : cases) {
    // The same ten samples serve as ten mono frames or five stereo ones.
    for (int channels : {1, 2}) {
      for (bool extensible : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "bits " << WavBitsPerSample(c.format) << " channels " << channels
                                          << (extensible ? " extensible" : " plain"));
        const Bytes file = EncodeWav(kStereoRamp, channels, 44100, {c.format, extensible});
        WavData wav;
        std::string error;
        ASSERT_TRUE(WavReader::Decode(file, wav, error)) << error;
        EXPECT_EQ(wav.channels, channels);
        EXPECT_EQ(wav.frequency, 44100);
        EXPECT_EQ(wav.bitsPerSample, WavBitsPerSample(c.format));
        EXPECT_EQ(wav.isFloat, c.format == WavSampleFormat::Float32);
        ASSERT_EQ(wav.samples.size(), kStereoRamp.size());
        for (std::size_t i = 0; i < kStereoRamp.size(); ++i) EXPECT_NEAR(wav.samples[i], kStereoRamp[i], c.tolerance);
      }
    }
  }
}

TEST(WavReaderTest, OtherChunksPaddingAndChunkOrderAreHandled) {
  // data before fmt, an odd-sized LIST chunk with its pad byte, and a partial frame at
  // the end of the data (dropped).
  const Bytes plain = Plain();
  // 24 bytes: the 8-byte chunk header and the 16-byte fmt body.
  const Bytes fmt(plain.begin() + 12, plain.begin() + 36);
  Bytes data(plain.begin() + 36, plain.end());
  // A chunk's size leaves out its 8-byte header, so this is 20 + 3 = 23. The three stray bytes are
  // counted but fall short of a 4-byte stereo frame. The pad that follows an odd size is not
  // counted, yet the reader has to step over it to find the next chunk.
  SetU32(data, 4, static_cast<std::uint32_t>(data.size() - 8 + 3));
  Append(data, {1, 2, 3, 0});  // three stray bytes and the pad
  Bytes file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  Append(file, data);
  Append(file, {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  Append(file, fmt);
  // The RIFF size covers everything after its own field, so it can be filled in only once all the
  // chunks are in place.
  SetU32(file, 4, static_cast<std::uint32_t>(file.size() - 8));

  WavData wav;
  std::string error;
  ASSERT_TRUE(WavReader::Decode(file, wav, error)) << error;
  EXPECT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.samples.size(), kStereoRamp.size());
  EXPECT_NEAR(wav.samples[3], 0.5f, 1e-4f);
}

TEST(WavReaderTest, DamagedHeadersAreNamedWithTheirPosition) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* error;
  };
  // Offsets in the plain file: format at 20, channels 22, rate 24, block align 32, bits 34, data
  // size 40. Where the length changes, the RIFF size is corrected as well, otherwise that check
  // would fail first and hide the one intended. In the last case 3 data bytes and a pad end at 48,
  // hence a RIFF size of 48 - 8 = 40.
  const Case cases[] = {
      {"too short", [](Bytes& b) { b.resize(7); }, "byte 0: file is 7 bytes, too short"},
      {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "byte 0: not a RIFF file"},
      {"RIFF size past the end", [](Bytes& b) { SetU32(b, 4, 1000000); }, "byte 4: RIFF size 1000000 runs past"},
      {"not WAVE", [](Bytes& b) { b[8] = 'A'; }, "byte 8: not a WAVE file"},
      {"data size past the end", [](Bytes& b) { SetU32(b, 40, 0x7FFFFFF0); }, "byte 40: chunk 'data' size"},
      {"truncated data", [](Bytes& b) { b.resize(b.size() - 4); SetU32(b, 4, static_cast<std::uint32_t>(b.size() - 8)); },
       "byte 40: chunk 'data' size 20 runs past"},
      {"zero channels", [](Bytes& b) { SetU16(b, 22, 0); }, "byte 22: zero channels"},
      {"six channels", [](Bytes& b) { SetU16(b, 22, 6); }, "byte 22: 6 channels (mono and stereo"},
      {"rate zero", [](Bytes& b) { SetU32(b, 24, 0); }, "byte 24: sample rate 0 Hz is outside"},
      {"absurd rate", [](Bytes& b) { SetU32(b, 24, 0xFFFFFFFF); }, "byte 24: sample rate 4294967295 Hz"},
      {"12-bit", [](Bytes& b) { SetU16(b, 34, 12); }, "byte 20: unsupported sample format (format 1, 12 bits)"},
      {"compressed", [](Bytes& b) { SetU16(b, 20, 2); }, "unsupported sample format (format 2"},
      {"block align", [](Bytes& b) { SetU16(b, 32, 3); }, "byte 32: block align 3 does not match"},
      {"short fmt", [](Bytes& b) { SetU32(b, 16, 10); }, "byte 20: fmt chunk is 10 bytes"},
      {"no data", [](Bytes& b) { b[36] = 'x'; }, "no data chunk"},
      {"no frame", [](Bytes& b) { SetU32(b, 40, 3); SetU32(b, 4, 40); }, "byte 44: data chunk holds no complete sample frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a new copy, so faults don't add up from one to the next.
    Bytes file = Plain();
    c.damage(file);
    WavData wav;
    std::string error;
    EXPECT_FALSE(WavReader::Decode(file, wav, error));
    // The table holds only part of each message, so wording after that part can change without
    // breaking the test.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }

  Bytes extensible = EncodeWav(kStereoRamp, 2, 22050, {WavSampleFormat::Pcm16, true});
  // The fmt body starts at 20 and the GUID takes its bytes 24 to 39. Byte 30 lies past the format
  // code in the GUID's first two bytes, so the code still reads as PCM and only the rest of the
  // GUID is wrong.
  extensible[20 + 30] ^= 0xFF;  // a byte of the sub-format GUID
  WavData wav;
  std::string error;
  EXPECT_FALSE(WavReader::Decode(extensible, wav, error));
  EXPECT_NE(error.find("unknown extensible sub-format"), std::string::npos) << error;
}

TEST(WavReaderTest, TruncatedAndScrambledFilesNeverCrashOrOverAllocate) {
  const Bytes whole = EncodeWav(kStereoRamp, 2, 22050, {WavSampleFormat::Pcm24, true});
  for (std::size_t n = 0; n < whole.size(); ++n) {
    WavData wav;
    std::string error;
    // Every proper prefix must be refused, even one lacking only the last byte, because the RIFF
    // size in the header still describes the whole file.
    EXPECT_FALSE(WavReader::Decode(std::span(whole.data(), n), wav, error)) << "prefix of " << n << " bytes";
    EXPECT_FALSE(error.empty());
  }
  // The fixed seed repeats the same 2000 files on each run, so a failure can be reproduced.
  Pcg32 random(7);
  for (int round = 0; round < 2000; ++round) {
    Bytes file = whole;
    for (int k = 0; k < 3; ++k) file[random.Range(0, static_cast<int>(file.size()))] = random.Next() & 0xFF;
    WavData wav;
    std::string error;
    // Either outcome is accepted, as the changed bytes may fall in sample data and leave a valid
    // file. A success must still be bounded by the real file size, not by a size read from a
    // damaged header.
    if (WavReader::Decode(file, wav, error))
      EXPECT_LE(wav.samples.size(), file.size());  // at most one sample per byte of data
    else
      EXPECT_FALSE(error.empty());
  }
}

TEST(WavReaderTest, FilesAreReadByPathAndOversizedOnesRefusedUnread) {
  const std::string dir = testing::FreshDirectory("wav");
  WavData wav;
  std::string error;
  EXPECT_FALSE(WavReader::ReadFile(dir + "/missing.wav", wav, error));
  EXPECT_EQ(error, dir + "/missing.wav: cannot open the file");

  const Bytes plain = Plain();
  ASSERT_TRUE(Files::WriteAtomic(dir + "/ok.wav", std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size())));
  EXPECT_TRUE(WavReader::ReadFile(dir + "/ok.wav", wav, error)) << error;

  // A sparse file: its size is in the header of the file system, not on the disk.
  const std::string huge = dir + "/huge.wav";
  // ftruncate sets the length without writing any data, so the file can be one byte over the
  // limit, the smallest size to be refused, at almost no cost in disk space.
  const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(WavReader::kMaxFileBytes + 1)), 0);
  ::close(fd);
  EXPECT_FALSE(WavReader::ReadFile(huge, wav, error));
  EXPECT_NE(error.find("is larger than the"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
