// Palette lookups of the game configuration.
#include "level/game_configurations.h"

#include "platform/random.h"

engine::Color GameConfigurations::GetMovableBodyColor(int index) const {
  if (index < 0 || index >= ColorsCount()) return engine::Color::White();
  return bodyColors[static_cast<std::size_t>(index)];
}

engine::Color GameConfigurations::GetRandomMovableBodyColor() const {
  // An empty palette would index nothing; white is the lookup's own fallback.
  if (bodyColors.empty()) return engine::Color::White();
  return GetMovableBodyColor(engine::Random::Range(0, ColorsCount()));
}
