// The game's sound facade: each event's clip and volume, the 0.07 s throttles, the
// sound and vibration switches, the delayed horn, and clips loaded from the sound folder.
#include <gtest/gtest.h>

#include "framework/audio/audio_fixture.h"
#include "framework/settings/game_settings_prefs.h"
#include "platform/haptics.h"
#include "sound/game_audio_controller.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using Korvane::AudioController;
using Korvane::GameSettingsPrefs;

// Plays the game's sounds and vibrations through the static methods of GameAudioController and
// reads the results from AudioController's list of active sounds and from the recorded haptic
// calls. BuildGame sets up the scene first, and settings that must apply from the start are
// written before it. Time moves only through Frames, so throttles and delays are tested with exact
// step counts. The "sound" and "vibration" settings are the shared state that decides whether a
// call has an effect.
class GameAudioTest : public Korvane::testing::AudioSceneTest {
 protected:
  // The game scene's audio object: background music and the facade; `clips` fills
  // every clip field (otherwise they are loaded from the sound folder).
  void BuildGame(bool clips = true) {
    Build([this, clips](engine::GameObject*) {
      auto* object = engine::GameObject::Create("GameAudio");
      music = object->AddComponent<AudioSource>();
      // With play-on-awake off, a playing music source in the tests shows that the controller
      // started it.
      music->SetPlayOnAwake(false);
      music->SetLoop(true);
      if (clips) music->SetClip(Clip(8.0f, "music"));
      auto* game = object->AddComponent<GameAudioController>();
      game->backgroundMusic = music;
      // Returning here leaves the clip fields unset, which is the condition for loading them from
      // the sound folder.
      if (!clips) return;
      // Each table entry pairs a pointer to a clip field with a file name. The clip is named after
      // the file, so tests can recognise a sound by its clip's name.
      for (const auto& entry : GameAudioController::kClipFiles) game->*entry.clip = Clip(2.0f, entry.file);
    });
    // Discards haptic calls made during set-up, so a test counts its own.
    engine::Haptics::Take();
  }
  // The clip of the most recent sound play.
  static std::string LastSound() {
    const auto& active = AudioController::instance->activeSounds;
    return active.empty() ? "" : active.back()->clip()->name();
  }
  // Counts sounds still active, not all plays so far. The clips built here last 2 s, so in these
  // short tests earlier sounds are still in the count.
  static std::size_t Sounds() { return AudioController::instance->activeSounds.size(); }

  AudioSource* music = nullptr;
};

TEST_F(GameAudioTest, EachEventPlaysItsOwnClipAtItsOwnVolumeOnTheSoundChannel) {
  BuildGame();
  GameAudioController* game = GameAudioController::instance;
  // Plain function pointers are enough, since the lambdas that supply a pitch capture nothing. The
  // volume is a pointer to a member, so the loop can set the field that belongs to the method
  // under test.
  struct Case {
    void (*play)();
    const char* file;
    float GameAudioController::*volume;
    float pitch;
  };
  using G = GameAudioController;
  const Case cases[] = {
      {G::PlayPickingKeyAudio, "picking_key.wav", &G::pickingKeyAudioVolume, 1.0f},
      {G::PlayButtonAudio, "button.wav", &G::buttonAudioVolume, 1.0f},
      {G::PlayFinishAudio, "finish.wav", &G::finishAudioVolume, 1.0f},
      {G::PlayObstacleHitAudio, "obstacle_hit.wav", &G::obstacleHitAudioVolume, 1.0f},
      {G::PlayDrivingAwayAudio, "driving_away.wav", &G::drivingAwayAudioVolume, 1.0f},
      {[] { G::PlayFinalCoinCollect(1.5f); }, "final_coin_collect.wav", &G::finalCoinCollectAudioVolume, 1.5f},
      {[] { G::PlayBounceSpawn(1.25f); }, "bounce_spawn.wav", &G::bounceSpawnAudioVolume, 1.25f},
      {[] { G::PlayBounceHide(0.75f); }, "bounce_hide.wav", &G::bounceHideAudioVolume, 0.75f},
  };
  // Each case gets its own volume, from 0.9 down to about 0.2 in the eighth, so a method that read
  // another sound's field would be caught. The repeated subtraction gathers rounding error, hence
  // the approximate comparison.
  float volume = 0.9f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    game->*c.volume = volume;
    c.play();
    const AudioSource* played = AudioController::instance->activeSounds.back();
    EXPECT_EQ(played->clip()->name(), c.file);
    EXPECT_FLOAT_EQ(played->volume(), volume);
    EXPECT_EQ(played->pitch(), c.pitch);
    volume -= 0.1f;
  }
  EXPECT_EQ(Sounds(), 8u);
}

