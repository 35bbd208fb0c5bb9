// ClickZone: a full-screen catcher of one click, opened by code. Open() shows it (and
// tells OnZoneClick true); a click on it or Close() hides it again (OnZoneClick false).
// Open() on a zone already open only tells OnZoneClick false.
#pragma once

#include <functional>

#include "platform/game_object.h"
#include "platform/ui_events.h"

namespace Korvane {

class ClickZone final : public engine::Behaviour, public engine::IPointerClickHandler, public engine::IPressable {
 public:
  using ClickCallback = std::function<void(bool isOpened)>;

  // The live zone: set on creation (which also hides it).
  static ClickZone* instance;

  ClickCallback onZoneClick;
  bool isOpened = false;

  static ClickCallback OnZoneClick();
  static void SetOnZoneClick(ClickCallback callback);
  static void Open();
  static void Close();

  void OnPointerClick(engine::PointerEventData& eventData) override;
  bool IsPressable() const override { return isOpened; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static bool Exists(const char* operation);
  void Notify(bool opened) const;
  void CloseZone();
};

}  // namespace Korvane
