// UIController: the hub through which the game talks to its screens: the HUD, the
// start screen, the level-complete and settings screens and the black fade. Static facades forward to the
// screens of the one live hub; without a hub they do nothing. Every screen also registers
// with the hub by name (the store and the chest room too), which is how the driver lists
// the open screens and opens one by name.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/game_object.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine
class GameUIController;
class MainUIController;
class PauseUIController;
class SettingsUIController;
class WinUIController;

class UIController final : public engine::Behaviour {
 public:
  static UIController* instance;

  // A screen by name. Both functions reach the live screen through its static entry
  // points, so an entry outlives its screen safely: a screen that is not in the scene is
  // closed and does not open.
  struct ScreenEntry {
    const char* name;
    bool (*isOpen)();
    bool (*open)();  // false: no such screen in the scene; null: it opens only with the game's flow
  };
  // Called once from the screen's Awake; a second registration of a name replaces the first.
  static void RegisterScreen(const ScreenEntry& screen);
  // The entry of a screen the hub holds, reached through its accessor (`&MainUI`): open
  // while its canvas is on, opened by its Show().
  template <auto Screen>
  static ScreenEntry HubScreen(const char* name) {
    using T = std::remove_pointer_t<decltype(Screen())>;
    return {name, [] { return T::CanvasOn(Screen()); }, [] {
              T* screen = Screen();
              if (screen != nullptr) screen->Show();
              return screen != nullptr;
            }};
  }
  // Every registered screen, in the order they first registered.
  static const std::vector<ScreenEntry>& Screens();
  static const ScreenEntry* FindScreen(std::string_view name);

  engine::Image* blackFadePanel = nullptr;
  engine::Canvas* blackFadeCanvas = nullptr;
  MainUIController* mainUI = nullptr;
  WinUIController* winUI = nullptr;            // the level-complete screen
  SettingsUIController* settingsUI = nullptr;  // the full-screen settings (never opened)
  GameUIController* gameUI = nullptr;
  PauseUIController* pauseUI = nullptr;       // the HUD's pause button opens it

  static engine::Image* BlackFadePanel() { return instance != nullptr ? instance->blackFadePanel : nullptr; }
  static engine::Canvas* BlackFadeCanvas() { return instance != nullptr ? instance->blackFadeCanvas : nullptr; }
  static MainUIController* MainUI() { return instance != nullptr ? instance->mainUI : nullptr; }
  static WinUIController* WinUI() { return instance != nullptr ? instance->winUI : nullptr; }
  static SettingsUIController* SettingsUI() { return instance != nullptr ? instance->settingsUI : nullptr; }
  static GameUIController* GameUI() { return instance != nullptr ? instance->gameUI : nullptr; }
  static PauseUIController* PauseUI() { return instance != nullptr ? instance->pauseUI : nullptr; }

  static void SetLevel(int level);
  static void SetCoins(int coinsAmount);
  static void SetKeys(int keysAmount);
  static void CheckShop();
  static void SetReplayButtonVisibility(bool isShown);
  static void SetSkipButtonVisibility(bool isShown);
  static void HideShopButton();
  static void ShowShopButton();
  static void ShowLevelComplete(int amountOfCoins);
  static void ShowPauseMenu();
  static void ShowSettings();
  void CloseSettings();
  // Runs `action` behind the black fade.
  static void DoHidden(std::function<void()> action);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
