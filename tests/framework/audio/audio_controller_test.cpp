// The audio controller: the source pool, the two channels, stops and fades, volumes,
// scene-change releases, custom sources, smart handles and clip loading by name.
#include <gtest/gtest.h>

#include "framework/audio/audio_fixture.h"
#include "framework/bootstrap/scene_loader.h"
#include "framework/settings/game_settings_prefs.h"

namespace Korvane {
namespace {

using engine::AudioSource;
using testing::AudioSceneTest;
using AudioControllerTest = AudioSceneTest;
using Type = AudioController::AudioType;

// The pool is checked in three states: fresh, outgrown by overlapping sounds, and idle again after
// they end. A source that has ended is free for reuse although the active list still holds it, so
// playing state and list membership must be kept apart.
TEST_F(AudioControllerTest, FourSoundSourcesExistFromTheStartAndAFifthOverlapGrowsThePool) {
  // Stored before Build, because the sources take the channel volume when they are made; the loop
  // below finds 0.5 on each of them before anything has played.
  GameSettingsPrefs::Set("sound", 0.5f);
  Build();
  ASSERT_EQ(controller().audioSources.size(), 4u);
  std::vector<AudioSource*> onObject;
  controller().gameObject()->GetComponents(onObject);
  // The sources are components of the controller's own object, and the list keeps them in
  // component order.
  EXPECT_EQ(onObject, controller().audioSources);
  for (AudioSource* s : controller().audioSources) {
    EXPECT_FALSE(s->loop());
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_EQ(s->volume(), 0.5f);
  }

  // All five start in the same frame, so the first four are still busy when the fifth asks for a
  // source and one more has to be made.
  for (int i = 0; i < 5; ++i) AudioController::PlaySound(Clip(0.5f));
  ASSERT_EQ(controller().audioSources.size(), 5u);
  EXPECT_EQ(controller().activeSounds, controller().audioSources);
  // Four frames of 0.125 s make 0.5 s, the whole length of the clips.
  Frames(4, kStep);  // all five have ended
  AudioController::PlaySound(Clip(0.5f));
  // The search takes the first idle source, so the sixth play lands on index 0 and the pool stays
  // at five. The active list stays at five too: the reused source is not listed twice.
  EXPECT_TRUE(controller().audioSources[0]->isPlaying());
  EXPECT_FALSE(controller().audioSources[1]->isPlaying());
  EXPECT_EQ(controller().audioSources.size(), 5u);
  EXPECT_EQ(controller().activeSounds.size(), 5u) << "ended sources stay active until released";
}

TEST_F(AudioControllerTest, APlaySetsClipVolumeAndPitchOnTheChannelsDefaults) {
  GameSettingsPrefs::Set("sound", 0.5f);
  GameSettingsPrefs::Set("music", 0.8f);
  Build();
  auto clip = Clip(0.5f);
  AudioController::PlaySound(clip, 0.5f, 1.5f);
  AudioSource* sound = controller().activeSounds.at(0);
  EXPECT_EQ(sound->clip(), clip);
  // The volume passed to the call is multiplied by the stored channel volume: 0.5 * 0.5 = 0.25.
  EXPECT_EQ(sound->volume(), 0.25f);
  EXPECT_EQ(sound->pitch(), 1.5f);
  EXPECT_FALSE(sound->loop());
  EXPECT_TRUE(sound->isPlaying());

  AudioController::PlayMusic(clip, 0.5f);
  AudioSource* music = controller().activeMusic.at(0);
  EXPECT_NE(music, sound);
  EXPECT_TRUE(music->loop());
  // 0.5 * 0.8 = 0.4. Halving a float is exact, so this can be compared without a tolerance.
  EXPECT_EQ(music->volume(), 0.4f);
  EXPECT_EQ(music->pitch(), 1.0f);

  // A play without a clip is reported and still takes a source, which stays silent.
  AudioController::PlaySound(nullptr);
  EXPECT_TRUE(engine::Log::Contains("[AudioController]: Audio clip is null"));
  EXPECT_EQ(controller().activeSounds.size(), 2u);
  EXPECT_FALSE(controller().activeSounds[1]->isPlaying());
}

// A switched-off channel is refused before a source is taken, so the active lists stay empty. The
// smart calls then return null, and their callers have to check for it.
TEST_F(AudioControllerTest, DisabledChannelsPlayNothingAndMissingSettingsLeaveAnEmptyPool) {
  settings->isAudioEnabled = false;
  settings->isMusicEnabled = false;
  Build();
  AudioController::PlaySound(Clip(0.5f));
  AudioController::PlayMusic(Clip(0.5f));
  EXPECT_EQ(AudioController::PlaySmartSound(Clip(0.5f)), nullptr);
  EXPECT_EQ(AudioController::PlaySmartMusic(Clip(0.5f)), nullptr);
  EXPECT_TRUE(controller().activeSounds.empty());
  EXPECT_TRUE(controller().activeMusic.empty());
  for (AudioSource* s : controller().audioSources) EXPECT_FALSE(s->isPlaying());
}

// Null settings leave the pool unfilled but do not switch the channels off: the first play finds
// no source and makes one.
TEST_F(AudioControllerTest, WithoutSettingsTheControllerSaysSoAndPlaysOnSourcesMadeOnDemand) {
  settings = nullptr;
  Build();
  EXPECT_TRUE(engine::Log::Contains(
      "[AudioController]: Audio Settings is NULL! Please assign audio settings scriptable on Audio Controller script."));
  EXPECT_TRUE(controller().audioSources.empty());
  AudioController::PlaySound(Clip(0.5f));
  ASSERT_EQ(controller().audioSources.size(), 1u);
  EXPECT_TRUE(controller().audioSources[0]->isPlaying());
}

TEST_F(AudioControllerTest, StopSoundFadesOverScaledTimeOrStopsAtOnceAndClearsTheClip) {
  Build();
  auto clip = Clip(4.0f);
  AudioController::PlaySound(clip);
  AudioController::PlaySound(clip);
  AudioSource* fading = controller().activeSounds[0];
  AudioSource* cut = controller().activeSounds[1];

  // The 0.5 s fade takes four frames of 0.125 s. After two of them the volume has gone from 1 to
  // 0.5 and the source still plays; after four it stops. The second call gives no fade time and
  // takes effect before any frame runs.
  AudioController::StopSound(fading, 0.5f);
  AudioController::StopSound(cut);
  EXPECT_FALSE(cut->isPlaying());
  EXPECT_EQ(cut->clip(), nullptr);
  Frames(2, kStep);
  EXPECT_NEAR(fading->volume(), 0.5f, 1e-6f);
  EXPECT_TRUE(fading->isPlaying());
  Frames(2, kStep);
  EXPECT_FALSE(fading->isPlaying());
  EXPECT_EQ(fading->clip(), clip) << "a faded source keeps its clip";
  // Both ways of stopping take the source out of the active list, the faded one by the time its
  // fade has finished.
  EXPECT_TRUE(controller().activeSounds.empty());

  // Stopping a source the channel does not hold does nothing.
  AudioController::PlayMusic(clip);
  AudioController::StopSound(controller().activeMusic[0]);
  EXPECT_TRUE(controller().activeMusic[0]->isPlaying());
}

// Sources are reused, so a fade has to end with the sound it was started for. If it stayed
// attached to the source, it would turn down and stop whatever plays there next.
TEST_F(AudioControllerTest, AFadeLeftOnASourceThatEndedCannotReachItsNextSound) {
  Build();
  AudioController::PlaySound(Clip(0.25f));
  AudioSource* source = controller().activeSounds[0];
  AudioController::StopSound(source, 1.0f);
  // Two frames are 0.25 s: the clip is over, but the one-second fade has three quarters of its
  // time left.
  Frames(2, kStep);  // the clip ends while its fade runs
  ASSERT_FALSE(source->isPlaying());
  AudioController::PlaySound(Clip(2.0f));
  ASSERT_EQ(controller().activeSounds[0], source) << "the pool hands the same source out again";
  // Eight frames are one second, longer than the rest of the old fade and shorter than the new 2 s
  // clip. Full volume at this point shows that the fade was dropped when the source was taken
  // again.
  Frames(8, kStep);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 1.0f);
  EXPECT_EQ(controller().activeSounds.size(), 1u);
}

TEST_F(AudioControllerTest, ChannelVolumesAreStoredAndOverrideEveryLiveSourceOfTheChannel) {
  Build();
  auto clip = Clip(2.0f);
  AudioController::PlaySound(clip, 1.0f);
  AudioController::PlaySound(clip, 0.3f);
  AudioController::PlaySound(clip, 0.6f);
  AudioController::PlayMusic(clip, 0.7f);
  auto customSound = AudioController::GetCustomSource(false, Type::Sound);
  auto customMusic = AudioController::GetCustomSource(false, Type::Music);

  // Setting a channel volume replaces the volume of each live source and does not scale it: sounds
  // started at 1.0, 0.3 and 0.6 all end at 0.5. Lent sources follow the channel they were asked
  // for, and the music side keeps its 0.7 and 1.0.
  AudioController::SetSoundVolume(0.5f);
  for (AudioSource* s : controller().activeSounds) EXPECT_EQ(s->volume(), 0.5f);
  EXPECT_EQ(customSound->source->volume(), 0.5f);
  EXPECT_EQ(controller().activeMusic[0]->volume(), 0.7f);
  EXPECT_EQ(customMusic->source->volume(), 1.0f);
  EXPECT_EQ(AudioController::GetSoundVolume(), 0.5f);
  EXPECT_EQ(GameSettingsPrefs::Get<float>("sound"), 0.5f);

  AudioController::SetMusicVolume(0.25f);
  EXPECT_EQ(controller().activeMusic[0]->volume(), 0.25f);
  EXPECT_EQ(customMusic->source->volume(), 0.25f);
  EXPECT_EQ(AudioController::GetMusicVolume(), 0.25f);
}

TEST_F(AudioControllerTest, ASceneChangeSilencesWhatTheControllerStartedButKeepsCasesNotAutoReleased) {
  Build();
  auto clip = Clip(4.0f);
  AudioController::PlaySound(clip);
  AudioController::PlayMusic(clip);
  AudioSource* sound = controller().activeSounds[0];
  AudioSource* music = controller().activeMusic[0];
  auto kept = AudioController::GetCustomSource(false, Type::Sound);
  auto released = AudioController::GetCustomSource(true, Type::Sound);
  kept->Play(clip);
  released->Play(clip);

  // Without a transition the scene-change handlers run inside this call, so the results can be
  // checked before a frame passes.
  SceneLoader::LoadScene("GDPR", SceneLoader::SceneTransition::None);
  for (AudioSource* s : {sound, music, released->source}) {
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clip(), nullptr);
  }
  EXPECT_TRUE(kept->source->isPlaying());
  EXPECT_TRUE(controller().activeSounds.empty());
  EXPECT_TRUE(controller().activeMusic.empty());
  // A released source moves to the list of idle custom sources, while the case that was kept stays
  // in the active list. A lent source is in one of the two lists at a time.
  EXPECT_EQ(controller().customSources, (std::vector<AudioSource*>{released->source}));
  EXPECT_EQ(controller().activeCustomSourcesCases, (std::vector<std::shared_ptr<AudioCaseCustom>>{kept}));
  // The engine switches scenes during this frame; the controller and the kept stream must come
  // through that as well.
  Frames(1, kStep);
  ASSERT_NE(AudioController::instance, nullptr) << "the controller is kept with the bootstrap object";
  EXPECT_TRUE(kept->source->isPlaying());
}

