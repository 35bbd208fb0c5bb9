// Reading the advertising settings asset.
#include "services/ads_data.h"

#include "framework/data/data_reader.h"
#include "services/loaded_asset.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Json;
using Korvane::JsonPath;
using Korvane::Nested;
using Korvane::Via;

namespace {

// Turns the text of the advertising settings asset into an AdsData. Parse hands the text and the
// kFields table to the asset reader, which matches each JSON key to a function that writes one
// member, and the nested tables do the same for the containers. Enum members go through the small
// Read functions, which hold the accepted names. ReadFile and Loaded are the two ways in from
// outside: one gives the caller its own object, the other a reference to a shared one.
constexpr const char* kModule = "AdsManager";

// Shared by the three format fields, so "AdMob" means the same for a banner as for a rewarded
// video. The names here have to stay equal to those ToString returns.
bool ReadNetwork(DataReader& r, const Json& v, const JsonPath& at, AdvertisingModules& out) {
  return r.Enum(v, at, out,
                {{"Disable", AdvertisingModules::Disable},
                 {"Dummy", AdvertisingModules::Dummy},
                 {"AdMob", AdvertisingModules::AdMob},
                 {"SecondNetwork", AdvertisingModules::SecondNetwork}});
}

// Serves both the AdMob and the dummy container, which use the file-wide BannerPosition.
bool ReadPosition(DataReader& r, const Json& v, const JsonPath& at, BannerPosition& out) {
  return r.Enum(v, at, out, {{"Bottom", BannerPosition::Bottom}, {"Top", BannerPosition::Top}});
}

bool ReadBannerType(DataReader& r, const Json& v, const JsonPath& at, AdsData::AdMobContainer::BannerType& out) {
  using BT = AdsData::AdMobContainer::BannerType;
  return r.Enum(v, at, out,
                {{"Banner", BT::Banner}, {"MediumRectangle", BT::MediumRectangle}, {"IABBanner", BT::IABBanner},
                 {"Leaderboard", BT::Leaderboard}, {"SmartBanner", BT::SmartBanner}});
}

// The second network has its own nested BannerPosition with seven places: "BOTTOM_CENTER" gives 4
// here, while ReadPosition knows only "Bottom" and "Top".
bool ReadSecondPosition(DataReader& r, const Json& v, const JsonPath& at,
                        AdsData::SecondNetworkContainer::BannerPosition& out) {
  using SP = AdsData::SecondNetworkContainer::BannerPosition;
  return r.Enum(v, at, out,
                {{"TOP_LEFT", SP::TOP_LEFT}, {"TOP_CENTER", SP::TOP_CENTER}, {"TOP_RIGHT", SP::TOP_RIGHT},
                 {"BOTTOM_LEFT", SP::BOTTOM_LEFT}, {"BOTTOM_CENTER", SP::BOTTOM_CENTER},
                 {"BOTTOM_RIGHT", SP::BOTTOM_RIGHT}, {"CENTER", SP::CENTER}});
}

// A time between advertisements: never negative.
template <auto Member>
bool Delay(DataReader& r, const Json& v, const JsonPath& at, AdsData::AdsFrequency& out) {
  // The last argument is the lower bound. A delay of 0 is accepted, while -5 for
  // interstitialShowingDelay counts as wrong and leaves the default of 30.
  return r.Float(v, at, out.*Member, 0.0f);
}

using AdMob = AdsData::AdMobContainer;
// Nested takes a table as a template argument, so each container's table must be declared above
// kFields.
const DataField<AdMob> kAdMobFields[] = {
    {"androidBannerID", Korvane::Into<&AdMob::androidBannerID>},
    {"IOSBannerID", Korvane::Into<&AdMob::IOSBannerID>},
    {"androidInterstitialID", Korvane::Into<&AdMob::androidInterstitialID>},
    {"IOSInterstitialID", Korvane::Into<&AdMob::IOSInterstitialID>},
    {"androidRewardedVideoID", Korvane::Into<&AdMob::androidRewardedVideoID>},
    {"IOSRewardedVideoID", Korvane::Into<&AdMob::IOSRewardedVideoID>},
    {"bannerType", Via<&AdMob::bannerType, ReadBannerType>},
    {"bannerPosition", Via<&AdMob::bannerPosition, ReadPosition>},
};

using Second = AdsData::SecondNetworkContainer;
// These members have non-empty defaults, so a key left out of the asset still leaves text such as
// "banner" in place.
const DataField<Second> kSecondFields[] = {
    {"androidAppID", Korvane::Into<&Second::androidAppID>},
    {"IOSAppID", Korvane::Into<&Second::IOSAppID>},
    {"androidBannerID", Korvane::Into<&Second::androidBannerID>},
    {"IOSBannerID", Korvane::Into<&Second::IOSBannerID>},
    {"androidInterstitialID", Korvane::Into<&Second::androidInterstitialID>},
    {"IOSInterstitialID", Korvane::Into<&Second::IOSInterstitialID>},
    {"androidRewardedVideoID", Korvane::Into<&Second::androidRewardedVideoID>},
    {"IOSRewardedVideoID", Korvane::Into<&Second::IOSRewardedVideoID>},
    {"bannerPosition", Via<&Second::bannerPosition, ReadSecondPosition>},
};

const DataField<AdsData::DummyContainer> kDummyFields[] = {
    {"bannerPosition", Via<&AdsData::DummyContainer::bannerPosition, ReadPosition>},
};

const DataField<AdsData::GDPRContainer> kGdprFields[] = {
    {"enableGDPR", Korvane::Into<&AdsData::GDPRContainer::enableGDPR>},
    {"privacyLink", Korvane::Into<&AdsData::GDPRContainer::privacyLink>},
};

// The keys must match the asset letter for letter, including the spelling
// "insterstitialFirstDelay"; changing it here alone would make the asset's key unknown and leave
// the 40 second default.
const DataField<AdsData::AdsFrequency> kFrequencyFields[] = {
    {"insterstitialFirstDelay", Delay<&AdsData::AdsFrequency::insterstitialFirstDelay>},
    {"interstitialShowingDelay", Delay<&AdsData::AdsFrequency::interstitialShowingDelay>},
};

// The three format types are independent: banners may come from AdMob while rewarded videos stay
// on Dummy.
const DataField<AdsData> kFields[] = {
    {"bannerType", Via<&AdsData::bannerType, ReadNetwork>},
    {"interstitialType", Via<&AdsData::interstitialType, ReadNetwork>},
    {"rewardedVideoType", Via<&AdsData::rewardedVideoType, ReadNetwork>},
    {"adMobContainer", Nested<&AdsData::adMobContainer, kAdMobFields>},
    {"secondNetworkContainer", Nested<&AdsData::secondNetworkContainer, kSecondFields>},
    {"dummyContainer", Nested<&AdsData::dummyContainer, kDummyFields>},
    {"gdprContainer", Nested<&AdsData::gdprContainer, kGdprFields>},
    {"adsFrequency", Nested<&AdsData::adsFrequency, kFrequencyFields>},
    {"testMode", Korvane::Into<&AdsData::testMode>},
    {"systemLogs", Korvane::Into<&AdsData::systemLogs>},
};

}  // namespace

