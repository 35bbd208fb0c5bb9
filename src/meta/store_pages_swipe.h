// StorePagesSwipe: the drag handler on the store's pages holder. A drag that starts on a
// tile or between the tiles moves the pages with the finger and, when it ends, turns the
// page (StoreUIController::OnBeginDrag / OnDrag / OnEndDrag decide).
#pragma once

#include "platform/game_object.h"
#include "platform/ui_events.h"

namespace Korvane::UI {

class StorePagesSwipe final : public engine::Behaviour,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace Korvane::UI
