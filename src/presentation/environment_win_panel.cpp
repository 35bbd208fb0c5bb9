// EnvironmentWinPanel: layout for the board, the coin counter and the buttons.
#include "presentation/environment_win_panel.h"

#include "board/board_context.h"
#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "presentation/camera_controller.h"
#include "platform/application.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "platform/rect_transform.h"
#include "platform/text.h"

namespace TE = Korvane::TweenExtensions;
using engine::Mathf;
using Korvane::Ease;

namespace {

// The panel's proportions in its unit u: font sizes (ems) of the headline (2u / 200 x
// 126), the amount (0.625 x 1.4), the button's caption (0.32 x 2.5) and the last line
// (1.1 / 100 x 72); the button's height and the caption's room beside the video sign.
constexpr float kTitleEm = 1.26f;
constexpr float kCoinsEm = 0.875f;
constexpr float kButtonTextEm = 0.8f;
constexpr float kNoThanksEm = 0.792f;
constexpr float kButtonHeight = 2.0f;
constexpr float kButtonTextWidth = 2.7f;
constexpr float kCanvasUnit = 0.01f;  // world units per canvas unit of the panel

void Place(engine::Graphic* graphic, engine::Vector2 size, engine::Vector2 position) {
  if (graphic == nullptr) return;
  engine::RectTransform* rect = graphic->rectTransform();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
}

template <class G>
void SetAlpha(G* graphic, float alpha) {
  if (graphic == nullptr) return;
  engine::Color c = graphic->color();
  c.a = alpha;
  graphic->SetColor(c);
}

}  // namespace

engine::Vector3 EnvironmentWinPanel::CoinGatherPoint() const {
  return coinImage != nullptr ? coinImage->transform()->position() : transform()->position();
}

