// UIController: the screen hub and the black fade.
#include "screens/ui_controller.h"

#include "framework/tween/tween_extensions.h"
#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "screens/game_ui_controller.h"
#include "screens/main_ui_controller.h"
#include "screens/pause_ui_controller.h"
#include "screens/settings_ui_controller.h"
#include "screens/win_ui_controller.h"

namespace TE = Korvane::TweenExtensions;

// Passes calls from the game to the screens of the one live hub, keeps a list of screens by name,
// and runs the black fade. The setters reach the HUD through an accessor that gives null without a
// hub, so they then do nothing. The list lives in the App and not in the hub, so it survives a
// scene reload. Start and DoHidden share one fade panel and canvas.
UIController* UIController::instance = nullptr;

namespace {

// The screens registered in the running App. It outlives the Game scene's reload (the
// screens of the new scene register again under their names); a relaunch starts empty.
struct ScreenRegistry final : engine::AppModule {
  std::vector<UIController::ScreenEntry> screens;
};

std::vector<UIController::ScreenEntry>& Registry() {
  // The module is created on first use, so screens can register in whatever order they wake; a
  // current App must exist.
  return engine::App::current()->GetOrAddModule<ScreenRegistry>()->screens;
}

}  // namespace

void UIController::RegisterScreen(const ScreenEntry& screen) {
  std::vector<ScreenEntry>& screens = Registry();
  for (ScreenEntry& entry : screens) {
    // Compares the text, not the pointers. Only the pointer to the name is stored, so the name
    // must outlive the entry, as a string literal does.
    if (std::string_view(entry.name) == screen.name) {
      // Overwritten in place, so a screen that registers again after a reload keeps its position
      // in the list.
      entry = screen;
      return;
    }
  }
  screens.push_back(screen);
}

const std::vector<UIController::ScreenEntry>& UIController::Screens() { return Registry(); }

// The result points into the registry's vector; registering a new name may move the entries, so
// don't keep it.
const UIController::ScreenEntry* UIController::FindScreen(std::string_view name) {
  for (const ScreenEntry& entry : Registry())
    if (name == entry.name) return &entry;
  return nullptr;
}

void UIController::Awake() {
  instance = this;
  RegisterScreen({"BlackFade",
                  [] {
                    const engine::Canvas* fade = BlackFadeCanvas();
                    return fade != nullptr && fade->enabled();
                  },
                  nullptr});
}

void UIController::OnDestroy() {
  // A newer hub may already have taken over instance and must stay reachable.
  if (instance == this) instance = nullptr;
}

void UIController::Start() {
  if (blackFadePanel == nullptr || blackFadeCanvas == nullptr) return;
  engine::Canvas* canvas = blackFadeCanvas;
  // The canvas has to be on for the fade to be seen. The scene starts fully black and clears over
  // 0.5 s, after which the canvas is switched off again.
  canvas->SetEnabled(true);
  blackFadePanel->SetColor(engine::Color::Black());
  TE::DOFade(blackFadePanel, 0.0f, 0.5f)->OnComplete([canvas] { canvas->SetEnabled(false); });
}

void UIController::SetLevel(int level) {
  if (GameUIController* hud = GameUI()) hud->SetLevelText(level);
}
void UIController::SetCoins(int coinsAmount) {
  if (GameUIController* hud = GameUI()) hud->SetCoinsAmount(coinsAmount);
}
void UIController::SetKeys(int keysAmount) {
  if (GameUIController* hud = GameUI()) hud->SetKeysAmount(keysAmount);
}
void UIController::CheckShop() {
  if (GameUIController* hud = GameUI()) hud->CheckShop();
}
void UIController::SetReplayButtonVisibility(bool isShown) {
  if (GameUIController* hud = GameUI()) hud->SetReplayButtonVisibility(isShown);
}
void UIController::SetSkipButtonVisibility(bool isShown) {
  if (GameUIController* hud = GameUI()) hud->SetSkipButtonVisibility(isShown);
}
void UIController::HideShopButton() {
  if (GameUIController* hud = GameUI()) hud->HideShopButton();
}
void UIController::ShowShopButton() {
  if (GameUIController* hud = GameUI()) hud->ShowShopButton();
}
void UIController::ShowLevelComplete(int amountOfCoins) {
  if (WinUIController* screen = WinUI()) {
    // The text is set first, so the screen does not appear with an old amount.
    screen->SetAmountOfCoinsText(amountOfCoins);
    screen->Show();
  }
}
void UIController::ShowPauseMenu() {
  // A real pause (the level-complete screen stays reachable through ShowLevelComplete).
  if (PauseUIController* screen = PauseUI()) screen->Show();
}
void UIController::ShowSettings() {}

void UIController::CloseSettings() {
  // Opened from the pause screen, the settings go back to it, not to the start screen.
  if (mainUI != nullptr && !PauseUIController::IsShown()) mainUI->Show();
  if (settingsUI != nullptr) settingsUI->Hide();
}

void UIController::DoHidden(std::function<void()> action) {
  engine::Image* panel = BlackFadePanel();
  engine::Canvas* canvas = BlackFadeCanvas();
  // Without a fade the action still runs, only uncovered and before this call returns.
  if (panel == nullptr || canvas == nullptr) {
    if (action) action();
    return;
  }
  canvas->SetEnabled(true);
  // The action runs once the panel is fully black, 0.3 s after the call, so callers must not
  // expect its effects on return. The fade back starts after the action has returned and takes
  // another 0.3 s, about 0.6 s in all.
  TE::DOFade(panel, 1.0f, 0.3f)->OnComplete([panel, canvas, action] {
    if (action) action();
    TE::DOFade(panel, 0.0f, 0.3f)->OnComplete([canvas] { canvas->SetEnabled(false); });
  });
}
