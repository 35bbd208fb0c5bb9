// NoAdsButton: the registry of remove-ads buttons.
#include "screens/no_ads_button.h"

#include <algorithm>

#include "game/game_controller.h"
#include "platform/app.h"

namespace {

// The buttons of the running App (a scene load destroys them, and each leaves the list).
struct NoAdsButtons final : engine::AppModule {
  std::vector<NoAdsButton*> list;
};

}  // namespace

std::vector<NoAdsButton*>& NoAdsButton::buttons() { return engine::App::current()->GetOrAddModule<NoAdsButtons>()->list; }

void NoAdsButton::Awake() { buttons().push_back(this); }

void NoAdsButton::Start() {
  if (GameController::NoAds()) gameObject()->SetActive(false);
}

void NoAdsButton::OnDestroy() {
  // A scene load destroys the buttons; the list must not keep them.
  std::vector<NoAdsButton*>& list = buttons();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NoAdsButton::Disable() {
  for (NoAdsButton* button : buttons()) button->gameObject()->SetActive(false);
}
