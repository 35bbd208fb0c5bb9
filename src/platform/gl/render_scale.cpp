// The render-scale cap and the dynamic resolution's steps.
#include "platform/gl/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

// Works out how much smaller than its output a frame is drawn. CappedScale keeps no state: the
// pixel ratio gives a first scale, then the budget shrinks it by a square root because the scale
// counts per side, so 3840 x 2160 at ratio 1 with the default budget gives 0.5. DynamicResolution
// collects frame times and lets each full window's median move its scale.
float CappedScale(int width, int height, float pixelRatio, const RenderScaleOptions& options) {
  if (width <= 0 || height <= 0) return 1.0f;
  float scale = 1.0f;
  if (pixelRatio > options.maxPixelRatio && options.maxPixelRatio > 0.0f) scale = options.maxPixelRatio / pixelRatio;
  const double pixels = static_cast<double>(width) * height * scale * scale;
  if (options.pixelBudget > 0 && pixels > static_cast<double>(options.pixelBudget))
    scale *= static_cast<float>(std::sqrt(static_cast<double>(options.pixelBudget) / pixels));
  return std::min(scale, 1.0f);
}

void DynamicResolution::Reset() { *this = DynamicResolution(options_); }

bool DynamicResolution::Frame(float seconds, float budgetSeconds) {
  // The negated comparisons turn NaN away too, so it never reaches the sum or the median.
  if (!(seconds > 0.0f) || seconds > 1.0f || !(budgetSeconds > 0.0f)) return false;
  window_[frames_++] = seconds;
  sum_ += seconds;
  // At 0.125 s a frame the window closes on the fifth frame, not on the fourth.
  if (frames_ < kWindow && (frames_ < 5 || sum_ < 0.5f)) return false;
  const float span = sum_;
  std::nth_element(window_, window_ + frames_ / 2, window_ + frames_);
  const float median = window_[frames_ / 2];
  sum_ = 0.0f;
  frames_ = 0;
  if (median > budgetSeconds * 1.15f) {
    goodSeconds_ = 0.0f;
    if (scale_ <= options_.floor) return false;
    const float wanted = std::sqrt(budgetSeconds / median);  // per side
    // With a budget of 16 ms and a median of 25 ms, `wanted` is 0.8, below the default step of
    // 0.85, so full scale drops to 0.8.
    scale_ = std::max(options_.floor, scale_ * std::min(options_.step, wanted));
    if (lastWasUp_) upWait_ = std::min(upWait_ * 2.0f, 16.0f);  // that step up did not hold
    lastWasUp_ = false;
    return true;
  }
  lastWasUp_ = false;
  goodSeconds_ = median <= budgetSeconds * 1.05f ? goodSeconds_ + span : 0.0f;
  // The small tolerance absorbs rounding in the summed spans.
  if (goodSeconds_ < upWait_ - 1e-3f || scale_ >= 1.0f) return false;
  scale_ = std::min(1.0f, scale_ / options_.step);
  lastWasUp_ = true;
  goodSeconds_ = 0.0f;
  return true;
}

}  // namespace engine::gl
