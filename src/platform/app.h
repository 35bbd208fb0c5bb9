// The running engine: one App per process (tests make one per test). Backends call
// Frame() once per displayed frame; nothing in the engine or the game blocks.
//
// Frame order:
//   1. time advances (see time.h); pending Starts run;
//   2. fixed steps: FixedUpdate, then each module's PhysicsStep (physics advance and
//      its contact and trigger callbacks);
//   3. modules' ProcessInput (pointer events, UI event system); pending Starts run;
//   4. Update; 5. frame routines resume; 6. LateUpdate; 7. modules' AfterLateUpdate
//      (visibility, layout);
//   8. deferred destroys, a pending scene load, the prefs write, modules' EndOfFrame;
//   9. modules' Render (pixels and sound in the window backend).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/routine.h"
#include "platform/time.h"
#include "platform/type_key.h"

namespace engine {

class World;
class SceneRegistry;
class TemplateRegistry;

// An engine service with hooks into the frame (physics, UI, renderer, audio...).
class AppModule {
 public:
  virtual ~AppModule() = default;
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  virtual void ProcessInput() {}
  virtual void AfterLateUpdate() {}
  virtual void EndOfFrame() {}
  virtual void Render() {}
};

struct AppConfig {
  std::string dataPath;            // empty: Application::DefaultPersistentDataPath()
  std::string assetsPath;          // empty: keep Application's current value
  std::string streamingAssetsPath; // empty: keep Application's current value
  unsigned long long seed = 1;     // engine::Random seed
  bool loadPrefs = true;
};

class App {
 public:
  explicit App(const AppConfig& config = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The live App; null when none exists.
  static App* current() { return current_; }

  // Runs one frame that took `unscaledDeltaTime` seconds of real (or simulated) time;
  // `wallClock`: that time was measured as the frame ran (Time::wallClockFrame).
  void Frame(float unscaledDeltaTime, bool wallClock = false);

  // Raises OnApplicationPause / OnApplicationFocus on every live component.
  void Pause(bool paused);
  void Focus(bool focused);

  // Modules are kept in insertion order and run their hooks in that order.
  template <class M, class... Args>
  M* AddModule(Args&&... args) {
    auto owned = std::make_unique<M>(std::forward<Args>(args)...);
    M* module = owned.get();
    modules_.push_back({detail::TypeKey<M>(), std::move(owned)});
    return module;
  }
  template <class M>
  M* GetModule() const {
    for (const auto& entry : modules_)
      if (entry.key == detail::TypeKey<M>()) return static_cast<M*>(entry.module.get());
    return nullptr;
  }
  template <class M>
  static M* Module() {
    return current_ != nullptr ? current_->GetModule<M>() : nullptr;
  }
  // The module of type M, created (default-constructed) on first use. Engine services
  // reach their module this way, so an App has only the modules something used.
  template <class M>
  M* GetOrAddModule() {
    if (M* existing = GetModule<M>()) return existing;
    return AddModule<M>();
  }

  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }
  World& world() { return *world_; }
  SceneRegistry& scenes() { return *scenes_; }
  TemplateRegistry& templates() { return *templates_; }

 private:
  void FixedSteps();

  static App* current_;
  TimeState time_;
  RoutineScheduler routines_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneRegistry> scenes_;
  std::unique_ptr<TemplateRegistry> templates_;
  struct ModuleEntry {
    const void* key;
    std::unique_ptr<AppModule> module;
  };
  std::vector<ModuleEntry> modules_;
};

}  // namespace engine
