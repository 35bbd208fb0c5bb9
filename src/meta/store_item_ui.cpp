// Store tiles.
#include "meta/store_item_ui.h"

#include "meta/store_controller.h"
#include "meta/store_ui_controller.h"
#include "platform/image.h"
#include "platform/log.h"
#include "sound/game_audio_controller.h"

namespace Korvane::UI {

void StoreItemUI::Init(StoreProduct* productRef, bool isSelected) {
  product = productRef;
  UpdateItem(isSelected);
}

void StoreItemUI::UpdateItem(bool isSelected) {
  if (product == nullptr) {
    engine::Log::Error("Store Items is not initialized.");
    return;
  }
  SetHighlightState(isSelected);
  if (productImage == nullptr) return;
  if (product->IsUnlocked()) {
    productImage->SetSprite(product->UnlockedIcon());
    productImage->SetColor(engine::Color::White());
  } else {
    productImage->SetSprite(product->LockedIcon());
    productImage->SetColor(lockedImageColor);
  }
}

void StoreItemUI::SetHighlightState(bool active) {
  if (outlineImage != nullptr) outlineImage->SetColor(active ? outlineColorSelected : outlineColorNeutral);
}

void StoreItemUI::OnClick() {
  if (product == nullptr || !StoreUIController::CanInteract() || !product->IsUnlocked()) return;
  GameAudioController::PlayButtonAudio();
  if (StoreController::GetSelectedProduct(product->Type()) != product) StoreUIController::ChangePreview(product);
  // The new choice is written at once: the game applies it now, and a kill must not
  // leave the store naming another skin than the one the game shows.
  if (StoreController::TryToSelectProduct(product->ID())) StoreController::Save();
  // Applied even when it was selected already: a tap on the selected tile re-applies it.
  ApplySkin(*product);
}

}  // namespace Korvane::UI
