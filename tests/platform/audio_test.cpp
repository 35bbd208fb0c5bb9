// Clips, sources and the audio module: the playback rules every backend shares, and
// what the backend seam is told.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/detail/audio_backend.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/time.h"
#include "platform/wav_writer.h"

namespace engine {
namespace {

using testing::EngineTest;
using AudioTest = EngineTest;

// Half a second of mono at 1000 Hz: 500 frames (exact in binary fractions of frames below).
std::shared_ptr<AudioClip> HalfSecond() { return AudioClip::Create("half", std::vector<float>(500, 0.25f), 1, 1000); }

AudioSource* NewSource(const char* name = "speaker") {
  auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
  source->SetClip(HalfSecond());
  return source;
}

TEST_F(AudioTest, ClipsComeFromWavFilesOrSamplesAndRejectWhatCannotPlay) {
  const std::string dir = testing::FreshDirectory("clips");
  const std::vector<float> frames(2 * 441, 0.5f);
  const auto bytes = EncodeWav(frames, 2, 44100);
  ASSERT_TRUE(Files::WriteAtomic(dir + "/coin.ding.wav", std::string(bytes.begin(), bytes.end())));
  std::string error;
  auto clip = AudioClip::Load(dir + "/coin.ding.wav", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "coin.ding");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 441);
  EXPECT_FLOAT_EQ(clip->length(), 0.01f);
  EXPECT_NE(clip->serial(), HalfSecond()->serial());

  EXPECT_FALSE(AudioClip::Load(dir + "/none.wav", &error));
  EXPECT_EQ(error, dir + "/none.wav: cannot open the file");

  struct Bad {
    std::size_t samples;
    int channels;
    int frequency;
  };
  for (const Bad& bad : {Bad{0, 1, 1000}, Bad{3, 2, 1000}, Bad{4, 3, 1000}, Bad{4, 1, 10}, Bad{4, 1, 10000000}}) {
    EXPECT_FALSE(AudioClip::Create("bad", std::vector<float>(bad.samples), bad.channels, bad.frequency, &error));
    EXPECT_EQ(error.rfind("clip \"bad\": ", 0), 0u) << error;
  }
}

// A program's made sounds (the browser page synthesises the game's) stand in for their
// missing WAV files: by name, mono at the maker's frequency. A file of the same name
// goes first; names the maker does not know, or other extensions, still need a file.
TEST_F(AudioTest, AMadeSoundStandsInForItsMissingWav) {
  struct Uninstall {
    ~Uninstall() { AudioClip::SetMaker({}, 0, {}); }
  } uninstall;
  std::vector<std::string> asked;
  AudioClip::SetMaker({"tick", "broken"}, 8000, [&asked](const std::string& name, std::vector<float>& samples) {
    asked.push_back(name);
    if (name == "broken") return false;
    samples.assign(80, 0.5f);
    return true;
  });
  EXPECT_EQ(AudioClip::MadeNames(), (std::vector<std::string>{"tick", "broken"}));
  const std::string dir = testing::FreshDirectory("made");
  std::string error;
  const std::shared_ptr<AudioClip> clip = AudioClip::Load(Files::Join(dir, "tick.wav"), &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), "tick");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_FLOAT_EQ(clip->length(), 0.01f);

  EXPECT_EQ(AudioClip::Load(Files::Join(dir, "broken.wav"), &error), nullptr);
  EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
  for (const char* file : {"other.wav", "tick.ogg"}) {
    EXPECT_EQ(AudioClip::Load(Files::Join(dir, file), &error), nullptr) << file;
    EXPECT_EQ(error, Files::Join(dir, file) + ": cannot open the file");
  }
  const auto wav = EncodeWav(std::vector<float>(10, 0.1f), 1, 1000);
  ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir, "tick.wav"), std::string(wav.begin(), wav.end())));
  EXPECT_EQ(AudioClip::Load(Files::Join(dir, "tick.wav"))->frequency(), 1000);
  // Made once: a second load of a made sound is a clip of its own with the same samples.
  ASSERT_TRUE(Files::Remove(Files::Join(dir, "tick.wav")));
  const std::shared_ptr<AudioClip> again = AudioClip::Load(Files::Join(dir, "tick.wav"), &error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_NE(again, clip);
  EXPECT_EQ(again->data(), clip->data());
  EXPECT_EQ(asked, (std::vector<std::string>{"tick", "broken"}));
}