void EnvironmentWinPanel::LateUpdate() {
  // A phone turned or a window resized while the panel shows: sized again once the camera
  // knows its new framing (the free rectangle follows the HUD a frame after the screen).
  const engine::Rect frame{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
  const engine::Rect free = CameraController::FreeRect();
  if (frame == arrangedScreen_ && free == arrangedFree_) return;
  if (shownLevel_ != nullptr && winCanvas != nullptr && winCanvas->activeSelf()) Arrange(*shownLevel_);
}

void EnvironmentWinPanel::Arrange(const Level& level) {
  shownLevel_ = &level;
  arrangedScreen_ = {0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  arrangedFree_ = CameraController::FreeRect();
  const float w = static_cast<float>(level.size.x), h = static_cast<float>(level.size.y);
  // The panel's unit: a tenth of the board's shorter side (in canvas units of 0.01 world
  // units), raised where that would draw the texts or the button too small on this
  // screen; the panel then grows past the board to hold them.
  float u = (level.size.x <= level.size.y ? w : h) * 10.0f;
  // Measured at the panel's far edge, where the texts lie and the view is smallest; the
  // edge moves out as the panel grows, so twice more at the grown size.
  const float boardUnit = u;
  for (int pass = 0; pass < 3; ++pass) {
    const float farEdge = h / 2.0f + Mathf::Max(h, 10.0f * u * kCanvasUnit) / 2.0f;
    const float pixelsPerUnit =
        CameraController::OverviewPixelsPerUnit(level, engine::Vector3(w / 2.0f, 0.0f, farEdge)) * kCanvasUnit;
    if (pixelsPerUnit <= 0.0f) break;
    const float perU = pixelsPerUnit / (engine::Screen::dpi() / 160.0f);  // dp per u of a size along the board
    u = boardUnit;
    u = Mathf::Max(u, kMinTitleDp / (kTitleEm * perU));
    u = Mathf::Max(u, kMinCoinsDp / (kCoinsEm * perU));
    u = Mathf::Max(u, kMinButtonTextDp / (kButtonTextEm * perU));
    u = Mathf::Max(u, kMinNoThanksDp / (kNoThanksEm * perU));
    u = Mathf::Max(u, kMinButtonDp / (kButtonHeight * perU));
  }
  if (winCanvasRect != nullptr)
    winCanvasRect->SetSizeDelta({Mathf::Max(w * 100.0f, 10.0f * u), Mathf::Max(h * 100.0f, 10.0f * u)});
  Place(perfectText, {10.0f * u, 2.0f * u}, {0.0f, -u});
  if (perfectText != nullptr) perfectText->SetFontSize(static_cast<int>(Mathf::Ceil(kTitleEm * u)));
  Place(coinImage, {1.2f * u, 1.2f * u}, {-u, -4.0f * u});
  Place(coinsText, {3.0f * u, 1.4f * u}, {1.4f * u, -4.0f * u});
  // The stars in a row under the coin.
  for (int i = 0; i < 3; ++i) Place(stars[i], {1.1f * u, 1.1f * u}, {1.3f * u * static_cast<float>(i - 1), -5.6f * u});
  if (coinsText != nullptr) coinsText->SetFontSize(static_cast<int>(Mathf::Ceil(kCoinsEm * u)));
  Place(getX3Button, {5.0f * u, kButtonHeight * u}, {0.0f, 2.0f * u});
  Place(videoImage, {1.6f * u, 1.6f * u}, {-1.3f * u, 0.0f});
  // The caption fills the pill right of the video sign and never spills out of it.
  Place(getX3ButtonText, {kButtonTextWidth * u, 2.5f * u}, {0.95f * u, 0.0f});
  if (getX3ButtonText != nullptr) {
    getX3ButtonText->SetFontSize(static_cast<int>(kButtonTextEm * u));
    const float width = getX3ButtonText->preferredWidth();
    if (width > kButtonTextWidth * u)
      getX3ButtonText->SetFontSize(static_cast<int>(kButtonTextEm * u * kButtonTextWidth * u / width));
  }
  if (noThanksText != nullptr) {
    const int fontSize = static_cast<int>(kNoThanksEm * u);
    noThanksText->SetFontSize(fontSize);
    Place(noThanksText, {10.0f * u, 1.1f * u}, {0.0f, static_cast<float>(fontSize) * 0.6944444f});
  }
  if (buttonCollider != nullptr && getX3Button != nullptr) {
    const engine::Vector2 size = getX3Button->rectTransform()->sizeDelta();
    buttonCollider->SetSize({size.x, size.y, 0.0f});
    buttonCollider->SetCenter({0.0f, size.y / 2.0f, 0.0f});
  }
}

void EnvironmentWinPanel::Show(const Level& level, int earned) {
  isBouncingCoin = false;
  if (getX3Button != nullptr) getX3Button->gameObject()->SetActive(false);
  if (getX3ButtonText != nullptr) getX3ButtonText->gameObject()->SetActive(false);
  if (noThanksText != nullptr) noThanksText->gameObject()->SetActive(false);
  if (coinsText != nullptr) coinsText->SetText("");
  if (winCanvas != nullptr) winCanvas->SetActive(true);
  if (winCanvasGroup != nullptr) TE::DOFade(winCanvasGroup, 1.0f, 0.5f);
  Arrange(level);
  if (perfectText != nullptr) perfectText->SetText(earned == 3 ? kPerfect : kComplete);
  // The stars earned lit, the rest dim, each popping in after the one before.
  starsShown_ = earned;
  for (int i = 0; i < 3; ++i) {
    engine::Image* star = stars[i];
    if (star == nullptr) continue;
    star->gameObject()->SetActive(earned > 0);
    if (earned == 0) continue;
    star->SetColor(i < earned ? kStarLit : kStarDim);
    engine::Transform* t = star->transform();
    t->SetLocalScale(engine::vec3::zero);
    Korvane::Tween::DelayedCall(0.5f + 0.15f * static_cast<float>(i), star->gameObject(),
                                [t] { TE::DOScale(t, 1.0f, 0.4f)->SetEasing(Ease::Type::BackOut); });
  }
  if (perfectText != nullptr) {
    perfectText->transform()->SetLocalScale(engine::vec3::zero);
    TE::DOScale(perfectText->transform(), 1.0f, 1.0f)->SetEasing(Ease::Type::BackOut);
  }
  if (coinImage != nullptr) {
    engine::Transform* coin = coinImage->transform();
    coin->SetLocalScale(engine::vec3::zero);
    Korvane::Tween::DelayedCall(0.3f, coinImage->gameObject(),
                                [coin] { TE::DOScale(coin, 1.0f, 1.0f)->SetEasing(Ease::Type::BackOut); });
  }
}

void EnvironmentWinPanel::SetCoinsAmount(int amount) {
  if (coinsText != nullptr) coinsText->SetText("+" + std::to_string(amount));
}

void EnvironmentWinPanel::BounceCoin() {
  if (isBouncingCoin || coinsText == nullptr || coinImage == nullptr) return;
  isBouncingCoin = true;
  engine::Transform* text = coinsText->transform();
  engine::Transform* coin = coinImage->transform();
  TE::DOScale(text, 1.2f, 0.1f);
  TE::DOScale(coin, 1.2f, 0.1f)->OnComplete([this, text, coin] {
    TE::DOScale(text, 1.0f, 0.1f);
    TE::DOScale(coin, 1.0f, 0.1f)->OnComplete([this] { isBouncingCoin = false; });
  });
}

void EnvironmentWinPanel::ShowButtons() {
  if (getX3Button != nullptr) {
    getX3Button->gameObject()->SetActive(true);
    SetAlpha(getX3Button, 0.0f);
    TE::DOFade(getX3Button, 1.0f, 0.5f)->OnComplete([] { BoardContext::Current().touchEnabled = true; });
  } else {
    BoardContext::Current().touchEnabled = true;
  }
  if (getX3ButtonText != nullptr) {
    getX3ButtonText->gameObject()->SetActive(true);
    SetAlpha(getX3ButtonText, 0.0f);
    TE::DOFade(getX3ButtonText, 1.0f, 0.5f);
  }
  if (noThanksText != nullptr) {
    engine::Text* text = noThanksText;
    // The environment (and this panel with it) may be rebuilt for another skin before then.
    Korvane::Tween::DelayedCall(1.5f, text->gameObject(), [text] {
      SetAlpha(text, 0.0f);
      text->gameObject()->SetActive(true);
      TE::DOFade(text, 1.0f, 0.5f);
    });
  }
}

void EnvironmentWinPanel::HideWinCanvas() {
  isBouncingCoin = false;
  if (winCanvasGroup == nullptr) {
    if (winCanvas != nullptr) winCanvas->SetActive(false);
    return;
  }
  engine::GameObject* canvas = winCanvas;
  TE::DOFade(winCanvasGroup, 0.0f, 0.5f)->OnComplete([canvas] {
    if (canvas != nullptr) canvas->SetActive(false);
  });
}

void EnvironmentWinPanel::Init(const EnvironmentWinPanel& refference) {
  isBouncingCoin = false;
  if (winCanvas != nullptr && refference.winCanvas != nullptr) winCanvas->SetActive(refference.winCanvas->activeSelf());
  if (winCanvasRect != nullptr && refference.winCanvasRect != nullptr)
    winCanvasRect->SetSizeDelta(refference.winCanvasRect->sizeDelta());
  if (winCanvasGroup != nullptr && refference.winCanvasGroup != nullptr)
    winCanvasGroup->SetAlpha(refference.winCanvasGroup->alpha());
  const auto copyRect = [](engine::Graphic* to, const engine::Graphic* from) {
    if (to != nullptr && from != nullptr) to->rectTransform()->SetSizeDelta(from->rectTransform()->sizeDelta());
  };
  const auto copyFont = [](engine::Text* to, const engine::Text* from) {
    if (to != nullptr && from != nullptr) to->SetFontSize(from->fontSize());
  };
  copyRect(perfectText, refference.perfectText);
  starsShown_ = refference.starsShown_;
  for (int i = 0; i < 3; ++i) {
    if (stars[i] == nullptr || refference.stars[i] == nullptr) continue;
    copyRect(stars[i], refference.stars[i]);
    stars[i]->rectTransform()->SetAnchoredPosition(refference.stars[i]->rectTransform()->anchoredPosition());
    stars[i]->SetColor(refference.stars[i]->color());
    stars[i]->gameObject()->SetActive(refference.stars[i]->gameObject()->activeSelf());
  }
  copyRect(noThanksText, refference.noThanksText);
  copyRect(getX3Button, refference.getX3Button);
  copyFont(perfectText, refference.perfectText);
  copyFont(noThanksText, refference.noThanksText);
  copyFont(getX3ButtonText, refference.getX3ButtonText);
  if (buttonCollider != nullptr && refference.buttonCollider != nullptr) {
    buttonCollider->SetSize(refference.buttonCollider->size());
    buttonCollider->SetCenter(refference.buttonCollider->center());
  }
}
