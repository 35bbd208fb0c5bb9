// GameScene: the one scene of the game, built in code as an editor would hold it: the
// bootstrap object first (initialiser, system canvas, audio), the event system, the
// pool manager with the key and coin pools, the camera rig, the game and level
// controllers with the spawner, the screens (touch surface, HUD, start screen, black
// fade), the consent panel and the environment root. Register() loads the data assets and
// registers the templates, the services and the scene with the live App; Launch() also
// loads the scene.
#pragma once

#include <memory>
#include <string>

class LevelDatabase;
struct GameConfigurations;
class TutorialDatabase;

class GameScene {
 public:
  static constexpr const char* SCENE_NAME = "Game";
  static constexpr const char* LEVELS_FILE = "levels.json";
  // Its compact form, which the build derives into the streaming assets (read at start
  // while it matches the JSON; level/level_database_compact.h).
  static constexpr const char* LEVELS_COMPACT_FILE = "levels.bin";
  static constexpr const char* CONFIGURATIONS_FILE = "game_configurations.json";
  static constexpr const char* PALETTES_FILE = "color_palettes.json";
  static constexpr const char* NO_LEVELS_MESSAGE = "No level could be loaded. Please reinstall the game.";

  // The data assets of this build's source tree (or the web build's preloaded folder).
  static std::string DefaultDataAssetsPath();
  // Uses Application::dataAssetsPath(), set to the default first when empty. `release`
  // is the game controller's release switch (analytics events are sent only with it on).
  static void Register(bool release = true);
  // The data assets of the scene, held by its builder in the App's scene registry: every
  // build of the scene (the consent question rebuilds it) uses the same ones.
  struct Content {
    std::shared_ptr<const LevelDatabase> database;
    std::shared_ptr<const GameConfigurations> configurations;
    std::shared_ptr<const TutorialDatabase> tutorials;
    bool release = true;
  };
  // Register in its two halves, for a launch in steps: the data assets read (the level
  // database the largest), then the templates, services, screens and the scene
  // registered with them.
  static Content LoadData(bool release = true);
  static void RegisterLoaded(Content content);
  static void Launch(bool release = true);
};
