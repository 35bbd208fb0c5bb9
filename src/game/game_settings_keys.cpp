// The game's settings table.
#include "game/game_settings_keys.h"

#include "framework/settings/game_settings_prefs.h"

namespace GameSettingsKeys {

void Declare() {
  Korvane::GameSettingsPrefs::Declare({
      // Progress counters are never negative (a damaged or edited file reads as 0).
      {"current_level_id", 0, 0},
      {"actual_level_id", 0, 0},
      {"car_skin_id", 0},
      {"environment_skin_id", 9},
      {"coins_count_id", 0, 0},
      {"keys_count_id", 0, 0},
      {"last_key_pickup_level_id", 0},
      {"no_ads", false},
  });
}

}  // namespace GameSettingsKeys