TEST_F(GameAudioTest, ThrottledSoundsGoThroughOncePer70msEachOnItsOwn) {
  BuildGame();
  // A step of 1/64 s is exact in binary. One step is 0.016 s, three are 0.047 s and five are 0.078
  // s, which puts the calls on both sides of the 0.07 s limit.
  const float dt = 1.0f / 64.0f;
  GameAudioController::PlayBounceSpawn(1.0f);
  Frames(1, dt);
  GameAudioController::PlayBounceSpawn(1.1f);
  Frames(2, dt);  // 0.047 s after the first
  GameAudioController::PlayBounceSpawn(1.2f);
  EXPECT_EQ(Sounds(), 1u);
  GameAudioController::PlayBounceHide(1.0f);
  GameAudioController::PlayFinalCoinCollect(1.0f);
  EXPECT_EQ(Sounds(), 3u) << "the three throttles are independent";
  Frames(2, dt);  // 0.078 s after the first
  // Played because 0.078 s have passed since the first accepted call. The refused calls did not
  // restart the window: counted from the one at 0.047 s, only 0.031 s would have passed and this
  // one would be refused too.
  GameAudioController::PlayBounceSpawn(1.3f);
  EXPECT_EQ(Sounds(), 4u);
  EXPECT_EQ(LastSound(), "bounce_spawn.wav");
  EXPECT_EQ(AudioController::instance->activeSounds.back()->pitch(), 1.3f);
}

TEST_F(GameAudioTest, WithSoundOffNothingPlaysThrottlesStandStillAndTheMusicIsSilentFromTheStart) {
  // Written before BuildGame, so the music is already silent when it starts.
  GameSettingsPrefs::Set("sound", 0.0f);
  BuildGame();
  EXPECT_FALSE(GameAudioController::SoundEnabled());
  EXPECT_EQ(music->volume(), 0.0f);
  // With sound off the music runs at volume 0 instead of being stopped, so switching it on needs
  // no more than a volume change.
  EXPECT_TRUE(music->isPlaying());
  GameAudioController::PlayButtonAudio();
  GameAudioController::PlayHornShortAudio();
  GameAudioController::PlayHornLongAudio();
  GameAudioController::PlayBounceSpawn(1.0f);
  GameAudioController::PlayFinalCoinCollect(1.0f);
  Frames(1, kStep);
  EXPECT_EQ(Sounds(), 0u);
  // Within the throttle's 70 ms of those calls: they did not count as played.
  GameSettingsPrefs::Set("sound", 1.0f);
  GameAudioController::PlayBounceSpawn(1.0f);
  GameAudioController::PlayFinalCoinCollect(1.0f);
  EXPECT_EQ(Sounds(), 2u);
  GameSettingsPrefs::Set("sound", 0.0f);

  // The switch writes "sound" and sets the music; the facade only sets the music.
  GameAudioController::SetVolumeToMusic(1.0f);
  EXPECT_EQ(music->volume(), 1.0f);
  EXPECT_EQ(GameSettingsPrefs::Get<float>("sound"), 0.0f);
}

