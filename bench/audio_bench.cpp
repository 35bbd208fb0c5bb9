// The sound path in a level: frames in which the game fires a burst of sound events
// (pop-ins, coins, bumps, horns, buttons) against the same frames without them, with
// heap allocations per frame and the size the source pool settles at.
#include <benchmark/benchmark.h>

#include <memory>

#include "frame_runner.h"
#include "framework/audio/audio_controller.h"
#include "framework/bootstrap/initialiser.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "sound/game_audio_controller.h"

namespace {

using Korvane::AudioController;

struct Scene {
  std::unique_ptr<engine::App> app;
  std::unique_ptr<Korvane::ProjectInitSettings> init = Korvane::ProjectInitSettings::Defaults();

  Scene() {
    engine::Log::SetEcho(false);
    app = std::make_unique<engine::App>(bench::BenchAppConfig());
    Korvane::ProjectInitSettings* s = init.get();
    engine::SceneManager::RegisterScene("Game", [s] {
      auto* bootstrap = engine::GameObject::Create("Bootstrap");
      auto* canvas = engine::GameObject::Create("SystemCanvas", bootstrap->transform());
      auto* initialiser = bootstrap->AddComponent<Korvane::Initialiser>();
      initialiser->initSettings = s;
      initialiser->systemCanvas = canvas->transform();
      auto* audio = engine::GameObject::Create("Audio", bootstrap->transform());
      audio->AddComponent<AudioController>()->audioSettings = std::make_shared<Korvane::AudioSettings>();
      auto* game = engine::GameObject::Create("GameAudio")->AddComponent<GameAudioController>();
      // Clips of 0.3 s, as long as the game's effects.
      for (const auto& entry : GameAudioController::kClipFiles)
        game->*entry.clip = engine::AudioClip::Create(entry.file, std::vector<float>(6615, 0.1f), 1, 22050);
      game->backgroundMusic = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    });
    engine::SceneManager::LoadSceneImmediate("Game");
  }
};

// Every frame: the events of a busy moment (three per throttled kind get thinned).
void Burst() {
  for (int i = 0; i < 3; ++i) {
    GameAudioController::PlayBounceSpawn(1.0f + 0.1f * static_cast<float>(i));
    GameAudioController::PlayFinalCoinCollect(1.0f + 0.05f * static_cast<float>(i));
  }
  GameAudioController::PlayObstacleHitAudio();
  GameAudioController::PlayHornShortAudio();
  GameAudioController::PlayButtonAudio();
  GameAudioController::VibrateShort();
}

void Run(benchmark::State& state, bool sounds) {
  Scene scene;
  bench::RunSteps(state, [&] {
    if (sounds) Burst();
    scene.app->Frame(1.0f / 60.0f);
  });
  state.counters["pool_sources"] = static_cast<double>(AudioController::instance->audioSources.size());
}

void BM_FrameWithoutSounds(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_FrameWithoutSounds)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSoundBurst(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_FrameWithSoundBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
