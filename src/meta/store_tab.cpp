// Store tabs.
#include "meta/store_tab.h"

#include "meta/store_ui_controller.h"
#include "platform/image.h"
#include "platform/text.h"
#include "sound/game_audio_controller.h"

namespace Korvane::UI {

void StoreTab::SetActiveState(bool active) {
  if (frontPanelImage != nullptr) frontPanelImage->SetColor(active ? frontSelectedColor : frontNeutralColor);
  if (backPanelImage != nullptr) {
    backPanelImage->SetColor(active ? backSelectedColor : backNeutralColor);
    const std::string& sprite = active ? selectedPanelSprite : neutralPanelSprite;
    // An empty name keeps the sprite already shown, so a tab without panel sprites changes only
    // its colours.
    if (!sprite.empty()) backPanelImage->SetSprite(sprite);
  }
  if (text != nullptr) text->SetColor(active ? selectedTextColor : neutralTextColor);
}

void StoreTab::OnClick() {
  // Checked before the sound, so a press during an animation is silent. A press on the tab already
  // open does sound, but OnTabPressed then returns at once.
  if (!StoreUIController::CanInteract()) return;
  GameAudioController::PlayButtonAudio();
  StoreUIController::OnTabPressed(type);
}

}  // namespace Korvane::UI
