// StoreAnimationConfig: the store screen's opening and closing choreography as data
// (assets/store_animation_config.json): six tracks (background scale and colour, panel
// position and fade, shine position, preview fade), each a list of timed stages, and the
// same six for closing. The store screen runs them (store_ui_controller.h).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/init_module.h"
#include "framework/tween/ease.h"
#include "platform/math.h"

namespace Korvane::UI {

class StoreAnimationConfig final : public DataAsset {
 public:
  static constexpr const char* kFileName = "store_animation_config.json";

  // One stage: wait `delay` seconds, start the tween of `duration` seconds with `ease`
  // towards maxValue, wait `duration`.
  struct AnimationStage {
    float delay = 0.0f;
    float duration = 0.0f;
    Korvane::Ease::Type ease = Korvane::Ease::Type::Linear;
    float Delay() const { return delay; }
    float Duration() const { return duration; }
    Korvane::Ease::Type Ease() const { return ease; }
  };
  template <class T>
  struct Stage : AnimationStage {
    T minValue{};
    T maxValue{};
    const T& MinValue() const { return minValue; }
    const T& MaxValue() const { return maxValue; }
  };
  using AnimationStageScale = Stage<engine::Vector3>;            // background local scale
  using AnimationStageColor = Stage<engine::Color>;              // background colour
  using AnimationStageAnchoredPosition = Stage<engine::Vector2>; // panel or shine position
  using AnimationStageFade = Stage<float>;                       // panel group or preview alpha

  std::vector<AnimationStageScale> circleScale, circleScaleBack;
  std::vector<AnimationStageColor> circleColor, circleColorBack;
  std::vector<AnimationStageAnchoredPosition> panelPosition, panelPositionBack;
  std::vector<AnimationStageFade> panelFade, panelFadeBack;
  std::vector<AnimationStageAnchoredPosition> previewPosition, previewPositionBack;
  std::vector<AnimationStageFade> previewFade, previewFadeBack;
  // How long closing takes; the store canvas is switched off after it. Kept equal to the
  // longest closing track by OnValidate.
  float backDuration = 0.0f;

  float BackDuration() const { return backDuration; }

  // The sum of delay + duration over the stages (0 for none).
  template <class S>
  static float GetListDuration(const std::vector<S>& stages) {
    float total = 0.0f;
    for (const S& stage : stages) total += stage.delay + stage.duration;
    return total;
  }
  // backDuration = the longest of the six closing tracks.
  void OnValidate() {
    backDuration = std::max({GetListDuration(circleColorBack), GetListDuration(circleScaleBack),
                             GetListDuration(panelPositionBack), GetListDuration(panelFadeBack),
                             GetListDuration(previewPositionBack), GetListDuration(previewFadeBack)});
  }

  // This run's asset, read on first use from the App's data-asset directory; a missing
  // or damaged file is reported and gives empty tracks (the store then opens at once).
  static StoreAnimationConfig& Loaded();
  // Reads an asset file (store_animation_config_loader.h); never fails.
  static std::unique_ptr<StoreAnimationConfig> ReadFile(const std::string& path);
};

}  // namespace Korvane::UI
