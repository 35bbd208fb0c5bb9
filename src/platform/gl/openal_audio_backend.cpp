// OpenAL sound backend: follows the audio module's decisions with as few AL calls as
// possible (only changes are sent), uploads each clip once, frees it when no one holds it.
#include "platform/gl/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Browsers keep Web Audio suspended until the player's first gesture, and a touch start
// is no such gesture (Emscripten's own unlock listens to it, once). So every gesture
// that counts (a touch lifted, a pointer released, a click, a key) resumes whatever
// context is not running: the first one starts the sound, later ones bring it back
// after the system took it away (a call, another app playing). The first one also tells
// the backend to open its context at all (unpark_audio_gesture_seen): making one costs
// the page's main thread hundreds of milliseconds in some browsers, which the start does
// not wait for while nothing could be heard anyway.
EM_JS(void, unpark_resume_audio_on_gesture, (), {
  if (Module['unparkResumeAudio']) return;
  var resume = function() {
    Module['unparkAudioGesture'] = true;
    for (var id in AL.contexts) {
      var context = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (context && context.state !== 'running' && context.state !== 'closed') context.resume().catch(function() {});
    }
  };
  Module['unparkResumeAudio'] = resume;
  ['touchend', 'pointerup', 'mousedown', 'click', 'keydown'].forEach(function(type) {
    document.addEventListener(type, resume, true);
  });
});

EM_JS(int, unpark_audio_gesture_seen, (), { return Module['unparkAudioGesture'] ? 1 : 0; });

// The page's sound stops and starts with the game's pause (a hidden tab runs no frames,
// so the sources' own pause would never reach the browser).
EM_JS(void, unpark_suspend_audio, (int suspend), {
  for (var id in AL.contexts) {
    var context = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (!context || context.state === 'closed') continue;
    (suspend ? context.suspend() : context.resume()).catch(function() {});
  }
});
#endif

namespace engine {

namespace {

using detail::AudioVoice;
using detail::VoiceState;

class OpenALAudioBackend final : public detail::AudioBackend {
 public:
  OpenALAudioBackend() {
#ifdef __EMSCRIPTEN__
    unpark_resume_audio_on_gesture();  // opened after the first gesture (OpenWhenWanted)
#else
    OpenDevice();
#endif
  }

