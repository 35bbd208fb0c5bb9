// GameWiring: the one place where the layers of the game meet. The layers below hand
// data down through narrow contexts and report up through events (board/board_context.h,
// presentation/presentation_context.h, game/game_events.h); Connect() fills the contexts
// with the game's facades and subscribes the layers above to the events. Once per App:
// the game scene calls it before it builds anything, and again on a reload changes nothing.
#pragma once

namespace GameWiring {

void Connect();

}  // namespace GameWiring