TEST_F(AudioControllerTest, CustomSourcesAreLentTakenBackAndLentAgainOnce) {
  Build();
  auto lent = AudioController::GetCustomSource(true, Type::Music);
  AudioSource* source = lent->source;
  EXPECT_TRUE(source->loop());
  // Lent sources are kept out of the shared pool, so an ordinary play cannot take one over while
  // somebody holds it.
  EXPECT_EQ(std::count(controller().audioSources.begin(), controller().audioSources.end(), source), 0);

  // Play without a clip is an informational note, not a play.
  lent->Play();
  EXPECT_TRUE(engine::Log::Contains("Audio clip is null"));
  EXPECT_FALSE(source->isPlaying());
  lent->Play(Clip(4.0f));
  EXPECT_TRUE(source->isPlaying());

  // Released twice with a fade, and by a scene change while fading: back once.
  lent->ReleaseCustomSource(0.5f);
  // The repeated release must not start a second fade or return the source twice. After two
  // frames, 0.25 s into the 0.5 s fade, the volume is at half, as with a single release.
  lent->ReleaseCustomSource(0.5f);
  Frames(2, kStep);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->volume(), 0.5f, 1e-6f);
  AudioController::ReleaseCustomStreams();
  // Three more frames pass the point where the fade would have ended, so a late return by the fade
  // would show up as a second entry in the list.
  Frames(3, kStep);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(controller().customSources, (std::vector<AudioSource*>{source}));
  EXPECT_TRUE(controller().activeCustomSourcesCases.empty());

  // The idle list holds one source, so the first request takes it and the second needs a new one.
  // The reused source was looping as music and has to be set up again for the sound channel.
  auto again = AudioController::GetCustomSource(false, Type::Sound);
  auto fresh = AudioController::GetCustomSource(false, Type::Sound);
  EXPECT_EQ(again->source, source);
  EXPECT_FALSE(again->source->loop());
  EXPECT_NE(fresh->source, source);
  AudioController::StopStream(again);  // a custom case is released, not stopped
  EXPECT_EQ(controller().customSources, (std::vector<AudioSource*>{source}));
  AudioController::ReleaseCustomSource(again);  // not lent any more: nothing
  EXPECT_EQ(controller().customSources.size(), 1u);
}

