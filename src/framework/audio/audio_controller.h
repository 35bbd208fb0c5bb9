// AudioController: the framework's sound service. It owns a pool of audio sources on
// its own scene object and plays clips on two channels, music (looping) and sound
// (one-shot), whose volumes live in the settings store ("music", "sound"); it lends out
// custom sources that a caller drives itself, hands out smart play handles
// (AudioCase), and silences everything it started whenever the scene loader changes
// scene.
//
// Pool rules: the first AUDIO_SOURCES_AMOUNT sources exist from creation; a play takes
// the first source of the pool that is not playing and adds one only when all are, so
// no source is made per play once the pool is big enough; sources are never destroyed.
// A source is in at most one of audioSources and customSources; activeSounds and
// activeMusic hold only pool sources, each once, until the next release or stop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/audio/audio_settings.h"
#include "framework/tween/tween_case.h"
#include "platform/audio.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace Korvane {

class AudioCase;
class AudioCaseCustom;

class AudioController final : public engine::Behaviour {
 public:
  enum class AudioType { Music = 0, Sound = 1 };
  using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  static constexpr int AUDIO_SOURCES_AMOUNT = 4;
  static AudioController* instance;

  // Set by the scene builder before the component wakes (the editor's field).
  std::shared_ptr<const AudioSettings> audioSettings;

  std::vector<engine::AudioSource*> audioSources;  // the general pool, both channels
  std::vector<engine::AudioSource*> activeSounds;  // played a sound since the last release
  std::vector<engine::AudioSource*> activeMusic;   // played music since the last release
  std::vector<engine::AudioSource*> customSources; // free custom sources
  std::vector<std::shared_ptr<AudioCaseCustom>> activeCustomSourcesCases;  // lent out

  // The controller's settings asset; null without a controller or settings.
  static const AudioSettings* Settings();

