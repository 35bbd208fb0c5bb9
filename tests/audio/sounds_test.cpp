// The synthesised sounds: every file the game and its props load is there, short, normalised and
// click-free, the music loops without a seam, the shipped audio settings find their
// clips, the browser page makes the same sounds, and the synthesiser is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "framework/audio/audio_settings.h"
#include "platform/application.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/wav_reader.h"
#include "scene/props/prop_templates.h"
#include "sound/game_audio_controller.h"
#include "sound/sound_synth.h"

namespace engine {
namespace {

const std::string kSounds = std::string(UNPARK_STREAMING_ASSETS_DIR) + "/sounds";

// The game's event sounds, the two the chest room and the store's roulette use, and the
// scenery props' sounds.
std::vector<std::string> Effects() {
  std::vector<std::string> files;
  for (const auto& entry : GameAudioController::kClipFiles) files.push_back(entry.file);
  files.push_back("chest_creak.wav");
  files.push_back("roulette_tick.wav");
  for (const char* file : PropTemplates::kSoundFiles)
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  return files;
}

WavData Read(const std::string& file) {
  WavData wav;
  std::string error;
  EXPECT_TRUE(WavReader::ReadFile(kSounds + "/" + file, wav, error))
      << error << " (the build's `sounds` target writes these files)";
  return wav;
}

float Peak(const WavData& wav) {
  float peak = 0.0f;
  for (float s : wav.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(SoundsTest, EffectsAreShortNormalisedAndStartAndEndInSilence) {
  for (const std::string& file : Effects()) {
    SCOPED_TRACE(file);
    const WavData wav = Read(file);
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
  const WavData wav = Read(GameAudioController::kBackgroundMusicFile);
  ASSERT_GT(wav.samples.size(), 1u);
  EXPECT_GE(wav.samples.size() / static_cast<double>(wav.frequency), 4.0);
  EXPECT_LE(Peak(wav), 0.4f);
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < wav.samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
  EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
}

// The game loads its clips by part of a name: none may be part of another file's name.
TEST(SoundsTest, EveryClipTheGameLoadsIsFoundUnderItsOwnNameAlone) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) files.push_back(entry.path().filename());
  std::vector<std::string> loaded;
  for (const auto& entry : GameAudioController::kClipFiles) loaded.push_back(entry.file);
  loaded.push_back(GameAudioController::kBackgroundMusicFile);
  for (const std::string& name : loaded) {
    int matches = 0;
    for (const std::string& file : files) matches += file.find(name) != std::string::npos;
    EXPECT_EQ(matches, 1) << name;
  }
}

TEST(SoundsTest, TheShippedAudioSettingsFindEveryClipTheyName) {
  Log::SetEcho(false);
  Log::Take();
  App app(AppConfig{.dataPath = testing::FreshDirectory("settings"), .assetsPath = UNPARK_ASSETS_DIR});
  const auto settings = Korvane::AudioSettings::LoadDefault();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isAudioEnabled);
  EXPECT_EQ(settings->musicAudioClips.size(), 1u);
  EXPECT_NE(settings->sounds.testSound, nullptr);
  for (const LogLine& line : Log::Take()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The browser page makes its sounds instead of reading the files: each one the game
// loads is made, and sounds as the file does (to the file's 16-bit rounding).
TEST(SoundsTest, TheMadeSoundsAreTheFilesTheGameLoads) {
  struct Uninstall {
    ~Uninstall() { AudioClip::SetMaker({}, 0, {}); }
  } uninstall;
  AudioClip::SetMaker(SoundSynth::Names(), SoundSynth::kFrequency, SoundSynth::Make);
  const std::string empty = testing::FreshDirectory("no_sounds");
  std::vector<std::string> files = Effects();
  files.push_back(GameAudioController::kBackgroundMusicFile);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::string error;
    const std::shared_ptr<AudioClip> made = AudioClip::Load(empty + "/" + file, &error);
    ASSERT_NE(made, nullptr) << error;
    const WavData wav = Read(file);
    EXPECT_EQ(made->frequency(), wav.frequency);
    ASSERT_EQ(made->data().size(), wav.samples.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < wav.samples.size(); ++i)
      largest = std::max(largest, std::abs(made->data()[i] - wav.samples[i]));
    EXPECT_LE(largest, 1.0f / 32767.0f);
  }
}

TEST(SoundsTest, TheSynthesiserWritesTheSameBytesEveryRun) {
#ifndef UNPARK_SFX_SYNTH
  GTEST_SKIP() << "the synthesiser is not part of this build";
#else
  const std::string dir = testing::FreshDirectory("sfx");
  std::string command = "'";
  command.append(UNPARK_SFX_SYNTH).append("' '").append(dir).append("'");
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const std::string& file : Effects()) {
    std::string fresh, built;
    ASSERT_TRUE(Files::Read(dir + "/" + file, fresh));
    ASSERT_TRUE(Files::Read(kSounds + "/" + file, built));
    EXPECT_TRUE(fresh == built) << file;
  }
#endif
}

}  // namespace
}  // namespace engine
