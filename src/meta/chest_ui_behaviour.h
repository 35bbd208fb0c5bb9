// ChestUIBehaviour: one chest of the chest room: closed, or open showing the coins or
// the skin it held.
#pragma once

#include <string>

#include "platform/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Korvane {
class BaseButton;
}

namespace Korvane::UI {

class ChestUIBehaviour final : public engine::Behaviour {
 public:
  enum class Reward { None, Coins, Item };

  BaseButton* buttonRef = nullptr;
  engine::GameObject* chestImageObject = nullptr;
  engine::GameObject* itemRewardPanel = nullptr;
  engine::Image* itemRewardImage = nullptr;
  engine::GameObject* coinsRewardPanel = nullptr;
  engine::Text* coinRewardText = nullptr;

  // What it showed when opened (for the driver's state).
  Reward reward = Reward::None;
  int rewardCoins = 0;
  int rewardProductId = -1;

  // Closed and tappable again.
  void Reset();
  void OpenItemReward(const std::string& sprite, int productId);
  void OpenCoinReward(int amount);
  // The chest's button: the click sound, then the room's OnChestClick.
  void OnChestClick();
};

}  // namespace Korvane::UI
