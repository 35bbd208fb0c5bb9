// The game's sound events, throttles, vibrations and background music.
#include "sound/game_audio_controller.h"

#include "framework/audio/audio_controller.h"
#include "framework/settings/game_settings_prefs.h"
#include "framework/tween/tween.h"
#include "platform/app.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"

using Korvane::AudioController;
using Korvane::GameSettingsPrefs;

// Static operations reach the live component through this pointer, which Awake sets and OnDestroy
// clears. A sound event checks it and the "sound" setting, then picks a clip and its volume by
// member pointer and passes both to AudioController. Play, PlayThrottled and PlayDelayed differ
// only in when the sound may go out. Clips the scene left empty arrive later, through the
// callbacks of LoadMissingClips. Vibrations need only the App and the settings.
GameAudioController* GameAudioController::instance = nullptr;

namespace {

// Game time (seconds, scaled) at which each throttled operation last went through, for
// the running App: a relaunch starts again from 0.
struct Throttles final : engine::AppModule {
  // Starting at 0 counts as a call at time 0, so a request in the first 0.07 s of game time is
  // dropped.
  float lastVibrationTime = 0.0f;
  float lastCoinCollectedSound = 0.0f;
  float lastBounceSpawnSound = 0.0f;
  float lastBounceHideSound = 0.0f;
};

// Looked up on each call, not cached in a static, because the times belong to the current App.
Throttles& Throttled() { return *engine::App::current()->GetOrAddModule<Throttles>(); }

}  // namespace

// Named after the events; no name is part of another, as the loader matches by part.
const GameAudioController::ClipFile GameAudioController::kClipFiles[10] = {
    {&GameAudioController::pickingKeyAudioClip, "picking_key.wav"},
    {&GameAudioController::finishAudioClip, "finish.wav"},
    {&GameAudioController::obstacleHitAudioClip, "obstacle_hit.wav"},
    {&GameAudioController::drivingAwayAudioClip, "driving_away.wav"},
    {&GameAudioController::finalCoinCollectClip, "final_coin_collect.wav"},
    {&GameAudioController::bounceSpawnAudioClip, "bounce_spawn.wav"},
    {&GameAudioController::bounceHideAudioClip, "bounce_hide.wav"},
    {&GameAudioController::buttonAudioClip, "button.wav"},
    {&GameAudioController::hornShort, "horn_short.wav"},
    {&GameAudioController::hornLong, "horn_long.wav"},
};

// The latest controller to wake takes over as the instance. A music source still without a clip is
// started again by LoadMissingClips once its clip has loaded.
void GameAudioController::Awake() {
  instance = this;
  if (backgroundMusic != nullptr) backgroundMusic->Play();
}

void GameAudioController::Start() {
  // "sound" is both switch and level: the same float sets the music volume here and is compared
  // with 0 in SoundEnabled.
  if (backgroundMusic != nullptr)
    backgroundMusic->SetVolume(GameSettingsPrefs::Get<float>("sound"));
  else
    engine::Log::Warning("[GameAudioController]: no background music source is set");
  LoadMissingClips();
}

void GameAudioController::OnDestroy() {
  // Clears only its own registration: if another controller has already woken, its pointer must
  // survive this one's end.
  if (instance == this) instance = nullptr;
}

void GameAudioController::LoadMissingClips() {
  if (AudioController::instance == nullptr) {
    engine::Log::Error("[GameAudioController]: no AudioController in the scene; the game's sounds are not loaded");
    return;
  }
  // A load may finish after this controller is destroyed. The callbacks hold this handle instead
  // of a raw this, and do nothing when get() returns null.
  const engine::Ref<GameAudioController> self(this);
  for (const ClipFile& entry : kClipFiles) {
    if (this->*entry.clip) continue;
    // The member pointer is copied into the callback, so each file fills its own field whatever
    // order the loads finish in.
    AudioController::LoadAudioClipFromStreamingAssets(entry.file, [self, field = entry.clip](auto clip) {
      if (GameAudioController* me = self.get()) me->*field = std::move(clip);
    });
  }
  if (backgroundMusic != nullptr && !backgroundMusic->clip()) {
    AudioController::LoadAudioClipFromStreamingAssets(kBackgroundMusicFile, [self](auto clip) {
      GameAudioController* me = self.get();
      // Checked again on arrival: the source may have been unset or given a clip while the file
      // was loading, and that clip is kept.
      if (me == nullptr || me->backgroundMusic == nullptr || me->backgroundMusic->clip()) return;
      me->backgroundMusic->SetClip(std::move(clip));
      me->backgroundMusic->SetLoop(true);
      me->backgroundMusic->Play();
    });
  }
}

bool GameAudioController::VibrationEnabled() { return GameSettingsPrefs::Get<bool>("vibration"); }
bool GameAudioController::SoundEnabled() { return GameSettingsPrefs::Get<float>("sound") != 0.0f; }

void GameAudioController::SetVolumeToMusic(float volume) {
  if (instance != nullptr && instance->backgroundMusic != nullptr) instance->backgroundMusic->SetVolume(volume);
}

