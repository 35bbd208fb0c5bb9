// GameAudioController: the game's sound and vibration facade. One static operation per
// game event plays that event's clip, at its own volume, on the sound channel of the
// framework's AudioController; two vibration patterns go to the haptics stand-in. It
// also owns the background music, whose volume follows the "sound" switch.
//
// Bursts are thinned: coin, pop-in and pop-out sounds, and the short vibration, each
// go through at most once per 0.07 s of game time. Without a live instance (before the
// game scene exists) sound events are ignored; vibrations need none.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/game_object.h"

class GameAudioController final : public engine::Behaviour {
 public:
  static constexpr float kThrottleSeconds = 0.07f;
  static constexpr float kHornDelaySeconds = 0.1f;

  static GameAudioController* instance;

  // Set by the scene builder (the editor's fields). The clips still empty at Start are
  // loaded from the streaming-assets sound folder, by the file names in kClipFiles.
  engine::AudioSource* backgroundMusic = nullptr;  // a source of the game scene
  std::shared_ptr<engine::AudioClip> pickingKeyAudioClip;
  float pickingKeyAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> finishAudioClip;
  float finishAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> obstacleHitAudioClip;
  float obstacleHitAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> drivingAwayAudioClip;
  float drivingAwayAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> finalCoinCollectClip;
  float finalCoinCollectAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> bounceSpawnAudioClip;
  float bounceSpawnAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> bounceHideAudioClip;
  float bounceHideAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> buttonAudioClip;
  float buttonAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> hornShort;
  float hornShortAudioVolume = 1.0f;
  std::shared_ptr<engine::AudioClip> hornLong;
  float hornLongAudioVolume = 1.0f;

  struct ClipFile {
    std::shared_ptr<engine::AudioClip> GameAudioController::*clip;
    const char* file;  // in the sound folder
  };
  static const ClipFile kClipFiles[10];
  // Loaded into backgroundMusic, looping, when the scene gave it no clip.
  static constexpr const char* kBackgroundMusicFile = "background_music.wav";

  static bool VibrationEnabled();  // "vibration"
  static bool SoundEnabled();      // "sound" is not 0
  // The background music's volume; the caller stores "sound" itself.
  static void SetVolumeToMusic(float volume);

  static void VibrateShort();        // light impact, throttled
  static void VibrateLevelFinish();  // success pattern

  static void PlayPickingKeyAudio();
  static void PlayButtonAudio();
  static void PlayFinishAudio();
  static void PlayObstacleHitAudio();
  // A soft, low bump for a swipe the tutorial does not take.
  static void PlayRefuseAudio();
  static void PlayDrivingAwayAudio();
  // The impact sound now and the short horn 0.1 s later.
  static void PlayHornShortAudio();
  static void PlayHornLongAudio();
  static void PlayFinalCoinCollect(float pitch);
  static void PlayBounceSpawn(float pitch);
  static void PlayBounceHide(float pitch);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void Play(std::shared_ptr<engine::AudioClip> GameAudioController::*clip, float GameAudioController::*volume,
                   float pitch = 1.0f);
  static void PlayThrottled(float& last, std::shared_ptr<engine::AudioClip> GameAudioController::*clip,
                            float GameAudioController::*volume, float pitch);
  static void PlayDelayed(std::shared_ptr<engine::AudioClip> GameAudioController::*clip,
                          float GameAudioController::*volume);
  void LoadMissingClips();
};
