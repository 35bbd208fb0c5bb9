// SettingsPanel: the column's layout, its slide sequences and its buttons.
#include "screens/settings_panel.h"

#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "platform/application.h"
#include "platform/rect_transform.h"
#include "screens/no_ads_button.h"
#include "services/gdpr_controller.h"
#include "services/iap_manager.h"
#include "services/iap_settings.h"
#include "sound/game_audio_controller.h"

namespace TE = Korvane::TweenExtensions;
using Korvane::Ease;

namespace {

constexpr float kRelayoutDuration = 0.5f;  // seconds

// Just off the left edge, at the height of the button's slot.
engine::Vector2 Parked(const engine::RectTransform* rect, engine::Vector2 slot) { return {-rect->size().x, slot.y}; }

}  // namespace

void SettingsPanel::Start() {
  engine::Ref<SettingsPanel> self(this);
  Korvane::Tween::NextFrame([self] {
    if (SettingsPanel* panel = self.get()) panel->Init(false);
  });
}

void SettingsPanel::OnEnable() {
  purchaseToken_ = IAPManager::OnPurchaseComplete().Add([this](ProductKeyType key) { OnPurchaseComplete(key); });
}

void SettingsPanel::OnDisable() { IAPManager::OnPurchaseComplete().Remove(purchaseToken_); }

void SettingsPanel::Init(bool smooth) {
  buttonPositions.clear();
  if (settingsButton == nullptr) return;
  const engine::Vector2 size = settingsButton->size();
  const engine::Vector2 anchorMin = settingsButton->anchorMin();
  engine::Vector2 origin = settingsButton->anchoredPosition() - anchorMin * size -
                           engine::Vector2(leftPanelPadding, topPanelPadding);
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
    const engine::Vector2 slot = origin - engine::Vector2(leftElementPaddings, topElementPaddings);
    const engine::Vector2 target = isActive ? slot : Parked(rect, slot);
    if (smooth)
      TE::DOAnchoredPosition(rect, engine::Vector3(target, 0.0f), kRelayoutDuration)->SetEasing(Ease::Type::SineInOut);
    else
      rect->SetAnchoredPosition(target);
    buttonPositions.push_back(slot);
    origin.y -= topElementPaddings + bottomElementPaddings + rect->size().y;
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

void SettingsPanel::Show() { StartRoutine(ShowSequence()); }
void SettingsPanel::Hide() { StartRoutine(HideSequence()); }

engine::Routine SettingsPanel::ShowSequence() {
  isAnimationActive = true;
  co_await engine::Seconds(initialDelay);
  for (std::size_t i = 0; i < settingsButtonsInfo.size() && i < buttonPositions.size(); ++i) {
    const SettingsButtonInfo& info = settingsButtonsInfo[i];
    if (!info.isEnabled || info.buttonTransform == nullptr) continue;
    TE::DOAnchoredPosition(info.buttonTransform, engine::Vector3(buttonPositions[i], 0.0f), elementMovementDuration)
        ->SetEasing(easing);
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
    TE::DOAnchoredPosition(info.buttonTransform, engine::Vector3(Parked(info.buttonTransform, buttonPositions[i]), 0.0f),
                           elementMovementDuration)
        ->SetEasing(easing);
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
