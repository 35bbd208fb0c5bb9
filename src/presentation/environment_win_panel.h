// EnvironmentWinPanel: the world-space panel on the board after a level: headline, coin
// icon with its counter, the five-fold reward button and the no-thanks text. The coin
// icon is where the reward coins fly.
#pragma once

#include "level/level.h"
#include "platform/game_object.h"

namespace engine {
class BoxCollider;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class EnvironmentWinPanel final : public engine::Behaviour {
 public:
  engine::GameObject* winCanvas = nullptr;
  engine::CanvasGroup* winCanvasGroup = nullptr;
  engine::RectTransform* winCanvasRect = nullptr;
  engine::Text* perfectText = nullptr;
  engine::Image* coinImage = nullptr;
  engine::Text* coinsText = nullptr;
  engine::Image* getX3Button = nullptr;  // the button's image; the Button is on its object
  engine::Text* getX3ButtonText = nullptr;
  engine::Image* videoImage = nullptr;
  engine::Text* noThanksText = nullptr;
  engine::BoxCollider* buttonCollider = nullptr;
  bool isBouncingCoin = false;

  engine::Vector3 CoinGatherPoint() const;
  void Show(const Level& level);
  void SetCoinsAmount(int amount);
  void BounceCoin();
  void ShowButtons();
  void HideWinCanvas();
  void Init(const EnvironmentWinPanel& refference);
};
