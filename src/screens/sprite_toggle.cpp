// SpriteToggle: the switch's picture and the live switches.
#include "screens/sprite_toggle.h"

#include <algorithm>
#include <vector>

#include "platform/app.h"
#include "platform/image.h"

namespace {

// The enabled switches of the running App, in the order they were enabled (the App's own,
// so a relaunch starts with none).
struct LiveToggles final : engine::AppModule {
  std::vector<SpriteToggle*> toggles;
};

std::vector<SpriteToggle*>& Live() { return engine::App::current()->GetOrAddModule<LiveToggles>()->toggles; }

}  // namespace

void SpriteToggle::Start() {
  isActive = Stored();
  ShowSprite();
}

void SpriteToggle::OnEnable() { Live().push_back(this); }

void SpriteToggle::OnDisable() {
  std::vector<SpriteToggle*>& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void SpriteToggle::ShowSprite() {
  if (imageRef != nullptr) imageRef->SetSprite(isActive ? activeSprite : disableSprite);
}

void SpriteToggle::ShowStoredOnEvery() {
  for (SpriteToggle* toggle : Live()) {
    toggle->isActive = toggle->Stored();
    toggle->ShowSprite();
  }
}
