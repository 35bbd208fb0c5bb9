// Sound: clips of samples (read from WAV files), sources that play them, the listener,
// and the audio module that advances playback every frame and hands it to the sound
// backend (OpenAL in the window build; none headless, where the state is all there is).
//
// Playback is decided here, the same in every backend: a playing source advances by
// the frame's unscaled time times its pitch, at the start of each frame (before
// Update), so a non-looping source stops once clip length / pitch seconds of unscaled
// time have passed since Play, on the first frame that reaches it. Time scale does not
// affect sound. The backend only follows: a machine without a sound device plays
// silently and every source still starts, runs and stops as it would with one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/game_object.h"

namespace engine {

namespace detail {
class AudioBackend;
}

// Sample data, shared by the sources that play it. Immutable but for its name.
class AudioClip {
 public:
  // Reads a WAV file (see wav_reader.h for the formats). The clip is named after the
  // file without its extension. Null, with `error` set, when the file cannot be used.
  // Where NAME.wav is missing and the program's maker knows NAME, the maker's samples
  // stand in for the file.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);

  // Sounds a program makes rather than reads (the browser page synthesises the game's
  // sounds instead of downloading them): `make` fills the mono samples of a name in
  // `names`, at `frequency` frames per second, once (later loads of the name copy them).
  // A sound folder's listing shows each name as NAME.wav (MadeNames). Installed once,
  // before the game loads sounds.
  using Maker = std::function<bool(const std::string& name, std::vector<float>& samples)>;
  static void SetMaker(std::vector<std::string> names, int frequency, Maker make);
  static const std::vector<std::string>& MadeNames();
  // A clip from interleaved frames in [-1, 1]. Null (with `error`) unless there is
  // at least one whole frame, 1 or 2 channels and a frequency in the WAV reader's range.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                           int frequency, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // sample frames per second
  int samples() const { return frames_; }       // sample frames (per channel)
  float length() const { return length_; }      // seconds
  const std::vector<float>& data() const { return data_; }  // interleaved
  // Unique for the life of the process; backends key their uploaded copies by it.
  std::uint64_t serial() const { return serial_; }

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<float> data_;
  int channels_ = 0;
  int frequency_ = 0;
  int frames_ = 0;
  float length_ = 0.0f;
  std::uint64_t serial_ = 0;
};

// A named volume stage that sources may send their output through.
struct AudioMixerGroup {
  std::string name;
  float volume = 1.0f;  // multiplies the volume of every source routed here
};

// Plays one clip at a time. The engine defaults match a freshly added source of the
// engines the game was made with: volume 1, pitch 1, no loop, plays on enable.
class AudioSource final : public Behaviour {
 public:
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Assigning a different clip stops playback.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  // Clamped to [0, 3]: 2 plays twice as fast (and an octave up); 0 holds the position.
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // Play when the component becomes live (created active, or enabled again).
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // 0 is plain stereo, 1 fully positional. Kept for scenes that set it; the mix is 2D.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  // Non-owning; the group must outlive the source. Null: straight to the listener.
  AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

  // Starts the clip from the beginning (again, if it was playing or paused). Without a
  // clip nothing plays; on a disabled source or inactive object a warning is logged.
  void Play();
  void Stop();   // back to the beginning
  void Pause();  // keeps the position; isPlaying() reads false until UnPause or Play
  void UnPause();
  bool isPlaying() const { return state_ == State::Playing; }
  // Position in the clip, seconds.
  float time() const { return time_; }
  void SetTime(float seconds);  // clamped into the clip

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State : std::uint8_t { Stopped, Playing, Paused };
  void Attach();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  float time_ = 0.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  State state_ = State::Stopped;
  AudioMixerGroup* output_ = nullptr;
  std::uint32_t playSerial_ = 0;  // moves on every Play and seek, so backends restart
  std::uint32_t voice_ = 0;       // id in the audio module; 0 until attached
};

// The ears of the scene: one global volume and a pause for all sound.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
  // While paused no source advances (isPlaying stays as it was) and nothing sounds;
  // backends set it when the application is minimised or the page hidden.
  static bool pause();
  static void SetPause(bool paused);
};

// The audio module of an App, created on first use by the first source.
class AudioSystem final : public AppModule {
 public:
  using BackendFactory = std::function<std::unique_ptr<detail::AudioBackend>()>;

  AudioSystem();
  ~AudioSystem() override;

  // The live App's module, created when missing; null when no App exists.
  static AudioSystem* Get();
  // Every AudioSystem created after this call asks `factory` for its backend (the
  // window build installs OpenAL). No factory: state only, no device.
  static void SetBackendFactory(BackendFactory factory);

  // True when a backend opened a sound device.
  bool hasDevice() const;
  std::size_t sourceCount() const { return sources_.size(); }
  // Every live source, in creation order (valid until a source is made or destroyed).
  const std::vector<AudioSource*>& sources() const { return sources_; }

  void ProcessInput() override;  // advances playback by the frame's unscaled time
  void Render() override;        // hands every source's state to the backend

 private:
  friend class AudioSource;
  friend class AudioListener;
  std::uint32_t Register(AudioSource* source);
  void Unregister(AudioSource* source);

  std::vector<AudioSource*> sources_;
  std::unique_ptr<detail::AudioBackend> backend_;
  std::uint32_t lastVoice_ = 0;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
};

}  // namespace engine