void GameAudioController::VibrateShort() {
  const float now = engine::Time::time();
  float& last = Throttled().lastVibrationTime;
  // A dropped call leaves the stored time alone, so steady calls are thinned, not silenced: after
  // one at 10.00 s, 10.05 is dropped and 10.10 goes through.
  if (now - last < kThrottleSeconds) return;
  last = now;  // also when vibration is off
  if (VibrationEnabled()) engine::Haptics::LightImpact();
}

// Not throttled and leaves lastVibrationTime untouched, so it can directly follow a short
// vibration.
void GameAudioController::VibrateLevelFinish() {
  if (VibrationEnabled()) engine::Haptics::Success();
}

// Takes member pointers, not references to the fields, so callers need no instance; it is
// dereferenced only after the null check.
void GameAudioController::Play(std::shared_ptr<engine::AudioClip> GameAudioController::*clip,
                               float GameAudioController::*volume, float pitch) {
  if (instance == nullptr || !SoundEnabled()) return;
  AudioController::PlaySound(instance->*clip, instance->*volume, pitch);
}

// Each caller passes its own timestamp, so a coin sound never blocks a pop-in or pop-out.
void GameAudioController::PlayThrottled(float& last, std::shared_ptr<engine::AudioClip> GameAudioController::*clip,
                                        float GameAudioController::*volume, float pitch) {
  if (instance == nullptr || !SoundEnabled()) return;
  const float now = engine::Time::time();
  if (now - last < kThrottleSeconds) return;
  // Set only once the sound check has passed: unlike VibrateShort, requests made while muted do
  // not use up the interval.
  last = now;
  AudioController::PlaySound(instance->*clip, instance->*volume, pitch);
}

// The delayed half does not look at the sound switch again.
void GameAudioController::PlayDelayed(std::shared_ptr<engine::AudioClip> GameAudioController::*clip,
                                      float GameAudioController::*volume) {
  // Captures only member pointers and looks up the instance when the delay ends, as the controller
  // may be gone or replaced by then.
  Korvane::Tween::DelayedCall(kHornDelaySeconds, [clip, volume] {
    if (instance != nullptr) AudioController::PlaySound(instance->*clip, instance->*volume, 1.0f);
  });
}

void GameAudioController::PlayPickingKeyAudio() {
  Play(&GameAudioController::pickingKeyAudioClip, &GameAudioController::pickingKeyAudioVolume);
}
void GameAudioController::PlayButtonAudio() {
  Play(&GameAudioController::buttonAudioClip, &GameAudioController::buttonAudioVolume);
}
void GameAudioController::PlayFinishAudio() {
  Play(&GameAudioController::finishAudioClip, &GameAudioController::finishAudioVolume);
}
void GameAudioController::PlayObstacleHitAudio() {
  Play(&GameAudioController::obstacleHitAudioClip, &GameAudioController::obstacleHitAudioVolume);
}
void GameAudioController::PlayRefuseAudio() {
  // The obstacle's bump, quieter and deeper: a refusal, not a crash.
  if (instance == nullptr || !SoundEnabled()) return;
  // Goes straight to AudioController because Play cannot scale the volume: an obstacle volume of
  // 0.8 gives 0.4 here.
  AudioController::PlaySound(instance->obstacleHitAudioClip, instance->obstacleHitAudioVolume * 0.5f, 0.75f);
}
void GameAudioController::PlayDrivingAwayAudio() {
  Play(&GameAudioController::drivingAwayAudioClip, &GameAudioController::drivingAwayAudioVolume);
}

void GameAudioController::PlayHornShortAudio() {
  // PlayDelayed checks nothing when called, so this test is what keeps a muted game from
  // scheduling the horn.
  if (instance == nullptr || !SoundEnabled()) return;
  PlayDelayed(&GameAudioController::hornShort, &GameAudioController::hornShortAudioVolume);
  PlayObstacleHitAudio();
}

// Waits the same 0.1 s as the short horn, but without the impact sound.
void GameAudioController::PlayHornLongAudio() {
  if (instance == nullptr || !SoundEnabled()) return;
  PlayDelayed(&GameAudioController::hornLong, &GameAudioController::hornLongAudioVolume);
}

// Throttled() is evaluated before PlayThrottled tests the instance, so this needs a current App
// even when no controller exists.
void GameAudioController::PlayFinalCoinCollect(float pitch) {
  PlayThrottled(Throttled().lastCoinCollectedSound, &GameAudioController::finalCoinCollectClip,
                &GameAudioController::finalCoinCollectAudioVolume, pitch);
}
void GameAudioController::PlayBounceSpawn(float pitch) {
  PlayThrottled(Throttled().lastBounceSpawnSound, &GameAudioController::bounceSpawnAudioClip,
                &GameAudioController::bounceSpawnAudioVolume, pitch);
}
void GameAudioController::PlayBounceHide(float pitch) {
  PlayThrottled(Throttled().lastBounceHideSound, &GameAudioController::bounceHideAudioClip,
                &GameAudioController::bounceHideAudioVolume, pitch);
}