const char* ToString(AdvertisingModules module) {
  switch (module) {
    case AdvertisingModules::Disable: return "Disable";
    case AdvertisingModules::Dummy: return "Dummy";
    case AdvertisingModules::AdMob: return "AdMob";
    case AdvertisingModules::SecondNetwork: return "SecondNetwork";
  }
  // Reached only by a number outside the enumerators, which then reads as switched off.
  return "Disable";
}

bool AdsData::IsDummyEnabled() const {
  // One format is enough: AdMob for banners and interstitials with Dummy for rewarded videos gives
  // true, and AdsManager then builds the fake canvas.
  return bannerType == AdvertisingModules::Dummy || interstitialType == AdvertisingModules::Dummy ||
         rewardedVideoType == AdvertisingModules::Dummy;
}

AdsData::LoadResult AdsData::Parse(std::string_view text, const std::string& fileName) {
  return Korvane::ParseAsset<AdsData>(text, fileName, kFields);
}

std::unique_ptr<AdsData> AdsData::ReadFile(const std::string& path) {
  // Only the settings are taken from the load result, and the caller becomes their owner.
  return Korvane::LoadDataFile<LoadResult>(kModule, path, Parse).settings;
}

AdsData& AdsData::Loaded() { return LoadedAsset<AdsData>(); }
