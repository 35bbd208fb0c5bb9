// PresentationContext: the environment on screen and what its win sequence reports up to
// the game, one per App. The level controller sets the environment; the scene connects the
// events to the game (scene/game_wiring.cpp).
#pragma once

#include "platform/app.h"
#include "platform/event.h"

class EnvironmentController;

class PresentationContext final : public engine::AppModule {
 public:
  // The running App's context, made on first use.
  static PresentationContext& Current() { return *engine::App::current()->GetOrAddModule<PresentationContext>(); }

  // The environment of the level on the board (null between levels).
  EnvironmentController* environment = nullptr;

  engine::Event<int> RewardCredited;        // the win sequence's coins are the player's
  engine::Event<bool> RewardVideoAnswered;  // the reward video offer was watched (true) or declined
  engine::Event<> WinContinued;             // the win sequence is over: on to the next level
};
