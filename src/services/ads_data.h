// AdsData: the advertising settings asset (assets/ads_data.json): which network serves
// each format, the networks' identifiers, consent, frequency and logging switches.
//
//   { "bannerType": "Dummy", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
//     "adMobContainer": { "androidBannerID": "...", "bannerType": "SmartBanner", "bannerPosition": "Bottom", ... },
//     "dummyContainer": { "bannerPosition": "Bottom" },
//     "gdprContainer": { "enableGDPR": true, "privacyLink": "https://..." },
//     "adsFrequency": { "insterstitialFirstDelay": 180, "interstitialShowingDelay": 120 },
//     "testMode": false, "systemLogs": false }
//
// Enum fields take the value's name or its number. A missing field keeps the default
// below; a wrong one is reported ("[AdsManager]: FILE:LINE: field: what") and keeps it
// too, and a key the asset does not know is warned about.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/bootstrap/init_module.h"
#include "framework/data/data_issue.h"

enum class AdvertisingModules { Disable = 0, Dummy = 1, AdMob = 2, SecondNetwork = 3 };
const char* ToString(AdvertisingModules module);

enum class BannerPosition { Bottom = 0, Top = 1 };

class AdsData : public Korvane::DataAsset {
 public:
  static constexpr const char* kFileName = "ads_data.json";

  struct AdMobContainer {
    enum class BannerType { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
    // Ad-unit ids: a publisher id, a slash and a ten-digit unit number. They are set in
    // the asset; a unit left empty fails to load.
    std::string androidBannerID;
    std::string IOSBannerID;
    std::string androidInterstitialID;
    std::string IOSInterstitialID;
    std::string androidRewardedVideoID;
    std::string IOSRewardedVideoID;
    BannerType bannerType = BannerType::Banner;
    BannerPosition bannerPosition = BannerPosition::Bottom;
  };

  // A third network this build has no handler for; nothing reads it.
  struct SecondNetworkContainer {
    enum class BannerPosition { TOP_LEFT = 0, TOP_CENTER = 1, TOP_RIGHT = 2, BOTTOM_LEFT = 3, BOTTOM_CENTER = 4,
                                BOTTOM_RIGHT = 5, CENTER = 6 };
    std::string androidAppID = "1234567";
    std::string IOSAppID = "1234567";
    std::string androidBannerID = "banner";
    std::string IOSBannerID = "banner";
    std::string androidInterstitialID = "video";
    std::string IOSInterstitialID = "video";
    std::string androidRewardedVideoID = "rewardedVideo";
    std::string IOSRewardedVideoID = "rewardedVideo";
    BannerPosition bannerPosition = BannerPosition::BOTTOM_CENTER;
  };

  struct DummyContainer {
    BannerPosition bannerPosition = BannerPosition::Bottom;
  };

  struct GDPRContainer {
    bool enableGDPR = false;  // ask for privacy consent before any advertising starts
    std::string privacyLink;  // the privacy policy, opened from the consent panel
  };

  struct AdsFrequency {
    float insterstitialFirstDelay = 40.0f;   // seconds after start without interstitials
    float interstitialShowingDelay = 30.0f;  // seconds at least after an advertisement
  };

  AdvertisingModules bannerType = AdvertisingModules::Dummy;
  AdvertisingModules interstitialType = AdvertisingModules::Dummy;
  AdvertisingModules rewardedVideoType = AdvertisingModules::Dummy;
  AdMobContainer adMobContainer;
  SecondNetworkContainer secondNetworkContainer;
  DummyContainer dummyContainer;
  GDPRContainer gdprContainer;
  AdsFrequency adsFrequency;
  bool testMode = false;    // ask the network for test advertisements
  bool systemLogs = false;  // the optional diagnostic log lines

  // Any of the three formats is served by the fake network.
  bool IsDummyEnabled() const;

  AdsData() { name = "AdsData"; }

  using LoadResult = Korvane::AssetLoad<AdsData>;
  static LoadResult Parse(std::string_view text, const std::string& fileName);
  // The asset read from a file; a missing or malformed file is reported and gives the
  // defaults (the file stays as it is).
  static std::unique_ptr<AdsData> ReadFile(const std::string& path);
  // This App's asset, read on first use from the data-asset directory.
  static AdsData& Loaded();
};
