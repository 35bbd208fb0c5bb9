// PurchaseNotice: the outcome line of purchases and restores.
#include "screens/purchase_notice.h"

#include "framework/tween/tween_extensions.h"
#include "platform/canvas_group.h"
#include "platform/text.h"
#include "services/iap_manager.h"

namespace TE = Korvane::TweenExtensions;

namespace {
// Turns the restore and purchase-failure events into one line that fades in and out. The handlers,
// registered from OnEnable to OnDisable, call Show, which starts Run; fade_ holds the current fade
// so that Show and OnDisable can kill it.
const std::string kNone;
}  // namespace

// A reference is returned, so the fallback string must outlive the call.
const std::string& PurchaseNotice::Message() const { return text != nullptr ? text->text() : kNone; }

void PurchaseNotice::Awake() {
  if (group != nullptr) group->SetAlpha(0.0f);
}

void PurchaseNotice::OnEnable() {
  restoredToken_ = IAPManager::OnPurchasesRestored().Add([this](bool restored) { Show(restored ? kRestored : kRestoreFailed); });
  failedToken_ = IAPManager::OnPurchaseFailded().Add([this](ProductKeyType, PurchaseFailureReason reason) {
    if (reason != PurchaseFailureReason::UserCancelled) Show(kPurchaseFailed);
  });
}

void PurchaseNotice::OnDisable() {
  IAPManager::OnPurchasesRestored().Remove(restoredToken_);
  IAPManager::OnPurchaseFailded().Remove(failedToken_);
  fade_.Kill();
  if (text != nullptr) text->SetText("");
  if (group != nullptr) group->SetAlpha(0.0f);
}

void PurchaseNotice::Show(const std::string& message) {
  if (text == nullptr || group == nullptr) return;
  // A Run left waiting would wake later and fade out the new message early.
  StopAllRoutines();
  fade_.Kill();
  text->SetText(message);
  StartRoutine(Run());
}

engine::Routine PurchaseNotice::Run() {
  fade_ = TE::DOFade(group, 1.0f, kFadeSeconds, true);
  // The wait starts along with the fade, so it covers both: 0.25 + 2 = 2.25 s.
  co_await engine::SecondsUnscaled(kFadeSeconds + kShownSeconds);
  fade_ = TE::DOFade(group, 0.0f, kFadeSeconds, true);
  co_await engine::SecondsUnscaled(kFadeSeconds);
  text->SetText("");
}
