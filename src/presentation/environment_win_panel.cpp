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
// The panel's height over the board: above the kerbs round it (0.06 tall), which would
// otherwise cross the texts of a panel grown past the board.
constexpr float kHeight = 0.1f;

void Place(engine::Graphic* graphic, engine::Vector2 size, engine::Vector2 position) {
  if (graphic == nullptr) return;
  engine::RectTransform* rect = graphic->rectTransform();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
}

struct RoomPlace {
  float centre;  // along the board's depth (world z)
  bool fits;
};

// A band across the panel that must show: from `top` to `bottom` below the panel's far
// edge and `halfWidth` each way from its middle (world units).
struct Band {
  float top, bottom, halfWidth;
};

// Where a panel `halfH` deep each way from its centre lies on the board of `level` in the
// overview framing so that its `bands` keep inside `room` (viewport units): centred on
// the board where they can, else moved along the board's depth just as far as the room
// needs (up from the banner, down from the HUD's top row); `fits` tells whether that is
// enough, along the board and across.
RoomPlace PlaceInRoom(const Level& level, float halfH, const Band* bands, int count, const engine::Rect& room) {
  const float w = static_cast<float>(level.size.x), h = static_cast<float>(level.size.y);
  const auto at = [&](float x, float z) { return CameraController::OverviewViewportPoint(level, engine::Vector3(x, kHeight, z)); };
  // The bands' far and near edges as offsets from the centre.
  float high = -1e30f, low = 1e30f;
  for (int i = 0; i < count; ++i) {
    high = Mathf::Max(high, halfH - bands[i].top);
    low = Mathf::Min(low, halfH - bands[i].bottom);
  }
  // The centre whose edge `edge` shows at height `target`: a point further along the
  // board shows higher.
  const auto solve = [&](float edge, float target, float from, float to) {
    for (int i = 0; i < 24; ++i) {
      const float mid = (from + to) / 2.0f;
      (at(w / 2.0f, mid + edge).y < target ? from : to) = mid;
    }
    return (from + to) / 2.0f;
  };
  float centre = h / 2.0f;
  if (at(w / 2.0f, centre + low).y < room.yMin())
    centre = solve(low, room.yMin(), centre, centre + 2.0f * halfH);
  else if (at(w / 2.0f, centre + high).y > room.yMax())
    centre = solve(high, room.yMax(), centre - 2.0f * halfH, centre);
  constexpr float kSlack = 1e-3f;
  const auto inside = [&](const engine::Vector2& p) {
    return p.x >= room.xMin() - kSlack && p.x <= room.xMax() + kSlack && p.y >= room.yMin() - kSlack &&
           p.y <= room.yMax() + kSlack;
  };
  bool fits = true;
  for (int i = 0; i < count; ++i)
    for (const float z : {centre + halfH - bands[i].top, centre + halfH - bands[i].bottom})
      fits = fits && inside(at(w / 2.0f - bands[i].halfWidth, z)) && inside(at(w / 2.0f + bands[i].halfWidth, z));
  return {centre, fits};
}

// A text's unwrapped width per em of its font.
float EmWidth(engine::Text* text) {
  if (text == nullptr) return 0.0f;
  const int kept = text->fontSize();
  text->SetFontSize(100);
  const float width = text->preferredWidth() / 100.0f;
  text->SetFontSize(kept);
  return width;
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
  if (shownLevel_ != nullptr && winCanvas != nullptr && winCanvas->activeSelf())
    Arrange(*shownLevel_, perfectText != nullptr ? perfectText->text() : std::string(kPerfect));
}

