// The outside services the store and the chest room call (rewarded videos, the banner,
// analytics and the social SDK's skin-unlock event), in one place.
//
// This build has no advertising layer yet: no rewarded video is ever ready (the callers
// then do nothing, as with an empty ad network), the banner calls do nothing, and the
// events are logged. When the advertising manager and the analytics facade join the
// game, these functions forward to AdsManager::ShowRewardBasedVideo / HideBanner /
// ShowBanner, AnalyticsController::SendSinkEvent / SendSourceEvent and
// FacebookManager::ReportSkinUnlock, and nothing else changes.
#pragma once

#include <functional>
#include <string>

namespace MetaServices {

using RewardedVideoCallback = std::function<void(bool hasReward)>;
// Shows a rewarded video: false when none is ready (the callback is never called);
// true when one was asked for, and the callback then runs exactly once.
using RewardedVideoShower = std::function<bool(RewardedVideoCallback callback)>;

bool ShowRewardedVideo(RewardedVideoCallback callback);
void HideBanner();
void ShowBanner();
void ReportSkinUnlock(int level, const std::string& type, int id, const std::string& productName);
void SendSinkEvent(float amount, const std::string& itemType, const std::string& itemId);
void SendSourceEvent(float amount, const std::string& itemType, const std::string& itemId);

// Replaces the rewarded-video source for the running App (tests, the driver's fake
// network); null restores the build's own.
void SetRewardedVideoShower(RewardedVideoShower shower);

}  // namespace MetaServices
