// What the headless driver reads of the tutorial, the settings and the level-complete
// screen: the "tutorial", "settings" and "winUI" parts of its state (fields in
// docs/sim.md).
#pragma once

#include <nlohmann/json.hpp>

class ScreensDriver {
 public:
  // state.tutorial: active, the level it belongs to, step and steps count, the expected
  // car (list index) and direction, the canvas and the pointer (alpha, screen point).
  static nlohmann::json TutorialState();
  // state.settings: the stored switches, the switches' pictures, and the column (open,
  // sliding, and each entry's name, shown and position).
  static nlohmann::json SettingsState();
  // state.winUI: shown, the title, the pending reward and its text.
  static nlohmann::json WinUIState();
  // state.layout: the board's free rectangle, the banner, the HUD's scale and room, and
  // how large the win panel's texts and button are on screen.
  static nlohmann::json LayoutState();
};
