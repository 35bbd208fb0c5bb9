// The store's and chest room's outside services.
#include "meta/meta_services.h"

#include "platform/app.h"
#include "platform/log.h"

namespace MetaServices {

namespace {

// Answers the store's calls for videos, banners and events, mostly by logging. The one piece of
// state is the replaceable video source, kept in an App module: SetRewardedVideoShower stores it
// and ShowRewardedVideo calls it if one is set.
struct Services final : engine::AppModule {
  RewardedVideoShower shower;
};

// Needs a current App; the module is added on first use with an empty shower.
Services& Current() { return *engine::App::current()->GetOrAddModule<Services>(); }

std::string Amount(float amount) {
  // std::to_string writes six decimals, so 12.5 starts as "12.500000" and is cut to "12.5". For
  // 100 the trimming stops at the point, which keeps the whole number's zeros, and the next line
  // removes the point.
  std::string text = std::to_string(amount);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

bool ShowRewardedVideo(RewardedVideoCallback callback) {
  // An empty std::function tests false, so without a source the callback is dropped uncalled and
  // false returned.
  if (const RewardedVideoShower& shower = Current().shower) return shower(std::move(callback));
  engine::Log::Info("[Store Module]: no rewarded video is ready");
  return false;
}

void HideBanner() {}
void ShowBanner() {}

void ReportSkinUnlock(int level, const std::string& type, int id, const std::string& productName) {
  engine::Log::Info("[Store Module]: skin unlock, level " + std::to_string(level) + ", " + type + " " +
                    std::to_string(id) + " \"" + productName + "\"");
}

void SendSinkEvent(float amount, const std::string& itemType, const std::string& itemId) {
  engine::Log::Info("[Store Module]: spent " + Amount(amount) + " coins, " + itemType + ", " + itemId);
}

void SendSourceEvent(float amount, const std::string& itemType, const std::string& itemId) {
  engine::Log::Info("[Store Module]: earned " + Amount(amount) + " coins, " + itemType + ", " + itemId);
}

void SetRewardedVideoShower(RewardedVideoShower shower) { Current().shower = std::move(shower); }

}  // namespace MetaServices
