// KorvaneToggle: value, sprite and click.
#include "framework/widgets/korvane_toggle.h"

#include "platform/image.h"
#include "platform/log.h"

namespace Korvane {

// Keeps the sprite in step with the flag: clicks flip it through SetValue, and a missing image is
// logged here and skipped when drawing.
void KorvaneToggle::Awake() {
  image = GetComponent<engine::Image>();
  if (image == nullptr) engine::Log::Error("[KorvaneToggle]: \"" + transform()->Path() + "\" has no image to show its state");
  ShowSprite();
}

void KorvaneToggle::ShowSprite() {
  if (image != nullptr) image->SetSprite(value ? trueSprite : falseSprite);
}

void KorvaneToggle::SetValue(bool newValue) {
  value = newValue;
  if (!clickOnly) onValueChange.Invoke(value);
  ShowSprite();
}

void KorvaneToggle::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!interactable) return;
  SetValue(!value);
  // SetValue stays silent in this mode, so the click raises the event itself, once either way.
  if (clickOnly) onValueChange.Invoke(value);
}

}  // namespace Korvane