TEST_F(AudioTest, APlayingSourceStopsAfterLengthOverPitchOfUnscaledTime) {
  struct Case {
    float pitch;
    int framesPlaying;  // frames of 1/8 s after Play on which isPlaying still reads true
  };
  for (const Case c : {Case{1.0f, 3}, Case{2.0f, 1}, Case{0.5f, 7}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource* source = NewSource();
    source->SetPitch(c.pitch);
    Time::SetTimeScale(0.0f);  // sound does not follow game time
    source->Play();
    for (int frame = 0; frame < c.framesPlaying; ++frame) {
      app->Frame(0.125f);
      EXPECT_TRUE(source->isPlaying()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(source->time(), 0.125f * c.pitch * c.framesPlaying);
    app->Frame(0.125f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Object::Destroy(source->gameObject());
  }
}

TEST_F(AudioTest, LoopPausePitchZeroAndTheListenerPauseHoldOrWrapThePosition) {
  AudioSource* looping = NewSource("loop");
  looping->SetLoop(true);
  looping->Play();
  Frames(5, 0.125f);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_FLOAT_EQ(looping->time(), 0.125f);

  AudioSource* paused = NewSource("paused");
  paused->Play();
  Frames(1, 0.125f);
  paused->Pause();
  EXPECT_FALSE(paused->isPlaying());
  Frames(8, 0.125f);
  paused->UnPause();
  EXPECT_TRUE(paused->isPlaying());
  EXPECT_FLOAT_EQ(paused->time(), 0.125f);

  AudioSource* held = NewSource("held");
  held->SetPitch(-1.0f);  // clamped to 0
  EXPECT_EQ(held->pitch(), 0.0f);
  held->Play();
  Frames(8, 0.125f);
  EXPECT_TRUE(held->isPlaying());
  EXPECT_EQ(held->time(), 0.0f);

  AudioListener::SetPause(true);
  const float before = looping->time();
  Frames(3, 0.125f);
  EXPECT_EQ(looping->time(), before);
  EXPECT_TRUE(looping->isPlaying());
  AudioListener::SetPause(false);
  Frames(1, 0.125f);
  EXPECT_FLOAT_EQ(looping->time(), before + 0.125f);
}

TEST_F(AudioTest, WhatStopsOrStartsASource) {
  AudioSource* source = NewSource();
  source->SetPlayOnAwake(false);

  // A new clip stops playback; the same clip again does not.
  source->Play();
  source->SetClip(source->clip());
  EXPECT_TRUE(source->isPlaying());
  source->SetClip(HalfSecond());
  EXPECT_FALSE(source->isPlaying());

  // Without a clip nothing plays.
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());

  // Disabling stops; a disabled source refuses to play with a warning.
  source->SetClip(HalfSecond());
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Log::Contains("[AudioSource]: cannot play a disabled audio source on \"speaker\""));

  // Enabling plays when playOnAwake is set (the engine default).
  source->SetPlayOnAwake(true);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());

  // Volumes and blends are clamped.
  source->SetVolume(1.5f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetSpatialBlend(-2.0f);
  EXPECT_EQ(source->spatialBlend(), 0.0f);
}

// Records what the module tells a backend.
struct Recorded {
  std::vector<std::pair<std::uint32_t, detail::AudioVoice>> updates;
  std::vector<std::uint32_t> released;
  float listenerGain = -1.0f;
};

class RecordingBackend final : public detail::AudioBackend {
 public:
  explicit RecordingBackend(Recorded* out) : out_(out) {}
  bool HasDevice() const override { return true; }
  void Update(std::uint32_t voice, const detail::AudioVoice& state) override { out_->updates.push_back({voice, state}); }
  void Release(std::uint32_t voice) override { out_->released.push_back(voice); }
  void EndFrame(float listenerGain) override { out_->listenerGain = listenerGain; }

 private:
  Recorded* out_;
};

TEST_F(AudioTest, TheBackendHearsEverySourceEveryFrameWithGainAndStateFoldedIn) {
  app.reset();
  Recorded recorded;
  AudioSystem::SetBackendFactory([&recorded] { return std::make_unique<RecordingBackend>(&recorded); });
  app = std::make_unique<App>(AppConfig{.dataPath = dataDir});
  EXPECT_EQ(app->GetModule<AudioSystem>(), nullptr);  // made by the first source

  AudioSource* source = NewSource();
  AudioMixerGroup effects{"effects", 0.5f};
  source->SetOutputAudioMixerGroup(&effects);
  source->SetVolume(0.8f);
  ASSERT_NE(app->GetModule<AudioSystem>(), nullptr);
  EXPECT_TRUE(app->GetModule<AudioSystem>()->hasDevice());
  source->Play();
  Frames(1);
  ASSERT_EQ(recorded.updates.size(), 1u);
  const auto [voice, state] = recorded.updates[0];
  EXPECT_NE(voice, 0u);
  EXPECT_EQ(state.state, detail::VoiceState::Playing);
  EXPECT_EQ(state.clip->get(), source->clip().get());
  EXPECT_FLOAT_EQ(state.gain, 0.4f);
  const std::uint32_t firstSerial = state.playSerial;

  // Mute silences, a new Play restarts (new serial), a held listener pauses the voice.
  source->SetMute(true);
  source->Play();
  AudioListener::SetPause(true);
  AudioListener::SetVolume(0.25f);
  Frames(1);
  EXPECT_EQ(recorded.updates.back().second.gain, 0.0f);
  EXPECT_NE(recorded.updates.back().second.playSerial, firstSerial);
  EXPECT_EQ(recorded.updates.back().second.state, detail::VoiceState::Paused);
  EXPECT_EQ(recorded.listenerGain, 0.25f);

  Object::Destroy(source->gameObject());
  Frames(1);
  EXPECT_EQ(recorded.released, (std::vector<std::uint32_t>{voice}));
  app.reset();
  AudioSystem::SetBackendFactory(nullptr);
}

// A module whose hook creates the first source, and with it the audio module.
struct SpawnsASource final : AppModule {
  void ProcessInput() override {
    if (done) return;
    done = true;
    GameObject::Create("late")->AddComponent<AudioSource>();
  }
  bool done = false;
};

TEST_F(AudioTest, TheAudioModuleMayBeCreatedFromInsideAnotherModulesHook) {
  app->AddModule<SpawnsASource>();
  // Eight modules fill the list to its capacity, so adding one more moves it.
  for (int i = 0; i < 7; ++i) app->AddModule<AppModule>();
  Frames(2);
  EXPECT_NE(app->GetModule<AudioSystem>(), nullptr);
  EXPECT_EQ(app->GetModule<AudioSystem>()->sourceCount(), 1u);
}

}  // namespace
}  // namespace engine
