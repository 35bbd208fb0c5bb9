// The frame, in the order app.h documents.
#include "platform/app.h"

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/detail/registries.h"
#include "platform/detail/world.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace engine {

App* App::current_ = nullptr;

App::App(const AppConfig& config)
    : world_(std::make_unique<World>()),
      scenes_(std::make_unique<SceneRegistry>()),
      templates_(std::make_unique<TemplateRegistry>()) {
  if (current_ != nullptr) Log::Error("[App]: a second App was created; the newest one is now current");
  current_ = this;
  Application::SetPersistentDataPath(config.dataPath.empty() ? Application::DefaultPersistentDataPath()
                                                             : config.dataPath);
  if (!config.assetsPath.empty()) Application::SetDataAssetsPath(config.assetsPath);
  if (!config.streamingAssetsPath.empty()) Application::SetStreamingAssetsPath(config.streamingAssetsPath);
  Random::InitState(config.seed);
  if (config.loadPrefs) Prefs::Load(Application::persistentDataPath());
}

App::~App() {
  routines_.StopEverything();
  world_->DestroyScene(0, true);
  while (!modules_.empty()) modules_.pop_back();
  Prefs::Save();
  if (current_ == this) current_ = nullptr;
}

void App::Frame(float unscaledDeltaTime, bool wallClock) {
  if (unscaledDeltaTime < 0.0f || unscaledDeltaTime != unscaledDeltaTime) unscaledDeltaTime = 0.0f;
  TimeState& t = time_;
  ++t.frameCount;
  t.wallClockFrame = wallClock;
  t.unscaledDeltaTime = unscaledDeltaTime;
  t.unscaledTime += unscaledDeltaTime;
  const float capped = unscaledDeltaTime < t.maximumDeltaTime ? unscaledDeltaTime : t.maximumDeltaTime;
  t.deltaTime = capped * t.timeScale;
  t.time += t.deltaTime;
  Clock::Advance(unscaledDeltaTime);  // only moves a simulated clock

  World& world = *world_;
  world.RunPendingStarts();
  // Modules are walked by index: a hook may create a module on first use (a button
  // click in the UI module's ProcessInput playing the first sound adds the audio one).
  FixedSteps();
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->ProcessInput();
  world.RunPendingStarts();
  world.RunPhase(World::Phase::Update);
  routines_.ResumeAll(t.frameCount, t.deltaTime, t.unscaledDeltaTime);
  world.RunPhase(World::Phase::LateUpdate);
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->AfterLateUpdate();

  world.FlushDestroys();
  if (scenes_->loadPending) {
    scenes_->loadPending = false;
    scenes_->Load(scenes_->pendingLoad);
  }
  world.CompactLive();
  Prefs::Save();
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->EndOfFrame();
  for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->Render();
  t.wallClockFrame = false;  // what runs between frames (a driver's command) is the driver's
}

void App::FixedSteps() {
  TimeState& t = time_;
  World& world = *world_;
  t.fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  int steps = 0;
  while (t.fixedAccumulator >= step && steps < Time::kMaxFixedStepsPerFrame) {
    t.fixedAccumulator -= step;
    ++steps;
    t.inFixedTimeStep = true;
    world.RunPhase(World::Phase::FixedUpdate);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->PhysicsStep(t.fixedDeltaTime);
    t.fixedTime += step;
    t.inFixedTimeStep = false;
  }
  // Time beyond the step cap is dropped rather than carried into a spiral of catch-up.
  if (t.fixedAccumulator >= step) t.fixedAccumulator = 0.0;
}

void App::Pause(bool paused) { world_->BroadcastPause(paused); }
void App::Focus(bool focused) { world_->BroadcastFocus(focused); }

}  // namespace engine
