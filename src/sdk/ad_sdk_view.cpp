// The simulated ad network's screens: banner strip and house ad.
#include "sdk/detail/ad_sdk_view.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/overlay_builder.h"
#include "platform/scene_manager.h"
#include "sdk/ad_sdk.h"

namespace engine::mobile_ads::detail {

using overlay::At;

namespace {

// Draws the ad network's state on one canvas, created the first time there is something to show.
// Show is the way in: it calls Build if needed, places the banner, switches the house ad on or off
// and rewrites its texts when they differ from the shown* fields. Button presses go to static
// functions of SimulatedAdNetwork, so the view itself decides nothing about an ad.
constexpr int kSortingOrder = 30000;  // above every screen of the game

}  // namespace

// Scene loads leave this canvas alone, so it has to be destroyed here. root_ is null when Build
// never ran.
AdSdkView::~AdSdkView() {
  if (GameObject* root = root_.get()) Object::Destroy(root);
}

void AdSdkView::Build() {
  Canvas* canvas = overlay::MakeCanvas("AdSdkOverlay", kSortingOrder);
  GameObject* root = canvas->gameObject();
  SceneManager::DontDestroyOnLoad(root);
  root_ = root;

  Button* banner = overlay::MakeButton("Banner", root->transform(), At({0.0f, 0.0f}, {0.0f, 0.0f}, {320.0f, 50.0f}),
                                       "Ad", overlay::kNeutral);
  // With anchor and pivot both at {0, 0}, the anchored position that Show sets is the strip's own
  // corner, not its centre.
  RectTransform::Of(banner->gameObject())->SetPivot({0.0f, 0.0f});
  banner->onClick.Add([] { SimulatedAdNetwork::ClickBanner(); });
  banner_ = banner->gameObject();

  RectTransform* house = overlay::MakeFill("HouseAd", root->transform(), overlay::kDim);
  houseAd_ = house->gameObject();
  RectTransform* panel = overlay::MakePanel("Panel", house->transform(),
                                            At({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1300.0f}), overlay::kPanel);
  title_ = overlay::MakeLabel("Title", panel->transform(), At({0.5f, 1.0f}, {0.0f, -160.0f}, {820.0f, 120.0f}), "", 64);
  overlay::MakeLabel("Body", panel->transform(), At({0.5f, 0.5f}, {0.0f, 120.0f}, {820.0f, 300.0f}),
                     "Unpark test network\nNo real advertising is shown.", 40);
  countdown_ = overlay::MakeLabel("Countdown", panel->transform(), At({0.5f, 0.5f}, {0.0f, -140.0f}, {820.0f, 100.0f}),
                                  "", 48);
  Button* close = overlay::MakeButton("CloseButton", panel->transform(),
                                      At({0.5f, 0.0f}, {0.0f, 180.0f}, {600.0f, 150.0f}), "Close", overlay::kConfirm);
  close->onClick.Add([] { SimulatedAdNetwork::Close(); });
  // MakeButton returns the button, so its label is looked up among the children for Show to
  // reword.
  closeLabel_ = close->GetComponentInChildren<Text>();
}

void AdSdkView::Show(const Shown& shown, const Rect& bannerRect, bool bannerVisible) {
  if (!root_.get()) {
    if (shown.format.empty() && !bannerVisible) return;
    Build();
  }
  auto* canvas = root_.get()->GetComponent<Canvas>();
  // Converts screen pixels to canvas units: at a scale factor of 2, a banner 640 pixels wide gets
  // a width of 320.
  const float scale = canvas->scaleFactor();

  GameObject* banner = banner_.get();
  banner->SetActive(bannerVisible);
  if (bannerVisible) {
    RectTransform* rt = RectTransform::Of(banner);
    rt->SetAnchoredPosition({bannerRect.x / scale, bannerRect.y / scale});
    rt->SetSizeDelta({bannerRect.width / scale, bannerRect.height / scale});
  }

  houseAd_.get()->SetActive(!shown.format.empty());
  if (shown.format.empty()) return;
  // Rounds up, so 4.2 reads as 5 and 0 appears only when the countdown has run out. Comparing
  // whole seconds also spares the texts a rewrite for each fraction.
  const int seconds = static_cast<int>(std::ceil(shown.countdown));
  if (shown.format == shownFormat_ && seconds == shownSeconds_ && shown.rewardEarned == shownEarned_) return;
  shownFormat_ = shown.format;
  shownSeconds_ = seconds;
  shownEarned_ = shown.rewardEarned;
  const bool rewarded = shown.format == "rewarded";
  title_.get()->SetText(rewarded ? "Rewarded video" : "Advertisement");
  std::string countdown;
  if (rewarded) countdown = shown.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
  countdown_.get()->SetText(countdown);
  closeLabel_.get()->SetText(rewarded && !shown.rewardEarned ? "Close (no reward)" : "Close");
}

}  // namespace engine::mobile_ads::detail
