// The board context's readers of the data assets, with their empty defaults.
#include "board/board_context.h"

const LevelDatabase& BoardContext::Database() const {
  static const LevelDatabase empty;
  return database ? database() : empty;
}

const GameConfigurations& BoardContext::Configurations() const {
  static const GameConfigurations defaults;
  return configurations ? configurations() : defaults;
}
