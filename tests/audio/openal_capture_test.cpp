// The OpenAL backend end to end: OpenAL Soft's wave driver writes what was mixed to a
// file, which must hold the tone the game played; without a device the game plays on
// silently with one log line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/audio.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/math.h"
#include "platform/wav_reader.h"
#ifdef UNPARK_HAS_OPENAL
#include "platform/gl/openal_audio_backend.h"
#endif

namespace engine {
namespace {

using testing::EngineTest;

class OpenALTest : public EngineTest {
 protected:
  void SetUp() override {
#ifndef UNPARK_HAS_OPENAL
    GTEST_SKIP() << "the OpenAL backend is not built: OpenAL Soft is missing (scripts/setup installs libopenal-dev)";
#else
    EngineTest::SetUp();
    app.reset();  // the App made below must get the OpenAL backend
    UseOpenALAudio();
#endif
  }
  void TearDown() override {
    if (app) app.reset();
    AudioSystem::SetBackendFactory(nullptr);
    Log::SetEcho(true);
  }
  void Start() { app = std::make_unique<App>(AppConfig{.dataPath = dataDir}); }

  // OpenAL Soft reads its configuration and its drivers once in a process, at the first
  // device it opens: each case plays in a child process of its own, so that the settings
  // it makes are the ones read whichever case ran before it in this program.
  void InOwnProcess(const std::function<void()>& play) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
      play();
      std::fflush(nullptr);
      std::_Exit(HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(passed) << "the case failed in its process (above), wait status " << status;
  }
};

// 0.3 s of a 440 Hz sine at half scale, stereo 22050 Hz.
std::shared_ptr<AudioClip> Tone() {
  std::vector<float> samples;
  for (int i = 0; i < 6615; ++i) {
    const float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 22050.0f);
    samples.push_back(v);
    samples.push_back(v);
  }
  return AudioClip::Create("tone", std::move(samples), 2, 22050);
}

TEST_F(OpenALTest, WhatASourcePlaysReachesTheDevice) {
  InOwnProcess([this] {
    const std::string capture = dataDir + "/capture.wav";
    const std::string conf = dataDir + "/alsoft.conf";
    ASSERT_TRUE(Files::WriteAtomic(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + capture + "\n"));
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    Start();

    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone());
    ASSERT_TRUE(AudioSystem::Get()->hasDevice()) << "the wave driver did not open";
    source->Play();
    // The wave driver mixes on the wall clock and the game stops the source once its own
    // clock has passed the clip's end: the frames go at half the wall clock's pace, so the
    // device has mixed the whole clip before the game stops it even with its mixing thread
    // a few frames late (with frames as fast as the wall clock a late thread would cut it).
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 30; ++frame) {
      std::this_thread::sleep_until(start + frame * std::chrono::milliseconds(33));
      app->Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(source->isPlaying());
    app.reset();  // closing the device completes the file

    WavData wav;
    std::string error;
    ASSERT_TRUE(WavReader::ReadFile(capture, wav, error)) << error;
    ASSERT_GT(wav.channels, 0);
    // Loudness and pitch of the first channel: a 0.5 sine has RMS 0.35 while it plays.
    const std::size_t step = static_cast<std::size_t>(wav.channels);
    const std::size_t frames = wav.samples.size() / step;
    std::size_t first = frames, last = 0;
    for (std::size_t f = 0; f < frames; ++f) {
      if (std::abs(wav.samples[f * step]) <= 0.05f) continue;
      first = std::min(first, f);
      last = f;
    }
    ASSERT_LT(first, frames) << "the capture is silent";
    double energy = 0.0;
    int crossings = 0;
    for (std::size_t f = first; f < last; ++f) {
      const float a = wav.samples[f * step], b = wav.samples[(f + 1) * step];
      energy += a * a;
      if ((a < 0.0f) != (b < 0.0f)) ++crossings;
    }
    const double seconds = static_cast<double>(last - first) / wav.frequency;
    EXPECT_NEAR(seconds, 0.3, 0.05) << "of " << static_cast<double>(frames) / wav.frequency << " s captured";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(last - first)), 0.1);
    EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 20.0);
  });
}

TEST_F(OpenALTest, WithoutADeviceTheGamePlaysOnSilentlyAndSaysSoOnce) {
  InOwnProcess([this] {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    ::unsetenv("ALSOFT_CONF");
    Start();
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone());
    source->Play();
    EXPECT_FALSE(AudioSystem::Get()->hasDevice());
    Frames(10);
    EXPECT_TRUE(source->isPlaying());
    Frames(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Log::CountOf("[Audio]: no sound device could be opened; the game plays without sound"), 1u);
  });
}

}  // namespace
}  // namespace engine
