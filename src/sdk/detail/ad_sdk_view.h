// Engine-internal: the screens of the simulated ad network, a banner strip and the
// full-screen house ad, on one top-most canvas "AdSdkOverlay" kept across scene loads.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace engine::mobile_ads::detail {

class AdSdkView {
 public:
  struct Shown {
    std::string format;  // "interstitial", "rewarded" or "" (no full-screen ad)
    float countdown = 0.0f;
    bool rewardEarned = false;
  };

  ~AdSdkView();
  // Brings the screens in line with the network: the house ad for `shown`, the banner
  // at `bannerRect` (screen pixels) when `bannerVisible`.
  void Show(const Shown& shown, const Rect& bannerRect, bool bannerVisible);

 private:
  void Build();
  // What the texts show now, so a frame without a change writes none.
  std::string shownFormat_;
  int shownSeconds_ = -1;
  bool shownEarned_ = false;
  Ref<GameObject> root_, banner_, houseAd_;
  Ref<Text> title_, countdown_, closeLabel_;
};

}  // namespace engine::mobile_ads::detail
