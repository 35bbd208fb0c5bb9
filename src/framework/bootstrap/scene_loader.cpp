// Scene switching with the fade and the scene callbacks.
#include "framework/bootstrap/scene_loader.h"

#include "framework/bootstrap/initialiser.h"
#include "framework/tween/tween_extensions.h"
#include "platform/log.h"
#include "platform/scene_manager.h"

namespace Korvane {

// Switches scenes through one live loader that the static calls share. LoadScene runs the leave
// callbacks, raises the change event and asks the engine for the scene, either directly or once
// the panel has faded in. The open callbacks are not run from there: they follow the engine's own
// active-scene event, so a scene changed by other means triggers them too. InitModule must have
// run first, since without a loader requests are refused and callback registrations are dropped.
SceneLoader* SceneLoader::instance = nullptr;
std::string SceneLoader::currentScene;

namespace {
constexpr float kFadeSeconds = 0.5f;
}  // namespace

const std::string& SceneLoader::PrevScene() {
  // The function returns a reference, so the empty answer needs storage that outlives the call.
  static const std::string none;
  return instance != nullptr ? instance->prevScene : none;
}

SceneLoader::SceneLoaderCallback& SceneLoader::OnSceneChanged() {
  if (instance != nullptr) return instance->onSceneChanged;
  // Nothing would ever raise a subscription made now; keep it from piling up.
  static SceneLoaderCallback unused;
  engine::Log::Error("[SceneLoader]: no scene loader exists yet; a scene-change handler will not be called");
  unused.Clear();
  return unused;
}

void SceneLoader::InitModule(Initialiser* /*initialiser*/) {
  if (instance != nullptr) {
    engine::Log::Warning("[SceneLoader]: Module already exists!");
    engine::Object::Destroy(this);
    return;
  }
  instance = this;
  CreateFadePanel(Initialiser::SystemCanvas());
  // No LoadScene has named the starting scene, so its name comes from the engine; leave callbacks
  // for it depend on this.
  currentScene = engine::SceneManager::GetActiveScene().name;
  // The handler captures this, so the token is kept for OnDestroy to unsubscribe before the loader
  // is gone.
  sceneChangedToken = engine::SceneManager::activeSceneChanged().Add(
      [this](engine::Scene previous, engine::Scene current) { OnActiveSceneChanged(previous, current); });
}

void SceneLoader::OnDestroy() {
  // A rejected duplicate also ends up here; it never subscribed and must not clear the live
  // loader's pointer.
  if (instance != this) return;
  engine::SceneManager::activeSceneChanged().Remove(sceneChangedToken);
  instance = nullptr;
}

void SceneLoader::CreateFadePanel(engine::Transform* parent) {
  engine::GameObject* panel = engine::GameObject::Create("FadePanel", parent);
  panel->transform()->SetLocalScale(engine::Vector3(1.0f));
  panel->transform()->SetLocalPosition(engine::Vector3(0.0f));
  fadePanel = panel->AddComponent<FadePanelGraphic>();
  fadePanel->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
  fadePanel->raycastTarget = true;
  panel->SetActive(false);
}

void SceneLoader::RunEvents(std::vector<SceneEvent>& events, const std::string& scene) {
  // Last registered first; a callback may add entries (above this index) as it runs.
  for (std::size_t i = events.size(); i-- > 0;) {
    // A callback can shrink the list, for instance by a nested LoadScene that uses up one-shot
    // entries, so the index is checked again on each step.
    if (i >= events.size() || events[i].scene != scene) continue;
    const bool once = events[i].callOnce;
    // Copied because the erase below, or an entry added by the callback itself, can destroy or
    // move the stored one during the call.
    const SceneCallback callback = events[i].callback;
    // Removed before the call, so a nested pass cannot run a one-shot entry twice.
    if (once) events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
    if (callback) callback();
  }
}

void SceneLoader::LoadScene(std::string_view sceneName, SceneTransition transition) {
  const std::string name(sceneName);
  if (!engine::SceneManager::HasScene(name)) {
    engine::Log::Error("[SceneLoader]: Scene " + name + " can't be found!");
    return;
  }
  if (instance == nullptr) {
    engine::Log::Error("[SceneLoader]: no scene loader exists; scene " + name + " is not loaded");
    return;
  }
  // Runs while currentScene still names the scene being left.
  RunEvents(instance->sceneLeaveEvents, currentScene);
  engine::Log::Info("[SceneLoader]: Loading scene: " + name);
  if (transition == SceneTransition::Fade) {
    // The name is captured as an owned copy, since the callback normally runs after LoadScene has
    // returned.
    FadePanel([name] {
      Tween::RemoveAll();
      // The loader may have been destroyed during the fade, so it is looked up again.
      if (instance != nullptr) instance->onSceneChanged.Invoke();
      engine::SceneManager::LoadScene(name);
    });
  } else {
    instance->onSceneChanged.Invoke();
    engine::SceneManager::LoadScene(name);
  }
  // Reached before a fade has finished, so its OnSceneChanged handlers read the new
  // CurrentScene(); without a fade they have already run and read the old one.
  instance->prevScene = currentScene;
  currentScene = name;
}

void SceneLoader::ReloadScene(SceneTransition transition) { LoadScene(std::string(CurrentScene()), transition); }

void SceneLoader::OnSceneOpened(std::string scene, SceneCallback callback, bool callOnce) {
  if (instance != nullptr) instance->sceneOpenEvents.push_back({std::move(scene), std::move(callback), callOnce});
}

void SceneLoader::OnSceneLeave(std::string scene, SceneCallback callback, bool callOnce) {
  if (instance != nullptr) instance->sceneLeaveEvents.push_back({std::move(scene), std::move(callback), callOnce});
}

void SceneLoader::FadePanel(SceneCallback callback) {
  if (instance == nullptr || instance->fadePanel == nullptr) {
    // With no panel to fade the callback still runs, at once, so a scene load is not lost.
    if (callback) callback();
    return;
  }
  FadePanelGraphic* panel = instance->fadePanel;
  // HideFadePanel switched both of these off after the previous fade.
  panel->raycastTarget = true;
  panel->gameObject()->SetActive(true);
  TweenExtensions::DOFade(panel, 1.0f, kFadeSeconds, true)->OnComplete([panel, callback] {
    if (callback) callback();
    // Started after the callback, so the Tween::RemoveAll() in LoadScene's callback does not
    // remove the fade-out.
    TweenExtensions::DOFade(panel, 0.0f, kFadeSeconds, true)->OnComplete([] { HideFadePanel(); });
  });
}

void SceneLoader::HideFadePanel() {
  if (instance == nullptr || instance->fadePanel == nullptr) return;
  instance->fadePanel->raycastTarget = false;
  instance->fadePanel->gameObject()->SetActive(false);
}

void SceneLoader::OnActiveSceneChanged(const engine::Scene& /*previous*/, const engine::Scene& current) {
  RunEvents(sceneOpenEvents, current.name);
}

}  // namespace Korvane
