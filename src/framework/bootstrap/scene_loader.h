// SceneLoader: loads scenes by name, with or without a fade through a full-screen panel;
// keeps the current and previous scene names; calls callbacks registered for entering
// or leaving a named scene; raises OnSceneChanged just before a scene is replaced.
//
// With the fade, LoadScene changes the names at once, fades the panel in over 0.5 s of
// unscaled time, then removes every tween, raises OnSceneChanged, loads the scene and
// fades out again. Without it, OnSceneChanged is raised and the scene loaded at once
// (the engine replaces the scene at the end of the frame).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bootstrap/fade_panel_graphic.h"
#include "platform/event.h"
#include "platform/scene_manager.h"
#include "platform/game_object.h"

namespace Korvane {

class Initialiser;

class SceneLoader final : public engine::Behaviour {
 public:
  enum class SceneTransition { None = 0, Fade = 1 };
  using SceneCallback = std::function<void()>;
  using SceneLoaderCallback = engine::Event<>;

  struct SceneEvent {
    std::string scene;
    SceneCallback callback;
    bool callOnce = false;  // removed after its first call
  };

  // The live loader; every static operation acts on it.
  static SceneLoader* instance;

  std::vector<SceneEvent> sceneOpenEvents;
  std::vector<SceneEvent> sceneLeaveEvents;
  FadePanelGraphic* fadePanel = nullptr;
  SceneLoaderCallback onSceneChanged;

  static const std::string& CurrentScene() { return currentScene; }
  static const std::string& PrevScene();
  // Handlers run in subscription order just before a scene is replaced. Subscribe after
  // the loader exists (the bootstrap makes it before the scene's components).
  static SceneLoaderCallback& OnSceneChanged();

  // An unknown name logs "[SceneLoader]: Scene NAME can't be found!" and changes nothing.
  static void LoadScene(std::string_view sceneName, SceneTransition transition = SceneTransition::Fade);
  static void ReloadScene(SceneTransition transition = SceneTransition::Fade);
  // Entries are appended and never de-duplicated; they run from the last one to the first.
  static void OnSceneOpened(std::string scene, SceneCallback callback, bool callOnce = false);
  static void OnSceneLeave(std::string scene, SceneCallback callback, bool callOnce = false);
  // Fades the panel in, calls `callback`, and fades it out again.
  static void FadePanel(SceneCallback callback);
  // Hides the panel at once.
  static void HideFadePanel();

  // Registers the loader (a second one logs "[SceneLoader]: Module already exists!" and
  // removes itself), makes the fade panel under the system canvas and follows the
  // engine's scene changes.
  void InitModule(Initialiser* initialiser);
  // The panel: a "FadePanel" object covering its parent, transparent black, inactive.
  void CreateFadePanel(engine::Transform* parent);

  void OnDestroy() override;

 private:
  void OnActiveSceneChanged(const engine::Scene& previous, const engine::Scene& current);
  static void RunEvents(std::vector<SceneEvent>& events, const std::string& scene);

  static std::string currentScene;
  std::string prevScene;
  engine::EventToken sceneChangedToken = 0;
};

}  // namespace Korvane