TEST_F(AudioControllerTest, SmartHandlesReportTheEndAfterTheClipLengthOfGameTimeAndCanStopOrFade) {
  Build();
  int ended = 0;
  auto fast = AudioController::PlaySmartSound(Clip(0.5f), 1.0f, 2.0f);
  ASSERT_NE(fast, nullptr);
  // OnComplete returns the handle itself, so it can be chained onto the play call.
  EXPECT_EQ(fast->OnComplete([&] { ++ended; }), fast);
  // At pitch 2 the 0.5 s clip is played through in 0.25 s, which is two frames.
  Frames(2, kStep);
  EXPECT_FALSE(fast->source->isPlaying()) << "the source ran at twice the speed";
  Frames(2, kStep);
  EXPECT_EQ(ended, 0) << "the wait does not count the pitch, and begins on the routine's first step";
  // The first frame starts the routine and the next four count 0.5 s, so the callback comes on the
  // fifth frame although the source fell silent on the second.
  Frames(1, kStep);
  EXPECT_EQ(ended, 1);

  auto stopped = AudioController::PlaySmartMusic(Clip(0.5f));
  stopped->OnComplete([&] { ++ended; });
  // Stopping the handle also cancels its callback: the count stays at 1 after a full second, twice
  // the clip's length.
  stopped->Stop();
  Frames(8, kStep);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(stopped->source->isPlaying());

  auto faded = AudioController::PlaySmartSound(Clip(4.0f));
  // The arguments are the target volume and the duration, here two frames. Reaching the target
  // leaves the source playing.
  faded->FadeOut(0.5f, 0.25f);
  Frames(2, kStep);
  EXPECT_EQ(faded->source->volume(), 0.5f);
  EXPECT_TRUE(faded->source->isPlaying());
  faded->FadeIn(1.0f, 0.25f);
  Frames(2, kStep);
  EXPECT_EQ(faded->source->volume(), 1.0f);
  // The third argument makes the source stop once the fade reaches its target.
  faded->FadeOut(0.0f, 0.25f, true);
  Frames(2, kStep);
  EXPECT_FALSE(faded->source->isPlaying());

  // StopStream goes by the case's channel.
  auto music = AudioController::PlaySmartMusic(Clip(4.0f));
  AudioController::StopStream(music);
  EXPECT_FALSE(music->source->isPlaying());
}

