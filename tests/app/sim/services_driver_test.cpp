// The driver's view of the services and its stand-in settings.
#include <gtest/gtest.h>

#include <string>

#include "app/sim/services_driver.h"
#include "services/iap_manager.h"
#include "services/services_fixture.h"
#include "services/services_lifetime.h"

namespace services::testing {
namespace {

using Json = nlohmann::json;

// Adds nothing to ServicesTest except its own suite name. The tests send JSON settings through
// ServicesDriver, act on the managers directly or press dialog buttons, then read the result back
// as JSON state or from the simulated network's and store's own settings.
class ServicesDriverTest : public ServicesTest {};

TEST_F(ServicesDriverTest, AdsStateFollowsARewardedVideoAndItsCallback) {
  std::string error;
  ASSERT_TRUE(ServicesDriver::ConfigureAdNetwork(Json{{"dummyRewardCountdown", 0.0}}, error)) << error;
  StartAds();
  // No wait follows the request, so the state read next expects the video to be loaded already.
  AdsManager::RequestRewardBasedVideo();
  Json state = ServicesDriver::AdsState();
  EXPECT_EQ(state["initialized"], true);
  EXPECT_EQ(state["rewardedVideoModule"], "Dummy");
  EXPECT_EQ(state["rewardedLoaded"], true);
  EXPECT_EQ(state["lastRewardedCallback"], nullptr);
  EXPECT_NEAR(state["interstitialReadyIn"].get<double>(), 40.0, 1e-6);

  // The countdown is changed after loading but before showing. The 2.0 read back below proves that
  // the value in force at the show counts, not the 0.0 set at the start.
  ASSERT_TRUE(ServicesDriver::ConfigureAdNetwork(Json{{"dummyRewardCountdown", 2.0}}, error));
  ASSERT_TRUE(AdsManager::ShowRewardBasedVideo(nullptr));
  state = ServicesDriver::AdsState();
  EXPECT_EQ(state["rewardedShowing"], true);
  EXPECT_EQ(state["rewardedLoaded"], false);
  EXPECT_FLOAT_EQ(state["rewardCountdown"].get<float>(), 2.0f);
  // Waits 0.1 s past the 2 s countdown before the reward button is pressed.
  Wait(2.1f);
  ASSERT_TRUE(Press("AdsDummyCanvas/RewardedVideo/GetRewardButton"));
  state = ServicesDriver::AdsState();
  EXPECT_EQ(state["rewardedShowing"], false);
  // This was null before the show, so true here means that a callback has arrived and reported a
  // reward.
  EXPECT_EQ(state["lastRewardedCallback"], true);
  EXPECT_EQ(state["rewardedCallbacks"], 1);
}

TEST_F(ServicesDriverTest, SettingsCommandsRefuseUnknownFieldsAndWrongKindsWhole) {
  std::string error;
  // The names differ only in case. JSON objects are ordered by key and "fillRate" sorts first, so
  // settings applied one by one would leave 0.5 behind before the bad name was met.
  EXPECT_FALSE(ServicesDriver::ConfigureAdNetwork(Json{{"fillRate", 0.5}, {"fillrate", 0.5}}, error));
  EXPECT_EQ(error, "unknown setting \"fillrate\"");
  // Relies on the default of 1.0, so nothing earlier in this test may set a fill rate
  // successfully.
  EXPECT_EQ(engine::mobile_ads::SimulatedAdNetwork::Settings().fillRate, 1.0f) << "nothing applied";
  EXPECT_FALSE(ServicesDriver::ConfigureStore(Json{{"outcome", "maybe"}}, error));
  EXPECT_FALSE(ServicesDriver::ConfigureSocialSdk(Json::array(), error));
  ASSERT_TRUE(ServicesDriver::ConfigureAdNetwork(Json{{"viewer", "closeEarly"}, {"fillRate", 0.25}}, error));
  EXPECT_EQ(engine::mobile_ads::SimulatedAdNetwork::Settings().viewer, engine::mobile_ads::AdViewer::CloseEarly);
  ASSERT_TRUE(ServicesDriver::ConfigureStore(Json{{"outcome", "fail"}, {"failReason", "DuplicateTransaction"}}, error));
  EXPECT_EQ(engine::purchasing::SimulatedStore::Settings().failReason,
            engine::purchasing::PurchaseFailureReason::DuplicateTransaction);
}

TEST_F(ServicesDriverTest, PurchasesStateShowsTheDialogTheAccountAndTheSetting) {
  StartAds();
  IAPSettings settings;
  settings.storeItems.emplace_back("com.unpark.noads", ProductKeyType::NoAds, ProductType::NonConsumable);
  auto manager = std::make_unique<IAPManager>();
  manager->Init(bootstrap, &settings);
  // Ownership passes on here, so `manager` must not be used below; the purchase goes through the
  // static BuyProduct.
  ServicesLifetime::Keep(std::move(manager));
  Wait(0.2f);
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  // Read while the dialog is still open: the product is on offer but nothing is granted until the
  // confirm button is pressed.
  Json state = ServicesDriver::PurchasesState();
  EXPECT_EQ(state["initialized"], true);
  EXPECT_EQ(state["dialog"], "com.unpark.noads");
  EXPECT_EQ(state["products"][0]["available"], true);
  EXPECT_EQ(state["noAds"], false);
  ASSERT_TRUE(Press("PurchaseDialog/Dim/Panel/ConfirmButton"));
  Wait(0.4f);
  state = ServicesDriver::PurchasesState();
  EXPECT_EQ(state["dialog"], nullptr);
  EXPECT_EQ(state["owned"], Json::array({"com.unpark.noads"}));
  EXPECT_EQ(state["products"][0]["owned"], true);
  EXPECT_EQ(state["noAds"], true);
  // Checks the newest entry only, so earlier history does not matter.
  EXPECT_EQ(state["history"].back()["result"], "complete");
}

}  // namespace
}  // namespace services::testing
