// ClickZone: opening, closing and the click.
#include "framework/widgets/click_zone.h"

#include <string>

#include "platform/log.h"

namespace Korvane {

// Routes static calls to the one live zone in the scene. Awake publishes that zone and hides it,
// Open shows it, and both a click and Close end in CloseZone. The open flag decides whether a call
// changes anything, and the callback hears of openings and closings.
ClickZone* ClickZone::instance = nullptr;

void ClickZone::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void ClickZone::OnDestroy() {
  // A newer zone may have taken the pointer already, and it must stay reachable.
  if (instance == this) instance = nullptr;
}

bool ClickZone::Exists(const char* operation) {
  if (instance != nullptr) return true;
  engine::Log::Error(std::string("[ClickZone]: ") + operation + " without a click zone in the scene");
  return false;
}

ClickZone::ClickCallback ClickZone::OnZoneClick() { return instance != nullptr ? instance->onZoneClick : nullptr; }

void ClickZone::SetOnZoneClick(ClickCallback callback) {
  if (Exists("OnZoneClick")) instance->onZoneClick = std::move(callback);
}

void ClickZone::Notify(bool opened) const {
  // Calling an empty std::function throws, so a zone without a callback stays silent.
  if (onZoneClick) onZoneClick(opened);
}

void ClickZone::Open() {
  if (!Exists("Open")) return;
  ClickZone* zone = instance;
  if (zone->isOpened) {
    zone->Notify(false);
    return;
  }
  zone->gameObject()->SetActive(true);
  zone->Notify(true);
  zone->isOpened = true;
}

void ClickZone::CloseZone() {
  if (!isOpened) return;
  gameObject()->SetActive(false);
  Notify(false);
  isOpened = false;
}

void ClickZone::Close() {
  if (Exists("Close")) instance->CloseZone();
}

void ClickZone::OnPointerClick(engine::PointerEventData& /*eventData*/) { CloseZone(); }

}  // namespace Korvane
