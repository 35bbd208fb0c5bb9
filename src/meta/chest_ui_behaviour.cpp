// Chests of the chest room.
#include "meta/chest_ui_behaviour.h"

#include "framework/widgets/base_button.h"
#include "meta/chest_room_controller.h"
#include "platform/image.h"
#include "platform/text.h"
#include "sound/game_audio_controller.h"

namespace Korvane::UI {

namespace {

// Switches one chest between closed and open by showing and hiding its image and two reward
// panels. Each Open method locks the button, shows its own panel, hides the other and records the
// reward; Reset reverses this and clears the record. Widget pointers may be null and are then
// skipped, while the recorded fields are still written.
void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void ChestUIBehaviour::Reset() {
  if (buttonRef != nullptr) buttonRef->SetInteractable(true);
  SetShown(chestImageObject, true);
  SetShown(itemRewardPanel, false);
  SetShown(coinsRewardPanel, false);
  reward = Reward::None;
  rewardCoins = 0;
  rewardProductId = -1;
}

void ChestUIBehaviour::OpenItemReward(const std::string& sprite, int productId) {
  if (buttonRef != nullptr) buttonRef->SetInteractable(false);
  SetShown(chestImageObject, false);
  SetShown(coinsRewardPanel, false);
  SetShown(itemRewardPanel, true);
  if (itemRewardImage != nullptr) itemRewardImage->SetSprite(sprite);
  // rewardCoins is not touched here, so reward decides which of the two value fields applies.
  reward = Reward::Item;
  rewardProductId = productId;
}

void ChestUIBehaviour::OpenCoinReward(int amount) {
  if (buttonRef != nullptr) buttonRef->SetInteractable(false);
  SetShown(chestImageObject, false);
  SetShown(itemRewardPanel, false);
  SetShown(coinsRewardPanel, true);
  if (coinRewardText != nullptr) coinRewardText->SetText(std::to_string(amount));
  reward = Reward::Coins;
  rewardCoins = amount;
}

void ChestUIBehaviour::OnChestClick() {
  GameAudioController::PlayButtonAudio();
  // The chest does not open itself: it passes its own pointer so the controller knows which one
  // was tapped.
  ChestRoomController::OnChestClick(this);
}

}  // namespace Korvane::UI
