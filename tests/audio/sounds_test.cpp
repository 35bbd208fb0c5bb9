// The synthesised sounds: every file the game loads is there, short, normalised and
// click-free, the music loops without a seam, and the synthesiser is deterministic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/wav_reader.h"

namespace engine {
namespace {

const std::string kSounds = std::string(UNPARK_STREAMING_ASSETS_DIR) + "/sounds";

const char* const kEffects[] = {"button",       "roulette_tick", "bounce_spawn",       "bounce_hide", "obstacle_hit",
                                "horn_short",   "horn_long",     "driving_away",       "final_coin_collect",
                                "picking_key",  "finish",        "chest_creak"};

WavData Read(const std::string& name) {
  WavData wav;
  std::string error;
  EXPECT_TRUE(WavReader::ReadFile(kSounds + "/" + name + ".wav", wav, error))
      << error << " (the build's `sounds` target writes these files)";
  return wav;
}

float Peak(const WavData& wav) {
  float peak = 0.0f;
  for (float s : wav.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(SoundsTest, EffectsAreShortNormalisedAndStartAndEndInSilence) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const WavData wav = Read(name);
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    const double seconds = static_cast<double>(wav.samples.size()) / wav.frequency;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 1.5);
    EXPECT_GT(Peak(wav), 0.3f);   // brought up to level...
    EXPECT_LE(Peak(wav), 0.9f);   // ...with headroom, never clipped
    EXPECT_LT(std::abs(wav.samples.front()), 0.005f);
    EXPECT_LT(std::abs(wav.samples.back()), 0.005f);
  }
}

TEST(SoundsTest, TheMusicIsQuietAndLoopsWithoutASeam) {
  const WavData wav = Read("background_music");
  ASSERT_GT(wav.samples.size(), 1u);
  EXPECT_GE(wav.samples.size() / static_cast<double>(wav.frequency), 4.0);
  EXPECT_LE(Peak(wav), 0.4f);
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < wav.samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
  EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
}

TEST(SoundsTest, TheSynthesiserWritesTheSameBytesEveryRun) {
#ifndef UNPARK_SFX_SYNTH
  GTEST_SKIP() << "the synthesiser is not part of this build";
#else
  const std::string dir = testing::FreshDirectory("sfx");
  std::string command = "'";
  command.append(UNPARK_SFX_SYNTH).append("' '").append(dir).append("'");
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : kEffects) {
    std::string fresh, built;
    ASSERT_TRUE(Files::Read(dir + "/" + name + ".wav", fresh));
    ASSERT_TRUE(Files::Read(kSounds + "/" + name + ".wav", built));
    EXPECT_TRUE(fresh == built) << name;
  }
#endif
}

}  // namespace
}  // namespace engine
