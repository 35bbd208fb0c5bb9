// EnvironmentWinPanel: the world-space panel on the board after a level: headline
// ("PERFECT!" only for a level won at par, else "COMPLETE!"), coin icon with its counter,
// the stars the player earned, the five-fold reward button and the no-thanks text. The
// coin icon is where the reward coins fly.
#pragma once

#include <string>

#include "level/level.h"
#include "platform/math.h"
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
  // The least sizes on screen, in density-independent pixels (160 per inch), whatever
  // the board: the headline and the amount, the reward button's caption, the
  // "tap to continue" line, and the reward button's height (7 mm, a comfortable tap).
  static constexpr float kMinTitleDp = 28.0f;
  static constexpr float kMinCoinsDp = 28.0f;
  static constexpr float kMinButtonTextDp = 18.0f;
  static constexpr float kMinNoThanksDp = 16.0f;
  static constexpr float kMinButtonDp = 44.0f;

  engine::GameObject* winCanvas = nullptr;
  engine::CanvasGroup* winCanvasGroup = nullptr;
  engine::RectTransform* winCanvasRect = nullptr;
  static constexpr const char* kPerfect = "PERFECT!";
  static constexpr const char* kComplete = "COMPLETE!";

  engine::Text* perfectText = nullptr;
  engine::Image* stars[3] = {nullptr, nullptr, nullptr};  // lit up to the stars earned
  engine::Image* coinImage = nullptr;
  engine::Text* coinsText = nullptr;
  engine::Image* getX3Button = nullptr;  // the button's image; the Button is on its object
  engine::Text* getX3ButtonText = nullptr;
  engine::Image* videoImage = nullptr;
  engine::Text* noThanksText = nullptr;
  engine::BoxCollider* buttonCollider = nullptr;
  bool isBouncingCoin = false;

  engine::Vector3 CoinGatherPoint() const;
  // `earned`: 1 to 3 stars, 0 for a skipped level (no stars shown).
  void Show(const Level& level, int earned);
  int StarsShown() const { return starsShown_; }
  void SetCoinsAmount(int amount);
  void BounceCoin();
  void ShowButtons();
  void HideWinCanvas();
  void Init(const EnvironmentWinPanel& refference);

  static constexpr engine::Color kStarLit{1.0f, 0.76f, 0.0f, 1.0f};
  static constexpr engine::Color kStarDim{1.0f, 1.0f, 1.0f, 0.3f};

  void LateUpdate() override;

 private:
  // Sizes and places everything for `level` on the screen of now, with `headline` on top.
  void Arrange(const Level& level, const std::string& headline);
  const Level* shownLevel_ = nullptr;
  engine::Rect arrangedScreen_, arrangedFree_;  // what the last arrangement was made for
  int starsShown_ = 0;
};