TEST_F(AudioControllerTest, ClipsLoadByPartOfTheirNameFromWavFilesOnlyOnePerFrame) {
  WriteSound("horn.wav", 0.25f);
  WriteSound("horn_long.wav", 0.5f);
  WriteSound("horn.wav.meta", 0.25f);    // not a sound file
  WriteSound("horn.wave", 0.25f);        // nor is this
  WriteSound("metal_horn.wav", 0.75f);   // "meta" in a name is just a name
  // Eight bytes of text, matching the size given in the error line. The name sorts between
  // horn.wav and horn_long.wav, so the load has to go on past it.
  engine::Files::WriteAtomic(streaming + "/sounds/horn_broken.wav", "RIFF....");
  Build();

  std::vector<std::pair<std::string, float>> loaded;
  const auto collect = [&](std::shared_ptr<engine::AudioClip> clip) { loaded.push_back({clip->name(), clip->length()}); };
  AudioController::LoadAudioClipFromStreamingAssets("horn", collect);
  EXPECT_TRUE(loaded.empty()) << "a frame routine starts on the next frame";
  Frames(1, kStep);
  EXPECT_EQ(loaded.size(), 1u);
  Frames(5, kStep);
  // Each clip is named after the text that was searched for and not after its file, so the lengths
  // tell which file was loaded: 0.25 is horn.wav, 0.5 is horn_long.wav and 0.75 is metal_horn.wav.
  const std::vector<std::pair<std::string, float>> expected = {{"horn", 0.25f}, {"horn", 0.5f}, {"horn", 0.75f}};
  EXPECT_EQ(loaded, expected) << "name order; the damaged file is skipped";
  EXPECT_TRUE(engine::Log::Contains(streaming + "/sounds/horn_broken.wav: byte 0: file is 8 bytes, too short for a "
                                    "RIFF header"));
}

