// The shipped assets through the real bootstrap: every service module runs, the data
// assets read without a reported problem and hold the product's tuning.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "framework/bootstrap/bootstrap_fixture.h"
#include "framework/bootstrap/initialiser.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "sdk/ad_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/purchase_service.h"
#include "services/ads_manager.h"
#include "services/facebook_manager.h"
#include "services/iap_manager.h"
#include "services/services_registration.h"

namespace services::testing {
namespace {

// Starts the game scene from the project's own asset folder and checks that the service modules
// come up with the expected values, then feeds broken data to the ads settings parser and the two
// simulated services. The asset folder is found relative to this source file, so the source tree
// must still be at its compile-time path when the test runs. In the broken-data tests a bad value
// falls back to its default and leaves a log line, while good values beside it are kept.
std::string ShippedAssets() {
  // From tests/services the two ".." steps lead to the project root, so the result is the root's
  // assets folder. lexically_normal folds those steps by text alone, without looking at the disk.
  return (std::filesystem::path(__FILE__).parent_path() / "../../assets").lexically_normal().string();
}

class ServicesBootstrapTest : public Korvane::testing::BootstrapTest {};

TEST_F(ServicesBootstrapTest, ShippedAssetsStartEveryServiceWithTheProductTuning) {
  // The path is set before Loaded() is called and the scene is loaded, so that both work from the
  // shipped assets.
  engine::Application::SetDataAssetsPath(ShippedAssets());
  RegisterServices();
  RegisterGameScene(&Korvane::ProjectInitSettings::Loaded());
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Game"));

  for (const auto& line : engine::Log::Take()) {
    // Modules of pieces not in this build are named by the bootstrap; nothing else errs.
    if (line.text.find("this build; skipped") == std::string::npos) {
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    // The service modules must not be named in any line, including the "skipped" lines excused
    // above; otherwise a service module absent from the build would go unnoticed.
    for (const char* ours : {"AdsManagerInitModule", "IAPManagerInitModule", "FacebookInitModule", "AdjustInitModule"})
      EXPECT_EQ(line.text.find(ours), std::string::npos) << line.text;
  }
  ASSERT_NE(AdsManager::instance, nullptr);
  const AdsData* ads = AdsManager::Settings();
  ASSERT_NE(ads, nullptr);
  // The default for this field is 40, as the parsing test below shows, so 180 can only come from
  // the asset.
  EXPECT_EQ(ads->adsFrequency.insterstitialFirstDelay, 180.0f);
  EXPECT_EQ(ads->adsFrequency.interstitialShowingDelay, 120.0f);
  EXPECT_EQ(ads->interstitialType, AdvertisingModules::Dummy);
  EXPECT_EQ(ads->adMobContainer.bannerType, AdsData::AdMobContainer::BannerType::SmartBanner);
  EXPECT_EQ(ads->gdprContainer.privacyLink.rfind("https://", 0), 0u);
  EXPECT_TRUE(AdsManager::IsWaitingForConsent()) << "consent is asked on the first start";
  EXPECT_NE(engine::GameObject::Find("AdsDummyCanvas"), nullptr);

  ASSERT_NE(IAPManager::instance, nullptr);
  ASSERT_NE(IAPManager::GetItem(ProductKeyType::NoAds), nullptr);
  EXPECT_EQ(IAPManager::GetItem(ProductKeyType::NoAds)->ProductType(), ProductType::NonConsumable);
  EXPECT_EQ(FacebookManager::Instance()->gameObject(), Korvane::Initialiser::InitialiserGameObject());
  EXPECT_TRUE(engine::attribution::AttributionSdk::IsStarted());
  // The purchase store needs some frames to start, so its manager is checked after these and not
  // straight after the scene load.
  Frames(20);
  EXPECT_TRUE(IAPManager::IsInititalized());
}

TEST_F(ServicesBootstrapTest, AdsDataKeepsTheDefaultsOfMissingFieldsAndReportsBadOnes) {
  // Mixes valid and bad input: an enum by name, a number outside the enum, a bool for an enum, a
  // negative delay, a string for an object and a misspelt key. The line breaks matter, because the
  // messages quote line numbers within this text.
  const AdsData::LoadResult load = AdsData::Parse(
      R"({"interstitialType": "AdMob", "bannerType": 7, "rewardedVideoType": true,
          "adsFrequency": {"interstitialShowingDelay": 90, "insterstitialFirstDelay": -5},
          "gdprContainer": "yes", "adMobContainer": {"bannerPosition": 1, "bannerPositon": 0}})",
      "ads_data.json");
  // Bad fields do not make the parse fail; each is reported and the rest of the data is used.
  ASSERT_TRUE(load.parsed);
  Korvane::ReportDataIssues("AdsManager", load.issues);
  const AdsData& data = *load.settings;
  EXPECT_EQ(data.interstitialType, AdvertisingModules::AdMob);
  EXPECT_EQ(data.bannerType, AdvertisingModules::Dummy);
  EXPECT_EQ(data.rewardedVideoType, AdvertisingModules::Dummy);
  EXPECT_EQ(data.adsFrequency.insterstitialFirstDelay, 40.0f);
  // The 90 is kept although its neighbour in the same object was refused, so the fallback works
  // field by field.
  EXPECT_EQ(data.adsFrequency.interstitialShowingDelay, 90.0f);
  EXPECT_FALSE(data.gdprContainer.enableGDPR);
  EXPECT_EQ(data.adMobContainer.bannerPosition, BannerPosition::Top);
  for (const char* told : {
           "[AdsManager]: ads_data.json:1: bannerType: expected one of \"Disable\" (0), \"Dummy\" (1), \"AdMob\" (2), "
           "\"SecondNetwork\" (3), found 7",
           "[AdsManager]: ads_data.json:1: rewardedVideoType: expected one of \"Disable\" (0), \"Dummy\" (1), "
           "\"AdMob\" (2), \"SecondNetwork\" (3), found true",
           "[AdsManager]: ads_data.json:3: gdprContainer: expected an object, found \"yes\"",
           "[AdsManager]: ads_data.json:2: adsFrequency.insterstitialFirstDelay: expected a number from 0.0, found -5",
           "[AdsManager]: ads_data.json:3: adMobContainer.bannerPositon: unknown field, ignored"})
    EXPECT_TRUE(engine::Log::Contains(told)) << told;
}

// The fake network refuses settings that would stall or break it.
TEST_F(ServicesBootstrapTest, ImpossibleNetworkAndStoreSettingsTakeTheirDefaults) {
  engine::mobile_ads::AdNetworkSettings ads;
  ads.fillRate = std::numeric_limits<float>::infinity();
  ads.loadDelay = -1.0f;
  ads.viewTime = std::numeric_limits<float>::quiet_NaN();
  // Zero is the lower bound and is valid, so it must be neither replaced nor reported.
  ads.initDelay = 0.0f;
  engine::mobile_ads::SimulatedAdNetwork::Configure(ads);
  const auto& used = engine::mobile_ads::SimulatedAdNetwork::Settings();
  const engine::mobile_ads::AdNetworkSettings defaults;
  EXPECT_EQ(used.fillRate, defaults.fillRate);
  EXPECT_EQ(used.loadDelay, defaults.loadDelay);
  EXPECT_EQ(used.viewTime, defaults.viewTime);
  EXPECT_EQ(used.initDelay, 0.0f) << "a valid value stays";
  EXPECT_TRUE(engine::Log::Contains("[AdNetwork]: fillRate inf is not a chance from 0 to 1; using 1.000000"));
  std::size_t told = 0;
  // The comparison yields 0 or 1, so this counts the lines that begin with the network's tag:
  // three for the refused fields and none for initDelay.
  for (const engine::LogLine& line : engine::Log::Take()) told += line.text.rfind("[AdNetwork]: ", 0) == 0;
  EXPECT_EQ(told, 3u);

  engine::purchasing::StoreSettings store;
  store.purchaseDelay = -0.5f;
  engine::purchasing::SimulatedStore::Configure(store);
  EXPECT_EQ(engine::purchasing::SimulatedStore::Settings().purchaseDelay, engine::purchasing::StoreSettings{}.purchaseDelay);
  EXPECT_TRUE(engine::Log::Contains("[Store]: purchaseDelay -0.500000 is not a time from 0 to 1000000 seconds; using 0.300000"));
  // Both simulations hold their settings statically, so they are put back for tests that run later
  // in the same process. Only EXPECT checks stand above, so these lines run even after a failed
  // check.
  engine::mobile_ads::SimulatedAdNetwork::Reset();
  engine::purchasing::SimulatedStore::Reset();
}

}  // namespace
}  // namespace services::testing
