// The fake ad network's placeholder screens.
#include "services/ads_dummy_controller.h"

#include <cmath>

#include "platform/overlay_builder.h"
#include "platform/rect_transform.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "services/ads_manager.h"

namespace {

using engine::overlay::At;

constexpr int kSortingOrder = 29000;  // above the game's screens, below the ad SDK's
const engine::Color kScreen{0x22 / 255.0f, 0x22 / 255.0f, 0x3B / 255.0f, 1.0f};

void Build(engine::GameObject& root) {
  engine::overlay::AddCanvas(root, kSortingOrder);
  auto* controller = root.AddComponent<AdsDummyController>();
  engine::Transform* parent = root.transform();

  engine::RectTransform* banner = engine::overlay::MakePanel(
      "Banner", parent, At({0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 150.0f}), engine::overlay::kNeutral);
  engine::overlay::MakeLabel("Label", banner->transform(), engine::overlay::At({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 120.0f}),
                             "Test banner", 44);
  controller->bannerObject = banner->gameObject();

  engine::RectTransform* interstitial = engine::overlay::MakeFill("Interstitial", parent, kScreen);
  engine::overlay::MakeLabel("Title", interstitial->transform(), At({0.5f, 0.5f}, {0.0f, 300.0f}, {1000.0f, 140.0f}),
                             "Interstitial", 80);
  engine::overlay::MakeLabel("Body", interstitial->transform(), At({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 200.0f}),
                             "Fake advertisement\nfor testing without a network", 44);
  engine::overlay::MakeButton("CloseInterstitialButton", interstitial->transform(),
                              At({0.5f, 0.0f}, {0.0f, 260.0f}, {600.0f, 160.0f}), "Close", engine::overlay::kConfirm)
      ->onClick.Add([controller] { controller->CloseInterstitialButton(); });
  controller->interstitialObject = interstitial->gameObject();

  engine::RectTransform* video = engine::overlay::MakeFill("RewardedVideo", parent, kScreen);
  engine::overlay::MakeLabel("Title", video->transform(), At({0.5f, 0.5f}, {0.0f, 300.0f}, {1000.0f, 140.0f}),
                             "Rewarded video", 80);
  controller->rewardCountdownText = engine::overlay::MakeLabel(
      "Countdown", video->transform(), At({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 120.0f}), "", 56);
  controller->rewardButton = engine::overlay::MakeButton("GetRewardButton", video->transform(),
                                                         At({0.5f, 0.0f}, {0.0f, 460.0f}, {600.0f, 160.0f}),
                                                         "Get reward", engine::overlay::kConfirm);
  controller->rewardButton->onClick.Add([controller] { controller->GetRewardButton(); });
  engine::overlay::MakeButton("CloseRewardedVideoButton", video->transform(),
                              At({0.5f, 0.0f}, {0.0f, 260.0f}, {600.0f, 160.0f}), "Close", engine::overlay::kNeutral)
      ->onClick.Add([controller] { controller->CloseRewardedVideoButton(); });
  controller->rewardedVideoObject = video->gameObject();

  banner->gameObject()->SetActive(false);
  interstitial->gameObject()->SetActive(false);
  video->gameObject()->SetActive(false);
}

}  // namespace

void AdsDummyController::RegisterTemplate() { engine::Templates::Register(kTemplate, Build); }

void AdsDummyController::Awake() {
  if (bannerObject != nullptr) bannerRectTransform = engine::RectTransform::Of(bannerObject);
}

void AdsDummyController::Init(const AdsData* settings) {
  if (bannerRectTransform == nullptr || settings == nullptr) return;
  const bool top = settings->dummyContainer.bannerPosition == BannerPosition::Top;
  bannerRectTransform->SetPivot({0.5f, top ? 1.0f : 0.0f});
  bannerRectTransform->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
  bannerRectTransform->SetAnchoredPosition({0.0f, 0.0f});
}

void AdsDummyController::ShowBanner() {
  if (bannerObject != nullptr) bannerObject->SetActive(true);
}

void AdsDummyController::HideBanner() {
  if (bannerObject != nullptr) bannerObject->SetActive(false);
}

bool AdsDummyController::IsBannerShown() const { return bannerObject != nullptr && bannerObject->activeSelf(); }
engine::Rect AdsDummyController::BannerScreenRect() const {
  if (!IsBannerShown() || bannerRectTransform == nullptr || !bannerObject->activeInHierarchy()) return {};
  engine::Vector3 corners[4];
  bannerRectTransform->GetWorldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool AdsDummyController::IsInterstitialShown() const {
  return interstitialObject != nullptr && interstitialObject->activeSelf();
}
bool AdsDummyController::IsRewardedVideoShown() const {
  return rewardedVideoObject != nullptr && rewardedVideoObject->activeSelf();
}

void AdsDummyController::ShowInterstitial(AdvertisingHandler::InterstitialCallback callback) {
  interstitialCallback = std::move(callback);
  if (interstitialObject != nullptr) interstitialObject->SetActive(true);
}

void AdsDummyController::CloseInterstitialButton() {
  if (!IsInterstitialShown()) return;
  CallOnce(interstitialCallback, true);
  interstitialObject->SetActive(false);
  AdsManager::OnInterstitialHiddenEvent.Invoke();
}

void AdsDummyController::ShowRewardedVideo(AdvertisingHandler::RewardedVideoCallback callback) {
  rewardedVideoCallback = std::move(callback);
  countdownLeft = rewardCountdown;
  shownSeconds = -1;
  if (rewardedVideoObject != nullptr) rewardedVideoObject->SetActive(true);
  RefreshCountdown();
}

void AdsDummyController::GetRewardButton() {
  if (IsRewardedVideoShown() && countdownLeft <= 0.0f) FinishRewardedVideo(true);
}

void AdsDummyController::CloseRewardedVideoButton() {
  if (IsRewardedVideoShown()) FinishRewardedVideo(false);
}

void AdsDummyController::FinishRewardedVideo(bool hasReward) {
  CallOnce(rewardedVideoCallback, hasReward);
  rewardedVideoObject->SetActive(false);
  AdsManager::OnRewardedAdHiddenEvent.Invoke();
}

void AdsDummyController::Update() {
  if (!IsRewardedVideoShown() || countdownLeft <= 0.0f) return;
  countdownLeft -= engine::Time::unscaledDeltaTime();
  RefreshCountdown();
}

void AdsDummyController::RefreshCountdown() {
  const bool ready = countdownLeft <= 0.0f;
  if (rewardButton != nullptr) rewardButton->interactable = ready;
  const int seconds = ready ? 0 : static_cast<int>(std::ceil(countdownLeft));
  if (rewardCountdownText == nullptr || seconds == shownSeconds) return;
  shownSeconds = seconds;
  rewardCountdownText->SetText(ready ? "Reward ready" : "Reward in " + std::to_string(seconds) + " s");
}