void EnvironmentWinPanel::Arrange(const Level& level, const std::string& headline) {
  shownLevel_ = &level;
  arrangedScreen_ = {0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  arrangedFree_ = CameraController::FreeRect();
  const float w = static_cast<float>(level.size.x), h = static_cast<float>(level.size.y);
  if (perfectText != nullptr) perfectText->SetText(headline);
  // What must show: the headline's, the button's and the last line's rows (in u from the
  // panel's top), each as wide as it draws.
  const float titleWidth = EmWidth(perfectText) * kTitleEm, noThanksWidth = EmWidth(noThanksText) * kNoThanksEm;
  const engine::Rect room = CameraController::FreeRect();
  const auto place = [&](float unit) {
    const float k = unit * kCanvasUnit;
    const Band bands[] = {{1.0f * k, 3.0f * k, titleWidth * k / 2.0f},
                          {6.0f * k, 8.0f * k, 2.5f * k},
                          {8.35f * k, 9.45f * k, noThanksWidth * k / 2.0f}};
    return PlaceInRoom(level, Mathf::Max(h, 10.0f * k) / 2.0f, bands, 3, room);
  };
  // The panel's unit: a tenth of the board's shorter side (in canvas units of 0.01 world
  // units), raised where that would draw the texts or the button too small on this
  // screen; the panel then grows past the board to hold them.
  float u = (level.size.x <= level.size.y ? w : h) * 10.0f;
  // Each least size is measured at the depth of its row on the panel (the view is smaller
  // further up the board): rows in u from the panel's top, the headline's centre, the
  // amount's, the button's and the last line's. The rows move as the panel grows (and the
  // room may push it further up the board), so the unit is raised until it holds at its
  // own size, or until the panel no longer fits the room the HUD and the banner leave.
  struct Row {
    float fromTop, em, minDp;
  };
  const Row rows[] = {{2.0f, kTitleEm, kMinTitleDp},
                      {4.0f, kCoinsEm, kMinCoinsDp},
                      {7.0f, kButtonTextEm, kMinButtonTextDp},
                      {7.0f, kButtonHeight, kMinButtonDp},
                      {8.9f, kNoThanksEm, kMinNoThanksDp}};
  const float boardUnit = u;
  const float dpScale = engine::Screen::dpi() / 160.0f;
  for (int pass = 0; pass < 16 && place(u).fits; ++pass) {
    const float top = place(u).centre + Mathf::Max(h, 10.0f * u * kCanvasUnit) / 2.0f;
    float needed = boardUnit;
    for (const Row& row : rows) {
      const engine::Vector3 at(w / 2.0f, kHeight, top - row.fromTop * u * kCanvasUnit);
      const float perU = CameraController::OverviewPixelsPerUnit(level, at) * kCanvasUnit / dpScale;  // dp per u
      if (perU > 0.0f) needed = Mathf::Max(needed, row.minDp / (row.em * perU));
    }
    if (needed <= u * 1.001f) break;
    u = needed;
  }
  // Where the least sizes need more room than there is (a small phone, a phone on its
  // side) the panel takes the room there is, its texts under their least sizes rather
  // than off the screen or under the HUD. At the board's own unit it is the board, which
  // the camera always frames in the room.
  if (u > boardUnit && !place(u).fits) {
    float low = boardUnit, high = u;
    for (int i = 0; i < 20; ++i) {
      const float mid = (low + high) / 2.0f;
      (place(mid).fits ? low : high) = mid;
    }
    u = low;
  }
  if (winCanvasRect != nullptr) {
    const engine::Vector2 size{Mathf::Max(w * 100.0f, 10.0f * u), Mathf::Max(h * 100.0f, 10.0f * u)};
    winCanvasRect->SetSizeDelta(size);
    // The canvas's pivot is its near left corner: the board's, moved back by half the
    // growth across and to the depth the room asks for, so the panel is centred on the
    // board where it fits instead of running off the screen's right and top.
    engine::Transform* canvas = winCanvasRect->transform();
    canvas->SetLocalPosition({(w - size.x * kCanvasUnit) / 2.0f, kHeight, place(u).centre - size.y * kCanvasUnit / 2.0f});
  }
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
      getX3ButtonText->SetFontSize(
          static_cast<int>(static_cast<float>(getX3ButtonText->fontSize()) * kButtonTextWidth * u / width));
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
  Arrange(level, earned == 3 ? kPerfect : kComplete);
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
  if (winCanvasRect != nullptr && refference.winCanvasRect != nullptr) {
    winCanvasRect->SetSizeDelta(refference.winCanvasRect->sizeDelta());
    winCanvasRect->transform()->SetLocalPosition(refference.winCanvasRect->transform()->localPosition());
  }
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
