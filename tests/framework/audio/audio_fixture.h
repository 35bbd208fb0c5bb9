// A game scene with the bootstrap services (tween runner, scene loader) and the audio
// controller on a kept object, a private streaming-assets folder, and small clips.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/audio/audio_controller.h"
#include "framework/bootstrap/bootstrap_fixture.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/scene_manager.h"
#include "platform/wav_writer.h"

namespace Korvane::testing {

class AudioSceneTest : public BootstrapTest {
 protected:
  // Frames of this length add up exactly, so times compare equal.
  static constexpr float kStep = 0.125f;

  void SetUp() override {
    BootstrapTest::SetUp();
    streaming = engine::testing::FreshDirectory("streaming");
    engine::Files::CreateDirectories(streaming + "/sounds");
    engine::Application::SetStreamingAssetsPath(streaming);
    settings = std::make_shared<AudioSettings>();
    init = ProjectInitSettings::Defaults();
  }
  void TearDown() override {
    engine::Application::SetStreamingAssetsPath(UNPARK_STREAMING_ASSETS_DIR);
    BootstrapTest::TearDown();
  }

  // Loads the scene "Game": the bootstrap object with its services and, kept with it,
  // an "Audio" object holding the controller (with `settings`, which may be null).
  // `more` adds to the scene after the controller; "GDPR" is the scene to change to.
  void Build(std::function<void(engine::GameObject* audio)> more = {}) {
    std::shared_ptr<const AudioSettings> asset = settings;
    RegisterGameScene(init.get(), [asset, more](engine::GameObject* bootstrap) {
      auto* audio = engine::GameObject::Create("Audio", bootstrap->transform());
      audio->AddComponent<AudioController>()->audioSettings = asset;
      if (more) more(audio);
    });
    engine::SceneManager::RegisterScene("GDPR", [] { engine::GameObject::Create("Consent"); });
    engine::SceneManager::LoadSceneImmediate("Game");
    Frames(1, kStep);
  }

  // A mono clip of `seconds` at 1000 frames per second.
  static std::shared_ptr<engine::AudioClip> Clip(float seconds, const char* name = "clip") {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f), 0.1f), 1,
                                     1000);
  }
  // Writes such a clip as a WAV file into the sound folder.
  void WriteSound(const std::string& fileName, float seconds) const {
    const std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f), 0.1f);
    const auto bytes = engine::EncodeWav(samples, 1, 1000);
    engine::Files::WriteAtomic(streaming + "/sounds/" + fileName, std::string(bytes.begin(), bytes.end()));
  }

  AudioController& controller() const { return *AudioController::instance; }

  std::string streaming;
  std::shared_ptr<AudioSettings> settings;
  std::unique_ptr<ProjectInitSettings> init;
};

}  // namespace Korvane::testing
