// The bootstrap sequence.
#include "framework/bootstrap/initialiser.h"

#include "platform/log.h"
#include "platform/scene_manager.h"

namespace Korvane {

namespace {
// Runs the bootstrap once: the first initialiser publishes its object and canvas here, runs the
// modules and removes itself, while a later one destroys its object. Publishing precedes the
// modules because the scene loader asks for the canvas as it starts.
engine::Ref<engine::GameObject> systemCanvasObject;
engine::Ref<engine::GameObject> initialiserObject;
}  // namespace

engine::Transform* Initialiser::SystemCanvas() {
  engine::GameObject* canvas = systemCanvasObject.get();
  return canvas != nullptr ? canvas->transform() : nullptr;
}

engine::GameObject* Initialiser::InitialiserGameObject() { return initialiserObject.get(); }

void Initialiser::Awake() {
  if (initSettings == nullptr) {
    engine::Log::Error("[Initialiser]: no ProjectInitSettings set; the bootstrap cannot run");
    return;
  }
  // Tested before anything is published, so a duplicate cannot replace the references to the first
  // object.
  if (initSettings->IsInititalized()) {
    engine::Log::Info("[Initialiser]: Game is already initialized!");
    engine::Object::Destroy(gameObject());
    return;
  }
  systemCanvasObject = systemCanvas != nullptr ? systemCanvas->gameObject() : nullptr;
  initialiserObject = gameObject();
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  initSettings->Init(this);
  // Only the component goes; the object stays, with the services on it.
  engine::Object::Destroy(this);
}

}  // namespace Korvane
