// Reading the advertising settings asset.
#include "services/ads_data.h"

#include "framework/bootstrap/asset_fields.h"
#include "services/asset_enum.h"
#include "services/loaded_asset.h"

namespace {

constexpr const char* kOwner = "[AdsManager]";

AdvertisingModules ReadModule(const Korvane::AssetFields& f, std::string_view field) {
  return ReadEnumField(f, field, AdvertisingModules::Dummy,
                       {{"Disable", AdvertisingModules::Disable},
                        {"Dummy", AdvertisingModules::Dummy},
                        {"AdMob", AdvertisingModules::AdMob},
                        {"SecondNetwork", AdvertisingModules::SecondNetwork}});
}

BannerPosition ReadPosition(const Korvane::AssetFields& f, std::string_view field) {
  return ReadEnumField(f, field, BannerPosition::Bottom,
                       {{"Bottom", BannerPosition::Bottom}, {"Top", BannerPosition::Top}});
}

// A nested container; absent (or reported as the wrong kind), all its fields default.
Korvane::AssetFields Nested(const Korvane::AssetFields& f, std::string_view field) {
  if (auto nested = f.Object(field)) return *nested;
  return *Korvane::AssetFields::Parse("{}", f.File(), kOwner);
}

// A time between advertisements: never negative (a number beyond a float is reported by
// Float already); anything else is the documented default, reported.
float Delay(const Korvane::AssetFields& f, std::string_view field, float defaultValue) {
  const float seconds = f.Float(field, defaultValue);
  if (seconds >= 0.0f) return seconds;
  f.Report(field, "a delay cannot be negative; using " + std::to_string(defaultValue));
  return defaultValue;
}

}  // namespace

const char* ToString(AdvertisingModules module) {
  switch (module) {
    case AdvertisingModules::Disable: return "Disable";
    case AdvertisingModules::Dummy: return "Dummy";
    case AdvertisingModules::AdMob: return "AdMob";
    case AdvertisingModules::SecondNetwork: return "SecondNetwork";
  }
  return "Disable";
}

bool AdsData::IsDummyEnabled() const {
  return bannerType == AdvertisingModules::Dummy || interstitialType == AdvertisingModules::Dummy ||
         rewardedVideoType == AdvertisingModules::Dummy;
}

AdsData AdsData::FromFields(const Korvane::AssetFields& f) {
  AdsData d;
  d.name = "AdsData";
  d.bannerType = ReadModule(f, "bannerType");
  d.interstitialType = ReadModule(f, "interstitialType");
  d.rewardedVideoType = ReadModule(f, "rewardedVideoType");

  const Korvane::AssetFields admob = Nested(f, "adMobContainer");
  AdMobContainer& a = d.adMobContainer;
  a.androidBannerID = admob.String("androidBannerID", a.androidBannerID);
  a.IOSBannerID = admob.String("IOSBannerID", a.IOSBannerID);
  a.androidInterstitialID = admob.String("androidInterstitialID", a.androidInterstitialID);
  a.IOSInterstitialID = admob.String("IOSInterstitialID", a.IOSInterstitialID);
  a.androidRewardedVideoID = admob.String("androidRewardedVideoID", a.androidRewardedVideoID);
  a.IOSRewardedVideoID = admob.String("IOSRewardedVideoID", a.IOSRewardedVideoID);
  using BT = AdMobContainer::BannerType;
  a.bannerType = ReadEnumField(admob, "bannerType", BT::Banner,
                               {{"Banner", BT::Banner}, {"MediumRectangle", BT::MediumRectangle},
                                {"IABBanner", BT::IABBanner}, {"Leaderboard", BT::Leaderboard},
                                {"SmartBanner", BT::SmartBanner}});
  a.bannerPosition = ReadPosition(admob, "bannerPosition");

  const Korvane::AssetFields second = Nested(f, "secondNetworkContainer");
  SecondNetworkContainer& s = d.secondNetworkContainer;
  for (auto [field, value] : {std::pair{"androidAppID", &s.androidAppID}, {"IOSAppID", &s.IOSAppID},
                              {"androidBannerID", &s.androidBannerID}, {"IOSBannerID", &s.IOSBannerID},
                              {"androidInterstitialID", &s.androidInterstitialID},
                              {"IOSInterstitialID", &s.IOSInterstitialID},
                              {"androidRewardedVideoID", &s.androidRewardedVideoID},
                              {"IOSRewardedVideoID", &s.IOSRewardedVideoID}})
    *value = second.String(field, *value);
  using SP = SecondNetworkContainer::BannerPosition;
  s.bannerPosition = ReadEnumField(second, "bannerPosition", SP::BOTTOM_CENTER,
                                   {{"TOP_LEFT", SP::TOP_LEFT}, {"TOP_CENTER", SP::TOP_CENTER},
                                    {"TOP_RIGHT", SP::TOP_RIGHT}, {"BOTTOM_LEFT", SP::BOTTOM_LEFT},
                                    {"BOTTOM_CENTER", SP::BOTTOM_CENTER}, {"BOTTOM_RIGHT", SP::BOTTOM_RIGHT},
                                    {"CENTER", SP::CENTER}});

  d.dummyContainer.bannerPosition = ReadPosition(Nested(f, "dummyContainer"), "bannerPosition");

  const Korvane::AssetFields gdpr = Nested(f, "gdprContainer");
  d.gdprContainer.enableGDPR = gdpr.Bool("enableGDPR", d.gdprContainer.enableGDPR);
  d.gdprContainer.privacyLink = gdpr.String("privacyLink", d.gdprContainer.privacyLink);

  const Korvane::AssetFields frequency = Nested(f, "adsFrequency");
  d.adsFrequency.insterstitialFirstDelay =
      Delay(frequency, "insterstitialFirstDelay", d.adsFrequency.insterstitialFirstDelay);
  d.adsFrequency.interstitialShowingDelay =
      Delay(frequency, "interstitialShowingDelay", d.adsFrequency.interstitialShowingDelay);

  d.testMode = f.Bool("testMode", d.testMode);
  d.systemLogs = f.Bool("systemLogs", d.systemLogs);
  return d;
}

std::unique_ptr<AdsData> AdsData::ReadFile(const std::string& path) {
  const auto fields = Korvane::AssetFields::ReadFile(path, kOwner);
  auto data = std::make_unique<AdsData>(fields ? FromFields(*fields) : AdsData{});
  data->name = "AdsData";
  return data;
}

AdsData& AdsData::Loaded() { return LoadedAsset<AdsData>(); }
