// The sprite registry of the running App.
#include "platform/sprite.h"

#include <algorithm>

#include "platform/detail/ui_module.h"
#include "platform/log.h"

namespace engine {

namespace {

// Keeps named sprites in the UI module's list, where adding and finding both go through one linear
// search for the exact name. Each sprite has its own allocation, so pointers handed out stay valid
// while the list grows.
Sprite* Lookup(std::string_view name) {
  for (auto& sprite : UIModule::Get().sprites)
    if (sprite->name == name) return sprite.get();
  return nullptr;
}

}  // namespace

const Sprite* Sprites::Add(const Sprite& sprite) {
  if (Sprite* existing = Lookup(sprite.name)) {
    *existing = sprite;
    return existing;
  }
  auto& sprites = UIModule::Get().sprites;
  sprites.push_back(std::make_unique<Sprite>(sprite));
  return sprites.back().get();
}

const Sprite* Sprites::Find(std::string_view name) {
  if (const Sprite* sprite = Lookup(name)) return sprite;
  auto& reported = UIModule::Get().reportedMissingSprites;
  // The name is recorded at its first miss, so code that asks for it every frame does not flood
  // the log.
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::Warning("[Sprites]: no sprite named \"" + std::string(name) + "\"");
  }
  return nullptr;
}

bool Sprites::Contains(std::string_view name) { return Lookup(name) != nullptr; }
int Sprites::count() { return static_cast<int>(UIModule::Get().sprites.size()); }

}  // namespace engine
