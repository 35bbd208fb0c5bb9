// The store pages' drag handler: hands the pointer's travel to the store screen.
#include "meta/store_pages_swipe.h"

#include "meta/store_ui_controller.h"

namespace Korvane::UI {

void StorePagesSwipe::OnBeginDrag(engine::PointerEventData& eventData) {
  StoreUIController::OnBeginDrag(eventData.position.x - eventData.pressPosition.x);
}

void StorePagesSwipe::OnDrag(engine::PointerEventData& eventData) {
  StoreUIController::OnDrag(eventData.position.x - eventData.pressPosition.x);
}

void StorePagesSwipe::OnEndDrag(engine::PointerEventData& eventData) {
  StoreUIController::OnEndDrag(eventData.position.x - eventData.pressPosition.x);
}

}  // namespace Korvane::UI
