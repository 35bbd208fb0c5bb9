// The audio settings asset: fields, clips from the sound folder, and bad input.
#include <gtest/gtest.h>

#include "framework/audio/audio_fixture.h"

namespace Korvane {
namespace {

using testing::AudioSceneTest;
using AudioSettingsTest = AudioSceneTest;

// One file mixes good and bad values. Each bad value is reported with its place and costs nothing
// but itself, so the fields after it are still read.
TEST_F(AudioSettingsTest, FieldsAndClipsAreReadAndEachBadFieldFallsBackAlone) {
  WriteSound("theme.wav", 1.0f);
  WriteSound("click.wav", 0.25f);
  const std::string path = dataDir + "/audio_settings.json";
  engine::Files::WriteAtomic(path, R"({
    "isMusicEnabled": false,
    "isAudioEnabled": "yes",
    "musicAudioClips": ["theme.wav", "../prefs.json", "missing.wav", 7, null],
    "sounds": {"testSound": "click.wav"},
    "vibrations": {"shortVibration": 12, "longVibration": -5}
  })");
  const auto settings = AudioSettings::Load(path);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->isMusicEnabled);
  EXPECT_TRUE(settings->isAudioEnabled) << "a field of the wrong type keeps its default";
  // Of the five entries one gives a clip. The path out of the folder, the missing file, the number
  // and the null are left out without leaving empty slots.
  ASSERT_EQ(settings->musicAudioClips.size(), 1u);
  EXPECT_EQ(settings->musicAudioClips[0]->name(), "theme");
  ASSERT_NE(settings->sounds.testSound, nullptr);
  EXPECT_FLOAT_EQ(settings->sounds.testSound->length(), 0.25f);
  EXPECT_EQ(settings->vibrations.shortVibration, 12);
  // -5 is below the allowed range and the field reads 0, while the valid 12 beside it is kept.
  EXPECT_EQ(settings->vibrations.longVibration, 0);

  const std::string at = "[AudioSettings]: " + path + ":";
  // The number before each field is its line in the file, counted from 1; the index in brackets is
  // the entry's position in the file, counted from 0.
  for (const std::string& told : std::vector<std::string>{
           "3: isAudioEnabled: expected true or false, found \"yes\"",
           "4: musicAudioClips[1]: \"../prefs.json\" is not a .wav file name of the sound folder; left out",
           "4: musicAudioClips[2]: " + streaming + "/sounds/missing.wav: cannot open the file; left out",
           "4: musicAudioClips[3]: expected a string, found 7",
           "6: vibrations.longVibration: expected an integer from 0, found -5"})
    EXPECT_TRUE(engine::Log::Contains(at + told)) << told;
}

// A caller can tell the two failures apart: an unreadable file still gives a usable object, a
// missing one gives null.
TEST_F(AudioSettingsTest, AMalformedFileGivesTheDefaultsAndStaysAndAMissingOneGivesNone) {
  const std::string path = dataDir + "/audio_settings.json";
  engine::Files::WriteAtomic(path, "{\n  \"isMusicEnabled\": fals\n}");
  const auto settings = AudioSettings::Load(path);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isMusicEnabled);
  EXPECT_TRUE(settings->isAudioEnabled);
  EXPECT_TRUE(engine::Files::Exists(path)) << "a shipped asset is never moved";
  bool reported = false;
  for (const auto& line : engine::Log::Take())
    reported |= line.text.rfind("[AudioSettings]: " + path + ":2: not valid JSON at column", 0) == 0;
  EXPECT_TRUE(reported);

  engine::Files::Remove(path);
  EXPECT_EQ(AudioSettings::Load(path), nullptr);
  EXPECT_TRUE(engine::Log::Contains("[AudioSettings]: " + path + ": no such file"));
}

// The ending is compared without regard to case, something must stand before it, and neither kind
// of path separator is allowed. Further dots in the name are fine.
TEST(AudioSettingsNames, OnlyPlainWavFileNamesAreSoundFiles) {
  for (const char* ok : {"horn.wav", "Horn.WAV", "a.b.wav"}) EXPECT_TRUE(AudioSettings::IsSoundFileName(ok)) << ok;
  for (const char* bad : {".wav", "horn.wav.meta", "horn.wave", "horn", "sub/horn.wav", "..\\horn.wav", ""})
    EXPECT_FALSE(AudioSettings::IsSoundFileName(bad)) << bad;
}

}  // namespace
}  // namespace Korvane