// The sounds a program makes (the browser page's) are listed and loaded by name as the
// folder's files are, in the same name order.
TEST_F(AudioControllerTest, MadeSoundsLoadByPartOfTheirNameBesideTheFiles) {
  // The maker is set on the class and would outlast this test. A destructor removes it however the
  // test body is left.
  struct Uninstall {
    ~Uninstall() { engine::AudioClip::SetMaker({}, 0, {}); }
  } uninstall;
  // 500 samples at 1000 per second give a length of 0.5 s. The bell does not match the search and
  // must not be loaded.
  engine::AudioClip::SetMaker({"horn_made", "bell"}, 1000, [](const std::string&, std::vector<float>& samples) {
    samples.assign(500, 0.1f);
    return true;
  });
  WriteSound("horn.wav", 0.25f);
  WriteSound("metal_horn.wav", 0.75f);
  Build();
  std::vector<std::pair<std::string, float>> loaded;
  AudioController::LoadAudioClipFromStreamingAssets(
      "horn", [&](std::shared_ptr<engine::AudioClip> clip) { loaded.push_back({clip->name(), clip->length()}); });
  Frames(4, kStep);
  // The made sound comes second, between the two files, so both kinds are sorted as one list and
  // not one after the other.
  const std::vector<std::pair<std::string, float>> expected = {{"horn", 0.25f}, {"horn", 0.5f}, {"horn", 0.75f}};
  EXPECT_EQ(loaded, expected);
}

TEST_F(AudioControllerTest, RandomMusicIsOneOfTheListedClipsAndVibrationFollowsTheSwitch) {
  settings->musicAudioClips = {Clip(1.0f, "a"), Clip(1.0f, "b")};
  Build();
  // The choice is random, so the test asks that no draw falls outside the list, and not that both
  // clips turn up.
  for (int i = 0; i < 10; ++i) {
    AudioController::PlayRandomMusic();
    const std::string name = controller().activeMusic.back()->clip()->name();
    EXPECT_TRUE(name == "a" || name == "b") << name;
    AudioController::ReleaseMusic();
  }
  EXPECT_TRUE(AudioController::IsVibrationEnabled());
  // The switch is read on each call, so a change counts at once without building the controller
  // again.
  GameSettingsPrefs::Set("vibration", false);
  EXPECT_FALSE(AudioController::IsVibrationEnabled());
}

}  // namespace
}  // namespace Korvane