TEST_F(GameAudioTest, TheShortHornIsABumpNowAndTheHornATenthOfASecondLaterWhateverTheSwitchSaysThen) {
  BuildGame();
  GameAudioController::PlayHornShortAudio();
  EXPECT_EQ(LastSound(), "obstacle_hit.wav");
  GameSettingsPrefs::Set("sound", 0.0f);
  // The first step of 0.0625 s falls short of the 0.1 s delay, so just the bump is there; the
  // second brings the total to 0.125 s and the horn has played.
  Frames(1, 0.0625f);
  EXPECT_EQ(Sounds(), 1u);
  Frames(1, 0.0625f);
  // The horn sounds although the switch went off after the call: the setting is read when the horn
  // is requested, not when the delay ends.
  EXPECT_EQ(LastSound(), "horn_short.wav");

  GameSettingsPrefs::Set("sound", 1.0f);
  GameAudioController::PlayHornLongAudio();
  // The two sounds are the earlier bump and short horn; the long horn is still waiting out its
  // delay.
  EXPECT_EQ(Sounds(), 2u) << "no bump before the long horn";
  Frames(2, 0.0625f);
  EXPECT_EQ(LastSound(), "horn_long.wav");
}

TEST_F(GameAudioTest, VibrationsFollowTheSwitchAndAnAttemptWithItOffStillCountsForTheThrottle) {
  BuildGame();
  const float dt = 1.0f / 64.0f;
  GameAudioController::VibrateShort();
  GameAudioController::VibrateShort();
  GameAudioController::VibrateLevelFinish();
  GameAudioController::VibrateLevelFinish();
  std::vector<engine::HapticCall> calls = engine::Haptics::Take();
  // Four calls give three vibrations: the second short one falls inside the throttle, while the
  // level-finish vibration is not throttled and goes through twice.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, engine::HapticKind::LightImpact);
  EXPECT_EQ(calls[1].kind, engine::HapticKind::Success);
  EXPECT_EQ(calls[2].kind, engine::HapticKind::Success);

  GameSettingsPrefs::Set("vibration", false);
  // Five steps, or 0.078 s, let the window of the first short vibration run out, so the next
  // attempt is judged by the switch alone.
  Frames(5, dt);
  GameAudioController::VibrateShort();  // off, but it counts
  GameAudioController::VibrateLevelFinish();
  GameSettingsPrefs::Set("vibration", true);
  Frames(3, dt);  // 0.047 s after the attempt
  GameAudioController::VibrateShort();
  // The short vibration is refused 0.047 s after an attempt that itself made none. Sounds differ:
  // a call made with sound off does not start their throttle.
  EXPECT_TRUE(engine::Haptics::Take().empty());
  Frames(2, dt);  // 0.078 s after the attempt
  GameAudioController::VibrateShort();
  calls = engine::Haptics::Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, engine::HapticKind::LightImpact);
}

TEST_F(GameAudioTest, MissingClipsAndTheMusicAreLoadedFromTheSoundFolderByTheirFileNames) {
  // The files have to exist before BuildGame(false), which leaves the controller to find them by
  // these names.
  for (const auto& entry : GameAudioController::kClipFiles) WriteSound(entry.file, 0.25f);
  WriteSound(GameAudioController::kBackgroundMusicFile, 2.0f);
  GameSettingsPrefs::Set("sound", 0.5f);
  BuildGame(false);
  Frames(1, kStep);
  GameAudioController* game = GameAudioController::instance;
  for (const auto& entry : GameAudioController::kClipFiles) {
    ASSERT_NE(game->*entry.clip, nullptr) << entry.file;
    EXPECT_EQ((game->*entry.clip)->name(), entry.file);
  }
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  // The music takes the value of the "sound" setting as its volume, so 0.5 gives half volume and
  // not just on or off.
  EXPECT_EQ(music->volume(), 0.5f);
  Frames(40, kStep);
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
