// The store screen's animation: the opening and closing tracks of StoreAnimationConfig
// and the preview cross-fade.
#include "framework/tween/tween_extensions.h"
#include "meta/store_controller.h"
#include "meta/store_ui_controller.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/rect_transform.h"

namespace Korvane::UI {

namespace TE = TweenExtensions;

namespace {

engine::Vector3 Flat(const engine::Vector2& v) { return {v.x, v.y, 0.0f}; }

}  // namespace

// Each stage snaps its target to the start value (snap), then waits its delay (none when
// it is exactly 0), starts its tween (begin) and waits its duration; the next stage
// follows.
template <class Stage, class Snap, class Begin>
engine::Routine StoreUIController::RunTrack(const std::vector<Stage>* stages, Snap snap, Begin begin) {
  for (const Stage& stage : *stages) {
    snap(stage);
    if (stage.delay != 0.0f) co_await engine::Seconds(stage.delay);
    begin(stage)->SetEasing(stage.ease);
    co_await engine::Seconds(stage.duration);
  }
}

void StoreUIController::StartTracks(bool opening) {
  const StoreAnimationConfig* c = animationConfig;
  if (c == nullptr) return;
  using Config = StoreAnimationConfig;
  engine::Image* background = storeBackground;
  engine::Transform* backgroundTransform = background != nullptr ? background->transform() : nullptr;
  auto none = [](const auto&) {};

  if (background != nullptr) {
    StartRoutine(RunTrack(
        opening ? &c->circleScale : &c->circleScaleBack,
        [backgroundTransform](const Config::AnimationStageScale& s) { backgroundTransform->SetLocalScale(s.minValue); },
        [backgroundTransform](const Config::AnimationStageScale& s) {
          return TE::DOScale(backgroundTransform, s.maxValue, s.duration);
        }));
    // A stage that starts at white blooms into the selected skin's colour; any other
    // stage goes back to white.
    StartRoutine(RunTrack(
        opening ? &c->circleColor : &c->circleColorBack,
        [background](const Config::AnimationStageColor& s) {
          if (s.minValue == engine::Color::White()) background->SetColor(engine::Color::White());
        },
        [background](const Config::AnimationStageColor& s) {
          engine::Color target = engine::Color::White();
          if (s.minValue == engine::Color::White())
            if (const StoreProduct* p = StoreController::GetSelectedProduct(CurrentProductType()))
              target = p->StoreBackgroundColor();
          return TE::DOColor(background, target, s.duration);
        }));
  }
  if (storePanel != nullptr) {
    engine::RectTransform* panel = storePanel;
    StartRoutine(RunTrack(
        opening ? &c->panelPosition : &c->panelPositionBack,
        [panel](const Config::AnimationStageAnchoredPosition& s) { panel->SetAnchoredPosition(s.minValue); },
        [panel](const Config::AnimationStageAnchoredPosition& s) {
          return TE::DOAnchoredPosition(panel, Flat(s.maxValue), s.duration);
        }));
  }
  if (storePanelCanvasGroup != nullptr) {
    engine::CanvasGroup* group = storePanelCanvasGroup;
    StartRoutine(RunTrack(
        opening ? &c->panelFade : &c->panelFadeBack,
        [group](const Config::AnimationStageFade& s) { group->SetAlpha(s.minValue); },
        [group](const Config::AnimationStageFade& s) { return TE::DOFade(group, s.maxValue, s.duration); }));
  }
  if (shineTransform != nullptr) {
    engine::RectTransform* shine = shineTransform;
    StartRoutine(RunTrack(
        opening ? &c->previewPosition : &c->previewPositionBack,
        [shine](const Config::AnimationStageAnchoredPosition& s) { shine->SetAnchoredPosition(s.minValue); },
        [shine](const Config::AnimationStageAnchoredPosition& s) {
          return TE::DOAnchoredPosition(shine, Flat(s.maxValue), s.duration);
        }));
  }
  if (previewImage != nullptr) {
    engine::Image* preview = previewImage;
    // The preview fades from whatever alpha it has.
    StartRoutine(RunTrack(
        opening ? &c->previewFade : &c->previewFadeBack, none,
        [preview](const Config::AnimationStageFade& s) { return TE::DOFade(preview, s.maxValue, s.duration); }));
  }
}

bool StoreUIController::PreviewKilled(unsigned generation) const {
  return shouldKillPreviewAnimation || generation != previewGeneration;
}

void StoreUIController::ChangePreview(StoreProduct* product) {
  StoreUIController* self = instance;
  if (self == nullptr || product == nullptr) return;
  const unsigned generation = ++self->previewGeneration;
  if (self->previewAnimationPlaying) {
    // The running change stops at its next step; the new one begins a frame later.
    self->shouldKillPreviewAnimation = true;
    engine::Ref<StoreUIController> ref(self);
    Tween::NextFrame([ref, product, generation] {
      StoreUIController* c = ref.get();
      if (c == nullptr) return;
      c->shouldKillPreviewAnimation = false;
      c->StartRoutine(c->PreviewChange(product, generation));
    });
  } else {
    self->StartRoutine(self->PreviewChange(product, generation));
  }
}

engine::Routine StoreUIController::PreviewChange(StoreProduct* product, unsigned generation) {
  previewAnimationPlaying = true;
  engine::Image* preview = previewImage;
  if (preview == nullptr || storeBackground == nullptr) {
    previewAnimationPlaying = false;
    co_return;
  }
  co_await DoFade(preview->color().a, 0.0f, 0.15f, preview, generation);
  if (PreviewKilled(generation)) co_return;
  co_await DoColor(storeBackground->color(), product->StoreBackgroundColor(), 0.15f, storeBackground, generation);
  if (PreviewKilled(generation)) co_return;
  preview->SetSprite(product->PreviewSprite());
  co_await DoFade(0.0f, 1.0f, 0.15f, preview, generation);
  if (!PreviewKilled(generation)) previewAnimationPlaying = false;
}

// Linear and frame-driven: value = start + (end - start) * elapsed / duration each frame,
// then the exact end value; a kill jumps to the end value at once.
engine::Routine StoreUIController::DoFade(float start, float end, float duration, engine::Image* target,
                                          unsigned generation) {
  auto write = [target](float alpha) {
    engine::Color c = target->color();
    c.a = alpha;
    target->SetColor(c);
  };
  co_await engine::Over(
      duration,
      [&](float elapsed) {
        if (PreviewKilled(generation)) return false;
        write(start + (end - start) * elapsed / duration);
        return true;
      },
      engine::From::ThisFrame);
  write(end);
}

engine::Routine StoreUIController::DoColor(engine::Color start, engine::Color end, float duration, engine::Image* target,
                                           unsigned generation) {
  // Its last step is the first one past the duration (not the one that reaches it).
  co_await engine::Elapsed(
      [&](float elapsed) {
        if (PreviewKilled(generation)) return false;
        target->SetColor(start + (end - start) * (elapsed / duration));
        return elapsed <= duration;
      },
      engine::From::ThisFrame);
  target->SetColor(end);
}

}  // namespace Korvane::UI
