// GameEvents: what the game's flow tells the screens and the store above it, one per
// App: the progress the HUD shows, its buttons, the level the tutorial follows, and the
// chest room the next-level rule opens. The scene connects them (scene/game_wiring.cpp);
// unconnected, the flow runs without a HUD, a tutorial or a chest room.
#pragma once

#include <functional>

#include "level/level.h"
#include "platform/app.h"
#include "platform/event.h"

class GameEvents final : public engine::AppModule {
 public:
  // The running App's events, made on first use.
  static GameEvents& Current() { return *engine::App::current()->GetOrAddModule<GameEvents>(); }

  engine::Event<int> CoinsChanged;  // the balance after a change
  engine::Event<int> KeysChanged;   // the keys after a change
  engine::Event<int> LevelChanged;  // the level counter shown
  engine::Event<> ShopOfferChanged;  // coins or skins changed: whether the shop's marker shows
  engine::Event<bool> ReplayButtonShown;
  engine::Event<bool> SkipButtonShown;
  engine::Event<bool> ShopButtonShown;
  engine::Event<const Level&> LevelReady;  // the cars of a level stand on the board
  // A level begun with a transition: whether its tutorial will start once the cars are in
  // (the HUD's buttons then stay away meanwhile).
  std::function<bool(const Level&)> tutorialExpected;

  // Whether the chest room can open, and opening it with the balance shown; it calls
  // `closed` when the player leaves it.
  std::function<bool()> chestRoomAvailable;
  std::function<void(int coins, std::function<void()> closed)> openChestRoom;
};
