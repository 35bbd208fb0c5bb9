// PurchaseNotice: a short line over the game saying how a purchase or a restore ended,
// once the store's own dialog is gone: "PURCHASES RESTORED", "COULD NOT RESTORE
// PURCHASES" or "PURCHASE FAILED" (a purchase the player cancelled says nothing). Without
// it a restore changed nothing a player could see, whether it worked or not. It fades in,
// stays two seconds and fades out, on unscaled time; it takes no taps.
#pragma once

#include <string>

#include "framework/tween/tween_case.h"
#include "platform/event.h"
#include "platform/game_object.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class PurchaseNotice final : public engine::Behaviour {
 public:
  static constexpr const char* kRestored = "PURCHASES RESTORED";
  static constexpr const char* kRestoreFailed = "COULD NOT RESTORE PURCHASES";
  static constexpr const char* kPurchaseFailed = "PURCHASE FAILED";
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kShownSeconds = 2.0f;

  engine::Text* text = nullptr;
  engine::CanvasGroup* group = nullptr;  // the notice's alpha: 0 while none shows

  // The line shown now ("" while none shows).
  const std::string& Message() const;
  void Show(const std::string& message);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Run();
  engine::EventToken restoredToken_ = 0, failedToken_ = 0;
  Korvane::TweenHandle fade_;
};
