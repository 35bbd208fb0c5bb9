// SettingsPanel: the column's layout, its slide sequences and its buttons.
#include "screens/settings_panel.h"

#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "framework/widgets/off_screen.h"
#include "framework/widgets/off_screen_slide.h"
#include "platform/application.h"
#include "platform/rect_transform.h"
#include "screens/no_ads_button.h"
#include "services/ads_manager.h"
#include "services/gdpr_controller.h"
#include "services/iap_manager.h"
#include "services/iap_settings.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using engine::Mathf;
using Korvane::Ease;

namespace {

constexpr float kRelayoutDuration = 0.5f;  // seconds

Korvane::OffScreenSlide* SlideOf(const engine::RectTransform* rect) {
  return rect != nullptr ? rect->gameObject()->GetComponent<Korvane::OffScreenSlide>() : nullptr;
}

// The lowest a pill may reach, in the canvas units of `rect`'s root (from its bottom):
// the safe area's bottom, or the top of a banner along the bottom edge.
float Floor(const engine::RectTransform* rect) {
  const float screenHeight = static_cast<float>(engine::Screen::height());
  const engine::Rect root = Korvane::RootRect(rect);
  if (screenHeight <= 0.0f || root.height <= 0.0f) return 0.0f;
  float floor = engine::Screen::safeArea().yMin();
  const engine::Rect banner = AdsManager::BannerScreenRect();
  if (banner.height > 0.0f && banner.center().y < screenHeight * 0.5f) floor = engine::Mathf::Max(floor, banner.yMax());
  return floor * root.height / screenHeight;
}

}  // namespace

void SettingsPanel::Start() {
  engine::Ref<SettingsPanel> self(this);
  Korvane::Tween::NextFrame([self] {
    if (SettingsPanel* panel = self.get()) panel->Init(false);
  });
}

void SettingsPanel::OnEnable() {
  purchaseToken_ = IAPManager::OnPurchaseComplete().Add([this](ProductKeyType key) { OnPurchaseComplete(key); });
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { relayout_ = true; });
}

void SettingsPanel::OnDisable() {
  IAPManager::OnPurchaseComplete().Remove(purchaseToken_);
  engine::Screen::sizeChanged().Remove(sizeToken_);
}

void SettingsPanel::LateUpdate() {
  // A turned screen, or a banner come or gone, may want the column in one piece or in
  // two; not in the middle of a slide. The banner's rectangle of a turned screen is
  // current from the frame after the turn, so its floor is watched, not only the turn.
  if (isAnimationActive || settingsButton == nullptr) return;
  if (!relayout_ && Floor(settingsButton) == floor_) return;
  relayout_ = false;
  Init(false);
}

void SettingsPanel::Init(bool smooth) {
  buttonPositions.clear();
  if (settingsButton == nullptr) return;
  const engine::Vector2 size = settingsButton->size();
  const engine::Vector2 anchorMin = settingsButton->anchorMin();
  const engine::Vector2 top = settingsButton->anchoredPosition() - anchorMin * size -
                              engine::Vector2(leftPanelPadding, topPanelPadding);
  engine::Vector2 origin = top;
  bool columnEmpty = true;
  engine::Rect covered{0.0f, 0.0f, 0.0f, 0.0f};  // the open entries' bounds (x, top y; size)
  floor_ = Floor(settingsButton);
  const float floor = floor_ + bottomElementPaddings;
  for (SettingsButtonInfo& info : settingsButtonsInfo) {
    engine::RectTransform* rect = info.buttonTransform;
    if (rect == nullptr) {
      buttonPositions.emplace_back(0.0f, 0.0f);
      continue;
    }
    engine::GameObject* object = rect->gameObject();
    // An entry hidden once (a remove-ads button after the purchase) stays hidden.
    object->SetActive(info.isEnabled && object->activeSelf());
    if (!object->activeInHierarchy()) {
      buttonPositions.emplace_back(0.0f, 0.0f);
      continue;
    }
    engine::Vector2 slot = origin - engine::Vector2(leftElementPaddings, topElementPaddings);
    // A screen too short for the whole column (a phone on its side) gets a second one
    // beside the first, clear of the safe area's bottom and the banner.
    if (!columnEmpty && Korvane::RootPlace(rect, slot).yMin() < floor) {
      origin = {origin.x + rect->size().x + bottomElementPaddings, top.y};
      slot = origin - engine::Vector2(leftElementPaddings, topElementPaddings);
    }
    columnEmpty = false;
    if (Korvane::OffScreenSlide* slide = SlideOf(rect))
      slide->MoveTo(slot, isActive, smooth ? kRelayoutDuration : 0.0f, Ease::Type::SineInOut);
    buttonPositions.push_back(slot);
    const engine::Vector2 size = rect->size();
    covered = covered.width <= 0.0f ? engine::Rect{slot.x, slot.y, size.x, size.y}
                                    : engine::Rect{covered.x, covered.y, Mathf::Max(covered.width, slot.x + size.x - covered.x),
                                                   Mathf::Max(covered.height, covered.y - slot.y + size.y)};
    origin.y -= topElementPaddings + bottomElementPaddings + rect->size().y;
  }
  if (cover != nullptr) {
    cover->SetAnchoredPosition({covered.x, covered.y});
    cover->SetSizeDelta({covered.width, covered.height});
    cover->gameObject()->SetActive(isActive);
  }
}

