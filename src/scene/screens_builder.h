// ScreensBuilder: the scene content of the tutorial, the settings and the level-complete
// screen: the tutorial database (assets/tutorials.json) and its pointer canvas; the HUD's
// settings button with its drop-down column and the pause button (bound to the
// level-complete screen, docs/screens.md); the level-complete screen; the full-screen
// settings screen (never opened by the game); and the start screen's tap catcher.
#pragma once

#include <memory>

class GDPRController;
class LevelDatabase;
class TutorialDatabase;
class UIController;

class ScreensBuilder {
 public:
  // Loads the tutorial database, checked against `levels`.
  static std::shared_ptr<const TutorialDatabase> LoadTutorials(const LevelDatabase& levels);
  // Builds everything into the game scene; the hub's HUD and start screen exist. The
  // scene holds `tutorials` for as long as it can be built.
  static void Build(UIController* hub, GDPRController* consent, const TutorialDatabase* tutorials);
};
