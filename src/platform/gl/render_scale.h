// How many pixels the renderer draws a frame at, against the pixels it is shown on:
// a cap (no more than two device pixels per window or page pixel, and a budget of
// pixels, so a 3x phone draws at most what a 2x one does) and a dynamic scale that steps
// down while frames take longer than their budget and back up once they fit again. The
// drawn frame is upscaled to the window; the frame target's buffers hold the cap's frame
// and a step draws within them, with the same samples. Plain arithmetic, without GL.
#pragma once

namespace engine::gl {

struct RenderScaleOptions {
  float maxPixelRatio = 2.0f;         // drawn pixels per window (CSS) pixel, at most
  long long pixelBudget = 1920 * 1080;  // drawn pixels per frame, at most (0: no budget)
  float floor = 0.5f;                 // the dynamic scale never goes below this
  float step = 0.85f;                 // each step down multiplies the scale by this
};

// The factor (<= 1) by which an output of `width` x `height` pixels, at `pixelRatio`
// output pixels per window pixel, is drawn smaller to keep within the cap.
float CappedScale(int width, int height, float pixelRatio, const RenderScaleOptions& options = {});

// The dynamic part: fed the time of every displayed frame, it judges windows of frames
// (30, or at least 5 spanning half a second: a slow machine is judged as soon) by their
// median, so one hitch (a load) does not count. A window over 15 % above the budget steps
// the scale down, by as much as the overload asks for (the time a frame takes goes about
// with its pixels) but at least by `step`, never below the floor; two seconds of windows
// within 5 % of the budget step it back up by one step. A step up taken back by the very
// next window doubles the wait before the next one (up to 16 s), so the scale does not
// see-saw on a machine that sits between two steps. Frames over a second (a hidden page)
// are not counted.
class DynamicResolution {
 public:
  explicit DynamicResolution(const RenderScaleOptions& options = {}) : options_(options) {}

  // One displayed frame took `seconds` against `budgetSeconds`; true when the scale moved.
  bool Frame(float seconds, float budgetSeconds);
  float scale() const { return scale_; }
  // Back to full scale and a fresh history (another scene, another size).
  void Reset();

 private:
  static constexpr int kWindow = 30;  // frames of a window at most
  RenderScaleOptions options_;
  float scale_ = 1.0f;
  float window_[kWindow] = {};  // the current window's frame times
  float sum_ = 0.0f;            // of the frames in the current window
  int frames_ = 0;              // in the current window
  float goodSeconds_ = 0.0f;  // of windows within budget in a row
  float upWait_ = 2.0f;    // seconds of good frames before a step up
  bool lastWasUp_ = false;
};

}  // namespace engine::gl
