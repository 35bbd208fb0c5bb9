// GameSettingsKeys: the settings the game keeps between launches (progress, balances,
// skins, the no-ads purchase) with their defaults, declared to the framework's store.
#pragma once

namespace GameSettingsKeys {

// Declares the game's keys (once per process is enough; again changes nothing). The game
// scene's registration calls it before anything reads a setting.
void Declare();

}  // namespace GameSettingsKeys