  ~OpenALAudioBackend() override {
    if (context_ == nullptr) return;
    for (auto& [id, voice] : voices_)
      if (!voice.failed) alDeleteSources(1, &voice.source);
    for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  // In the browser, also while waiting for the gesture that opens the context.
  bool HasDevice() const override { return context_ != nullptr || !openTried_; }

  void Suspend(bool suspended) override {
    if (context_ == nullptr) return;
#ifdef __EMSCRIPTEN__
    unpark_suspend_audio(suspended ? 1 : 0);
#else
    // OpenAL Soft's device pause holds every source at once.
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
      using DeviceCall = void (*)(ALCdevice*);
      auto call = reinterpret_cast<DeviceCall>(
          alcGetProcAddress(device_, suspended ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
      if (call != nullptr) {
        call(device_);
        return;
      }
    }
    // Without it the playing sources are paused here; the next frames play them again.
    if (!suspended) return;
    for (auto& [id, voice] : voices_) {
      if (voice.failed || voice.state != VoiceState::Playing) continue;
      alSourcePause(voice.source);
      voice.state = VoiceState::Paused;
    }
#endif
  }

  void Update(std::uint32_t id, const AudioVoice& s) override {
    if (context_ == nullptr) return;
    auto [it, created] = voices_.try_emplace(id);
    Voice& v = it->second;
    if (created) Open(v);
    if (v.failed) return;

    const AudioClip* clip = s.clip->get();
    const std::uint64_t clipSerial = clip != nullptr ? clip->serial() : 0;
    if (clipSerial != v.clipSerial) {
      // Buffers can only change on a source that is not playing.
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, clip != nullptr ? static_cast<ALint>(BufferFor(*s.clip)) : 0);
      v.clipSerial = clipSerial;
      v.state = VoiceState::Stopped;
    }
    if (s.gain != v.gain) alSourcef(v.source, AL_GAIN, v.gain = s.gain);
    if (s.pitch > 0.0f && s.pitch != v.pitch) alSourcef(v.source, AL_PITCH, v.pitch = s.pitch);
    if (s.loop != v.loop) {
      v.loop = s.loop;
      alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    }

    switch (s.state) {
      case VoiceState::Playing:
        if (s.playSerial != v.playSerial) {
          // Rewound (stopped, back to its start), not merely stopped: Emscripten's
          // OpenAL fails on a seek in a source that played to its end.
          alSourceRewind(v.source);
          alSourcef(v.source, AL_SEC_OFFSET, s.time);
          alSourcePlay(v.source);
          v.playSerial = s.playSerial;
        } else if (v.state == VoiceState::Paused) {
          alSourcePlay(v.source);
        }
        v.state = VoiceState::Playing;
        break;
      case VoiceState::Paused:
        // Started while held (listener paused, pitch 0): it begins, at the module's
        // position, once it runs; until then it stays silent.
        if (s.playSerial != v.playSerial) {
          if (v.state != VoiceState::Stopped) alSourceStop(v.source);
          v.state = VoiceState::Stopped;
        } else if (v.state == VoiceState::Playing) {
          alSourcePause(v.source);
          v.state = VoiceState::Paused;
        }
        break;
      case VoiceState::Stopped:
        if (v.state != VoiceState::Stopped) alSourceStop(v.source);
        v.state = VoiceState::Stopped;
        break;
    }
  }

  void Release(std::uint32_t id) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (!it->second.failed) {
      alSourceStop(it->second.source);
      alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
  }

  void EndFrame(float listenerGain) override {
    OpenWhenWanted();
    if (context_ == nullptr) return;
    if (listenerGain != listenerGain_) alListenerf(AL_GAIN, listenerGain_ = listenerGain);
    // Every voice was updated this frame, so an expired clip's buffer is attached to
    // no source any more and can go.
    for (std::size_t i = 0; i < buffers_.size();) {
      if (!buffers_[i].clip.expired()) {
        ++i;
        continue;
      }
      alDeleteBuffers(1, &buffers_[i].buffer);
      buffers_[i] = buffers_.back();
      buffers_.pop_back();
    }
  }

 private:
  struct Voice {
    ALuint source = 0;
    bool failed = false;
    std::uint64_t clipSerial = 0;
    float gain = -1.0f;
    float pitch = -1.0f;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    std::uint32_t playSerial = 0;
  };
  struct Buffer {
    std::uint64_t serial;
    std::weak_ptr<AudioClip> clip;
    ALuint buffer;
  };

  void OpenDevice() {
    openTried_ = true;
    device_ = alcOpenDevice(nullptr);
    if (device_ == nullptr) {
      Log::Warning("[Audio]: no sound device could be opened; the game plays without sound");
      return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
      Log::Warning("[Audio]: the sound device gave no playback context; the game plays without sound");
      if (context_ != nullptr) alcDestroyContext(context_);
      context_ = nullptr;
      alcCloseDevice(device_);
      device_ = nullptr;
      return;
    }
    voices_.reserve(64);
    buffers_.reserve(64);
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("[Audio]: playing through \"") + (name != nullptr ? name : "?") + "\"");
  }

  // Once a frame; the sources playing by then get their voices on the next frame's
  // updates, each at its source's position.
  void OpenWhenWanted() {
#ifdef __EMSCRIPTEN__
    if (!openTried_ && unpark_audio_gesture_seen() != 0) OpenDevice();
#endif
  }

  void Open(Voice& v) {
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
      v.failed = true;
      if (!reportedSourceLimit_) Log::Warning("[Audio]: OpenAL has no more sources; further sources are silent");
      reportedSourceLimit_ = true;
      return;
    }
    // Plain stereo at the listener: no distance or direction.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
  }

  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    for (const Buffer& b : buffers_)
      if (b.serial == clip->serial()) return b.buffer;
    // 16-bit is the one sample format every OpenAL (and the browser's) takes.
    const std::vector<float>& data = clip->data();
    std::vector<ALshort> pcm(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
      pcm[i] = static_cast<ALshort>(data[i] >= 1.0f ? 32767 : static_cast<int>(data[i] * 32767.0f));
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("[Audio]: OpenAL refused the clip \"" + clip->name() + "\"; it stays silent");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_.push_back({clip->serial(), clip, buffer});
    return buffer;
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::unordered_map<std::uint32_t, Voice> voices_;
  std::vector<Buffer> buffers_;
  float listenerGain_ = -1.0f;
  bool openTried_ = false;
  bool reportedSourceLimit_ = false;
};

}  // namespace

std::unique_ptr<detail::AudioBackend> CreateOpenALAudioBackend() { return std::make_unique<OpenALAudioBackend>(); }

void UseOpenALAudio() { AudioSystem::SetBackendFactory(&CreateOpenALAudioBackend); }

}  // namespace engine