void SettingsPanel::SettingsButton() {
  GameAudioController::PlayButtonAudio();
  if (isAnimationActive) return;
  if (isActive)
    Hide();
  else
    Show();
  isActive = !isActive;
}

void SettingsPanel::Show() {
  Init(false);  // for the screen and the banner of now
  if (cover != nullptr) cover->gameObject()->SetActive(true);
  StartRoutine(ShowSequence());
}
void SettingsPanel::Hide() {
  if (cover != nullptr) cover->gameObject()->SetActive(false);
  StartRoutine(HideSequence());
}

engine::Routine SettingsPanel::ShowSequence() {
  isAnimationActive = true;
  co_await engine::Seconds(initialDelay);
  for (std::size_t i = 0; i < settingsButtonsInfo.size() && i < buttonPositions.size(); ++i) {
    const SettingsButtonInfo& info = settingsButtonsInfo[i];
    if (!info.isEnabled || info.buttonTransform == nullptr) continue;
    if (Korvane::OffScreenSlide* slide = SlideOf(info.buttonTransform)) slide->Slide(true, elementMovementDuration, easing);
    co_await engine::Seconds(elementDelay);
  }
  isAnimationActive = false;
}

engine::Routine SettingsPanel::HideSequence() {
  isAnimationActive = true;
  co_await engine::Seconds(initialDelay);
  for (std::size_t i = settingsButtonsInfo.size(); i-- > 0;) {
    const SettingsButtonInfo& info = settingsButtonsInfo[i];
    if (!info.isEnabled || info.buttonTransform == nullptr || i >= buttonPositions.size()) continue;
    if (Korvane::OffScreenSlide* slide = SlideOf(info.buttonTransform)) slide->Slide(false, elementMovementDuration, easing);
    co_await engine::Seconds(elementDelay);
  }
  isAnimationActive = false;
}

void SettingsPanel::OnPurchaseComplete(ProductKeyType productKeyType) {
  if (productKeyType != ProductKeyType::NoAds) return;
  NoAdsButton::Disable();
  Init(true);
}

void SettingsPanel::RateUsButton() {
  GameAudioController::PlayButtonAudio();
  const std::string& link = IAPSettings::Loaded().storePageLink;
  if (!link.empty()) engine::Application::OpenURL(link);
}

void SettingsPanel::RestorePurchasesButton() {
  GameAudioController::PlayButtonAudio();
  IAPManager::RestorePurchases();
}

void SettingsPanel::NoAdsSettingsButton() {
  GameAudioController::PlayButtonAudio();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
}

void SettingsPanel::GDPRButton() {
  GameAudioController::PlayButtonAudio();
  if (GDPR != nullptr) GDPR->Open();
}
