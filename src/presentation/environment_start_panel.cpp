// EnvironmentStartPanel: sizes for the board, the appearance and the pulsing tap text.
#include "presentation/environment_start_panel.h"

#include "board/board_context.h"
#include "framework/tween/tween_extensions.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

// Sizes the title and tap text to the board, brings them in and keeps the text pulsing until the
// canvas is deactivated. Init prepares the sizes and full opacity, and ShowStartPanel then runs a
// chain of tweens that enables touch and ends in the TapTextScale loop. The copying Init skips
// that entrance and starts the loop directly if the copied canvas is active. FadeOut only lowers
// the group's alpha, so the loop runs on behind it.
void EnvironmentStartPanel::Init(const Level& level) {
  const float w = static_cast<float>(level.size.x), h = static_cast<float>(level.size.y);
  if (startCanvasGroup != nullptr) startCanvasGroup->SetAlpha(1.0f);
  if (startCanvasRect != nullptr) startCanvasRect->SetSizeDelta({w * 100.0f, h * 100.0f});
  // The shorter side sets the size, so title and text fit across a board of either orientation.
  const float m = level.size.x <= level.size.y ? w : h;
  if (titleImage != nullptr) titleImage->rectTransform()->SetSizeDelta({m * 100.0f, m * 50.0f});
  if (tapToPlayText != nullptr) {
    engine::RectTransform* rect = tapToPlayText->rectTransform();
    rect->SetSizeDelta({m * 100.0f, m * 20.0f});
    // Must follow the size change, as it reads the new height: a shorter side of 6 gives 120 / 200
    // * 126 = 75.6, cut to 75.
    tapToPlayText->SetFontSize(static_cast<int>(rect->size().y / 200.0f * 126.0f));
  }
}

void EnvironmentStartPanel::Init(const EnvironmentStartPanel& refference) {
  if (startCanvas != nullptr && refference.startCanvas != nullptr) startCanvas->SetActive(refference.startCanvas->activeSelf());
  if (startCanvasRect != nullptr && refference.startCanvasRect != nullptr)
    startCanvasRect->SetSizeDelta(refference.startCanvasRect->sizeDelta());
  if (startCanvasGroup != nullptr && refference.startCanvasGroup != nullptr)
    startCanvasGroup->SetAlpha(refference.startCanvasGroup->alpha());
  if (titleImage != nullptr && refference.titleImage != nullptr)
    titleImage->rectTransform()->SetSizeDelta(refference.titleImage->rectTransform()->sizeDelta());
  if (tapToPlayText != nullptr && refference.tapToPlayText != nullptr) {
    tapToPlayText->rectTransform()->SetSizeDelta(refference.tapToPlayText->rectTransform()->sizeDelta());
    tapToPlayText->SetFontSize(refference.tapToPlayText->fontSize());
  }
  // The pulse is a routine of the other panel and cannot be copied, so this one starts its own.
  if (startCanvas != nullptr && startCanvas->activeSelf()) StartRoutine(TapTextScale());
}

// The title fades in for 0.5 s, then touch is enabled while the text still grows for 2 s. A tap
// can thus hide the panel midway, which is why the later steps check the canvas again.
void EnvironmentStartPanel::ShowStartPanel() {
  if (startCanvas == nullptr) return;
  startCanvas->SetActive(true);
  if (titleImage != nullptr) {
    engine::Color c = titleImage->color();
    c.a = 0.0f;
    titleImage->SetColor(c);
  }
  engine::Transform* tap = tapToPlayText != nullptr ? tapToPlayText->transform() : nullptr;
  if (tap != nullptr) tap->SetLocalScale(engine::vec3::zero);
  TE::DOFade(titleImage, 1.0f, 0.5f)->OnComplete([this, tap] {
    BoardContext::Current().touchEnabled = true;
    if (tap == nullptr) return;
    TE::DOScale(tap, 1.0f, 2.0f)->SetEasing(Ease::Type::BackOut)->OnComplete([this, tap] {
      if (!startCanvas->activeInHierarchy()) return;
      // Brings the text to the small end of the pulse, where TapTextScale begins by growing. From
      // 1.0 to 0.9 is half the way from 1.1, hence half the duration.
      TE::DOScale(tap, shrinkageScale, shrinkageDuration * 0.5f)->SetEasing(Ease::Type::SineOut)->OnComplete([this] {
        if (startCanvas->activeInHierarchy()) StartRoutine(TapTextScale());
      });
    });
  });
}

engine::Routine EnvironmentStartPanel::TapTextScale() {
  engine::Transform* tap = tapToPlayText != nullptr ? tapToPlayText->transform() : nullptr;
  // The canvas is checked once per round, so after it is hidden the loop can last up to 1.2 s more
  // with the default durations.
  while (tap != nullptr && startCanvas->activeInHierarchy()) {
    TE::DOScale(tap, growthScale, growthDuration)->SetEasing(growthEasing);
    // Waits as long as the tween runs, so growing and shrinking do not overlap on the same
    // transform.
    co_await engine::Seconds(growthDuration);
    TE::DOScale(tap, shrinkageScale, shrinkageDuration)->SetEasing(shrinkageEasing);
    co_await engine::Seconds(shrinkageDuration);
  }
}

void EnvironmentStartPanel::FadeOut(float blendDuration) {
  if (startCanvasGroup != nullptr) TE::DOFade(startCanvasGroup, 0.0f, blendDuration);
}