  static void PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volumePercentage = 1.0f);
  // Null when music is disabled.
  static std::shared_ptr<AudioCase> PlaySmartMusic(std::shared_ptr<engine::AudioClip> clip,
                                                   float volumePercentage = 1.0f, float pitch = 1.0f);
  static void PlaySound(std::shared_ptr<engine::AudioClip> clip, float volumePercentage = 1.0f, float pitch = 1.0f);
  // Null when sound is disabled.
  static std::shared_ptr<AudioCase> PlaySmartSound(std::shared_ptr<engine::AudioClip> clip,
                                                   float volumePercentage = 1.0f, float pitch = 1.0f);
  static void PlayRandomMusic();

  static std::shared_ptr<AudioCaseCustom> GetCustomSource(bool autoRelease, AudioType audioType);
  static void ReleaseCustomSource(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime = 0.0f);
  static void StopStream(const std::shared_ptr<AudioCase>& audioCase, float fadeTime = 0.0f);
  static void StopStream(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime = 0.0f);
  static void StopSound(engine::AudioSource* source, float fadeTime = 0.0f);
  static void StopMusic(engine::AudioSource* source, float fadeTime = 0.0f);

  // ReleaseMusic, ReleaseSounds, ReleaseCustomStreams.
  static void ReleaseStreams();
  static void ReleaseMusic();
  static void ReleaseSounds();
  // Takes back the lent sources marked autoRelease; the others survive scene changes.
  static void ReleaseCustomStreams();

  static void AddMusic(engine::AudioSource* source);
  static void AddSound(engine::AudioSource* source);
  // A free pool source (grows the pool when every source is playing). A fade still
  // running on it from an earlier play is stopped, so it cannot reach the new one.
  engine::AudioSource* GetAudioSource();

  // Store the channel volume in the settings store and apply it to the live sources.
  static void SetMusicVolume(float volume);
  static void SetSoundVolume(float volume);
  // Every active source of the channel, and every lent case of that type, gets
  // `volume` (per-play percentages are not re-applied).
  void SetVolumeForAudioType(float volume, AudioType type);
  static float GetMusicVolume();
  static float GetSoundVolume();
  static bool IsVibrationEnabled();

  // Resets a source for a channel: loop on (music) / off (sound), the channel volume,
  // no clip, pitch 1, 2D, not muted, no play on enable, no mixer group.
  static void SetSourceDefaultSettings(engine::AudioSource* source, AudioType type = AudioType::Sound);

  // A frame routine on the controller: every file of the sound folder with exactly the
  // ".wav" extension whose name contains `fileName` is read, in name order, one per
  // frame; each clip is named `fileName` and handed to `onAudioLoaded`. A file that
  // cannot be read is logged and skipped.
  static void LoadAudioClipFromStreamingAssets(const std::string& fileName, ClipCallback onAudioLoaded);

  // The clip of `fileName` in the sound folder, read once while anyone holds it: every
  // prop of a kind shares one copy of its samples (the web page makes its sounds as they
  // load, AudioClip::SetMaker). Null, with `error` set, when the file cannot be used.
  // Without a live controller each call reads the file.
  static std::shared_ptr<engine::AudioClip> SharedClip(const std::string& fileName, std::string* error = nullptr);

  // Volume ramp of a source (scaled time, frame-time list), tracked so that handing the
  // source out again stops it. Internal to the audio classes.
  static TweenHandle FadeSource(engine::AudioSource* source, float volume, float time);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* CreateSource();
  void StopFades(const engine::AudioSource* source);
  // A play on a channel: a free pool source reset for the channel, given the clip, the
  // channel volume times `volumePercentage` and the pitch, started (through a new case
  // when `smart`, which is returned) and made active. Nothing when the channel is off.
  static std::shared_ptr<AudioCase> PlayOn(AudioType type, std::shared_ptr<engine::AudioClip> clip,
                                           float volumePercentage, float pitch, bool smart);
  using ActiveList = std::vector<engine::AudioSource*> AudioController::*;
  static void Stop(ActiveList list, engine::AudioSource* source, float fadeTime);
  static void Release(std::vector<engine::AudioSource*>& active);

  struct Fade {
    engine::AudioSource* source;
    TweenHandle tween;
  };
  std::vector<Fade> fades_;
  std::unordered_map<std::string, std::weak_ptr<engine::AudioClip>> sharedClips_;
  engine::EventToken sceneToken_ = 0;
};

// The handle of one smart play. Cases are always held by shared_ptr (the controller
// makes them), so an end-of-clip wait can keep its case alive.
class AudioCase : public std::enable_shared_from_this<AudioCase> {
 public:
  using AudioCallback = std::function<void()>;

  // Assigns `clip` to `source`.
  AudioCase(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source, AudioController::AudioType type);
  virtual ~AudioCase() = default;

  engine::AudioSource* source;
  AudioController::AudioType type;
  AudioCallback onAudioEnded;
  engine::RoutineHandle endRoutine;

  // Calls `callback` once the clip's length in scaled game time has passed (the pitch
  // is not taken into account), from a routine on the tween runner's object.
  std::shared_ptr<AudioCase> OnComplete(AudioCallback callback);
  virtual void Play();
  // Stops the source, and the end-of-clip wait so the callback never comes.
  void Stop();
  // Ramps the volume to `value` over `time` seconds; `stop` stops the source at the end.
  void FadeOut(float value, float time, bool stop = false);
  // The same ramp, without stopping; it neither starts the source nor resets its volume.
  void FadeIn(float value, float time);
};

// A lent-out source that its caller drives.
class AudioCaseCustom final : public AudioCase {
 public:
  AudioCaseCustom(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source,
                  AudioController::AudioType type, bool autoRelease);

  bool autoRelease;  // taken back automatically at the next scene change

  // The channel's default settings on this source; the case's type stays.
  void SetSourceTypeDefaultSettings(AudioController::AudioType audioType);
  void ReleaseCustomSource(float fadeTime = 0.0f);
  // Without a clip: logs "Audio clip is null" and plays nothing.
  void Play() override;
  void Play(std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace Korvane
