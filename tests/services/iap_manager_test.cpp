// The purchase manager over the simulated store: registration, purchase outcomes, the
// dialog, restore after the game's data was deleted, and the failures it reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/settings/game_settings_prefs.h"
#include "platform/files.h"
#include "platform/log.h"
#include "services/iap_manager.h"
#include "services/services_lifetime.h"
#include "platform/text.h"
#include "services_fixture.h"

namespace services::testing {
namespace {

namespace purchasing = engine::purchasing;
// Runs purchases and restores against the simulated store and compares the events and log lines
// that come out with the expected ones. A test sets the store's behaviour with Configure, starts
// the manager with StartPurchases, subscribes with Listen and then buys or restores; answers
// arrive some frames later, so most checks follow a Wait. Events are collected as strings in
// heard, which makes their order and number part of each check. The store account lies outside the
// game's data directory and therefore survives a relaunch that deletes the data.
constexpr const char* kNoAdsId = "com.unpark.noads";

class IAPManagerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    settings.storeItems.emplace_back(kNoAdsId, ProductKeyType::NoAds, ProductType::NonConsumable);
    settings.storeItems.back().SetTitle("Remove ads");
  }

  // The manager as the "IAP Manager" module makes it, on the bootstrap object.
  void StartPurchases(bool waitForStore = true) {
    // A manager whose Init succeeds is handed to ServicesLifetime and outlives this call; one
    // whose Init returns false is destroyed on return.
    auto manager = std::make_unique<IAPManager>();
    if (manager->Init(bootstrap, &settings)) ServicesLifetime::Keep(std::move(manager));
    // Twelve frames (0.2 * 60, rounded) let the store finish starting. Passing false leaves the
    // manager in the state before the store has answered.
    if (waitForStore) Wait(0.2f);
  }

  // Starts from the store's current settings and replaces two fields, so other settings made
  // earlier stay. The reason matters for the Fail outcome; a cancelled purchase reports
  // UserCancelled whatever is set here.
  void Configure(purchasing::PurchaseOutcome outcome,
                 purchasing::PurchaseFailureReason reason = purchasing::PurchaseFailureReason::PaymentDeclined) {
    purchasing::StoreSettings store = purchasing::SimulatedStore::Settings();
    store.outcome = outcome;
    store.failReason = reason;
    purchasing::SimulatedStore::Configure(store);
  }

  // Records every event the manager raises, in order.
  void Listen() {
    // The handlers capture the fixture and write to heard. Relaunch drops them, so a test that
    // relaunches has to call Listen again for the new run.
    IAPManager::OnPurchaseComplete().Add([this](ProductKeyType k) { heard.push_back(std::string("complete ") + ToString(k)); });
    IAPManager::OnPurchaseFailded().Add([this](ProductKeyType k, PurchaseFailureReason r) {
      heard.push_back(std::string("failed ") + ToString(k) + " " + purchasing::ToString(r));
    });
    IAPManager::OnPurchasesRestored().Add([this](bool ok) { heard.push_back(ok ? "restored" : "restore failed"); });
  }

  // Init receives the address of this object, so it is a fixture member that outlives
  // StartPurchases, and tests change its items before starting the manager.
  IAPSettings settings;
  // Relaunch does not empty this list; loops that reuse the fixture clear it themselves.
  std::vector<std::string> heard;
};

// One row of the outcome table. An empty press means that no dialog is expected, and an empty
// reasonLine selects the log check for a completed purchase.
struct PurchaseCase {
  const char* name;
  purchasing::PurchaseOutcome outcome;
  const char* press;  // dialog button, for the Ask outcome
  std::vector<std::string> heard;
  const char* reasonLine;  // "" when the purchase completes
  bool owned;
};

TEST_F(IAPManagerTest, PurchaseOutcomes) {
  using O = purchasing::PurchaseOutcome;
  const PurchaseCase cases[] = {
      {"completes", O::Succeed, "", {"complete NoAds"}, "", true},
      {"fails", O::Fail, "", {"failed NoAds PaymentDeclined"}, "[IAPManager]: Fail reason - PaymentDeclined", false},
      {"cancelled", O::Cancel, "", {"failed NoAds UserCancelled"}, "[IAPManager]: Fail reason - UserCancelled", false},
      {"confirmed at the dialog", O::Ask, "PurchaseDialog/Dim/Panel/ConfirmButton", {"complete NoAds"}, "", true},
      {"cancelled at the dialog", O::Ask, "PurchaseDialog/Dim/Panel/CancelButton", {"failed NoAds UserCancelled"},
       "[IAPManager]: Fail reason - UserCancelled", false},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts as a fresh install, with the game's data deleted and the listeners of the
    // previous case gone.
    Relaunch(true);
    heard.clear();
    // Deleting the data does not touch the store account. Without this call the product bought in
    // the "completes" case would still be owned in the "fails" case, and the ownership check would
    // fail.
    purchasing::SimulatedStore::ClearAccount();
    Configure(c.outcome);
    StartPurchases();
    ASSERT_TRUE(IAPManager::IsInititalized());
    EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Module is initialized!"));
    // The product is filled in from the store's answer, so a non-null pointer shows that the item
    // was matched to a store product.
    ASSERT_NE(IAPManager::GetItem(ProductKeyType::NoAds)->Product(), nullptr);
    Listen();
    IAPManager::BuyProduct(ProductKeyType::NoAds);
    if (std::string(c.press).empty()) {
      EXPECT_FALSE(purchasing::SimulatedStore::IsDialogOpen());
    } else {
      Frames(1);
      ASSERT_TRUE(purchasing::SimulatedStore::IsDialogOpen());
      // The game's own confirmation: the product by its name, the price, Buy and Cancel.
      std::vector<engine::Text*> texts;
      engine::GameObject::Find("PurchaseDialog")->GetComponentsInChildren(texts);
      std::vector<std::string> words;
      for (const engine::Text* text : texts) words.push_back(text->text());
      EXPECT_EQ(words, (std::vector<std::string>{"Confirm purchase", "Remove ads", "$1.99", "Buy", "Cancel"}));
      ASSERT_TRUE(Press(c.press));
    }
    // Wait(0.4) runs 24 frames, which is longer than the store's default purchase delay of 0.3 s,
    // or 18 frames.
    Wait(0.4f);
    EXPECT_EQ(heard, c.heard);
    if (std::string(c.reasonLine).empty()) {
      EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Purchasing - com.unpark.noads is completed!"));
    } else {
      EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Purchasing - com.unpark.noads is failed!"));
      EXPECT_TRUE(engine::Log::Contains(c.reasonLine));
    }
    // The cases sell one product, so whether the account is empty is enough to tell if the
    // purchase was granted.
    const auto owned = purchasing::SimulatedStore::OwnedProducts();
    EXPECT_EQ(!owned.empty(), c.owned);
    // After the answer the dialog must be gone, or its button would still be listed.
    EXPECT_FALSE(Listed("PurchaseDialog/Dim/Panel/ConfirmButton"));
  }
}

// Each subscriber appends its own index, so {0, 1, 2} proves both the order and the count; a
// second delivery would append further entries during the 60 frames waited.
TEST_F(IAPManagerTest, CompletedPurchaseReachesEverySubscriberInOrderOnce) {
  Configure(purchasing::PurchaseOutcome::Succeed);
  StartPurchases();
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) IAPManager::OnPurchaseComplete().Add([&order, i](ProductKeyType) { order.push_back(i); });
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  Wait(1.0f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(IAPManagerTest, ARelaunchStartsWithNoListenerOfTheRunBefore) {
  // These handlers are added while no manager exists, so their removal on relaunch cannot depend
  // on a manager being destroyed. If they survived, heard would hold "complete NoAds" twice.
  Listen();  // a run that never made the purchase manager
  Relaunch();
  Configure(purchasing::PurchaseOutcome::Succeed);
  StartPurchases();
  Listen();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  Wait(1.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"complete NoAds"}) << "heard by this run's listener alone";
}

TEST_F(IAPManagerTest, NothingHappensBeforeTheStoreHasStartedOrAfterItFailedToStart) {
  Configure(purchasing::PurchaseOutcome::Succeed);
  // No frames run between Init and the calls below, so the store is still starting when they are
  // made.
  StartPurchases(false);
  Listen();
  // Takes out the lines logged so far, so the check below sees what the two early calls cause.
  engine::Log::Take();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  IAPManager::RestorePurchases();
  Wait(1.0f);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(engine::Log::Contains("[IAPManager]: Purchasing - com.unpark.noads is completed!"));

  Relaunch();
  purchasing::StoreSettings store = purchasing::SimulatedStore::Settings();
  store.initFails = true;
  // The store has to be configured before StartPurchases, because this setting decides how its
  // start ends.
  purchasing::SimulatedStore::Configure(store);
  StartPurchases();
  EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Module initialization is failed!"));
  EXPECT_FALSE(IAPManager::IsInititalized());
  Listen();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  Wait(1.0f);
  // With an uninitialised manager a purchase raises no event at all, not even a failure. An
  // unregistered product on a running manager does raise one.
  EXPECT_TRUE(heard.empty());
}

TEST_F(IAPManagerTest, RestoreAfterTheGameDataWasDeletedBringsRemoveAdsBack) {
  Configure(purchasing::PurchaseOutcome::Succeed);
  UseNetwork(AdvertisingModules::Dummy);
  StartAds();
  StartPurchases();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  Wait(1.0f);
  ASSERT_TRUE(Korvane::GameSettingsPrefs::Get<bool>("no_ads"));
  const std::string account = purchasing::SimulatedStore::AccountFile();
  // rfind with position 0 is a starts-with test. The account file sits in a sibling directory
  // named after dataDir plus "-store", which is why removing dataDir leaves it in place.
  EXPECT_EQ(account.rfind(dataDir + "-store/", 0), 0u) << account;

  Relaunch(true);  // the game's data deleted: the account stays
  // Confirms that the deletion took the flag away, so the later true value must come from the
  // restore.
  ASSERT_FALSE(Korvane::GameSettingsPrefs::Get<bool>("no_ads"));
  StartAds();
  StartPurchases();
  Listen();
  IAPManager::RestorePurchases();
  Wait(1.0f);
  // A restored product comes through the same completion event as a purchase, and the overall
  // result follows after it.
  EXPECT_EQ(heard, (std::vector<std::string>{"complete NoAds", "restored"}));
  EXPECT_TRUE(Korvane::GameSettingsPrefs::Get<bool>("no_ads"));
  EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Purchases are restored!"));
}

TEST_F(IAPManagerTest, FailedRestoreIsReportedAsAFailure) {
  purchasing::StoreSettings store = purchasing::SimulatedStore::Settings();
  store.restoreFails = true;
  purchasing::SimulatedStore::Configure(store);
  StartPurchases();
  Listen();
  IAPManager::RestorePurchases();
  Wait(1.0f);
  // The list holds the failure alone: a failed restore grants nothing first.
  EXPECT_EQ(heard, std::vector<std::string>{"restore failed"});
  EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Restoring purchases is failed!"));
}

TEST_F(IAPManagerTest, UnregisteredProductsAreReportedAsFailures) {
  // A key with no registered product.
  settings.storeItems.clear();
  // The item list was emptied before the start, so the manager registers nothing and the key has
  // no item to look up.
  StartPurchases();
  Listen();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  // There is no Wait here: the failure is raised inside BuyProduct itself, without going to the
  // store.
  EXPECT_EQ(heard, std::vector<std::string>{"failed NoAds ProductUnavailable"});
  EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Product - NoAds can't be found!"));

  // A purchase the store delivers for an id the game does not sell: not granted, and
  // left pending with the store rather than reported to it as delivered.
  heard.clear();
  engine::Log::Take();
  ASSERT_TRUE(purchasing::SimulatedStore::DeliverPurchase("com.unpark.unknown"));
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Product - com.unpark.unknown can't be found!"));
  EXPECT_FALSE(engine::Log::Contains("[IAPManager]: Purchasing - com.unpark.unknown is completed!"));
  // Staying pending means the store still holds the purchase as undelivered, while the empty owned
  // list shows it was not granted.
  EXPECT_EQ(purchasing::SimulatedStore::PendingProducts(), std::vector<std::string>{"com.unpark.unknown"});
  EXPECT_TRUE(purchasing::SimulatedStore::OwnedProducts().empty());
}

// The store answers the listener, a component that outlives the manager: an answer after
// the manager went reads none of its items and raises no event.
TEST_F(IAPManagerTest, AnAnswerAfterTheManagerWentIsOnlyLogged) {
  using O = purchasing::PurchaseOutcome;
  for (const O outcome : {O::Fail, O::Succeed}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    Relaunch(true);
    heard.clear();
    purchasing::SimulatedStore::ClearAccount();
    Configure(outcome);
    // The test keeps ownership here instead of using StartPurchases, so that it can destroy the
    // manager while a purchase is under way.
    auto manager = std::make_unique<IAPManager>();
    ASSERT_TRUE(manager->Init(bootstrap, &settings));
    Wait(0.2f);
    Listen();
    IAPManager::BuyProduct(ProductKeyType::NoAds);
    // The manager goes before any frame has run, so the store's answer, due after its purchase
    // delay, finds no manager.
    manager.reset();
    engine::Log::Take();
    Wait(0.4f);
    EXPECT_TRUE(heard.empty());
    // Both outcomes end in the same two lines: even a successful answer is logged as failed when
    // no item can be found for it.
    EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Purchasing - com.unpark.noads is failed!"));
    EXPECT_TRUE(engine::Log::Contains("[IAPManager]: Product - com.unpark.noads can't be found!"));
  }
}

TEST_F(IAPManagerTest, ProductTheStoreDoesNotSellFailsAsUnavailable) {
  purchasing::StoreSettings store = purchasing::SimulatedStore::Settings();
  store.unavailableProducts = {kNoAdsId};
  store.outcome = purchasing::PurchaseOutcome::Succeed;
  purchasing::SimulatedStore::Configure(store);
  StartPurchases();
  // The item is registered but has no store product, unlike the unregistered case above where the
  // item itself is absent. The purchase fails even though the store is set to succeed.
  EXPECT_EQ(IAPManager::GetItem(ProductKeyType::NoAds)->Product(), nullptr);
  Listen();
  IAPManager::BuyProduct(ProductKeyType::NoAds);
  Wait(1.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"failed NoAds ProductUnavailable"});
}

TEST_F(IAPManagerTest, SettingsAssetSkipsBadAndRepeatedItems) {
  const IAPSettings::LoadResult load = IAPSettings::Parse(
      R"({"storeItems": [ {"id": "a", "productKeyType": "NoAds", "productType": 1},
                          {"productKeyType": 0},
                          {"id": "b", "productKeyType": "NoAds"},
                          {"id": "c", "productKeyType": "Gold"} ],
          "storePageLink": "http://unpark.example"})",
      "iap_settings.json");
  // Parse collects the problems as data; this call turns them into log lines under the given tag.
  Korvane::ReportDataIssues("IAPManager", load.issues);
  const IAPSettings& parsed = *load.settings;
  // One of four items is left: the second has no id, the third has a new id but repeats the NoAds
  // key, and the fourth names an unknown key.
  ASSERT_EQ(parsed.storeItems.size(), 1u);
  EXPECT_EQ(parsed.storeItems[0].ID(), "a");
  EXPECT_EQ(parsed.storeItems[0].ProductType(), ProductType::NonConsumable);
  EXPECT_TRUE(parsed.storePageLink.empty()) << "only an https address is opened";
  for (const char* told : {
           "[IAPManager]: iap_settings.json:2: storeItems[1].id: missing or empty; the item is skipped",
           "[IAPManager]: iap_settings.json:3: storeItems[2].id: \"b\" (NoAds) repeats an earlier item's id or key; "
           "skipped",
           "[IAPManager]: iap_settings.json:4: storeItems[3].productKeyType: expected one of \"NoAds\" (0), found "
           "\"Gold\"",
           "[IAPManager]: iap_settings.json:5: storePageLink: \"http://unpark.example\" is no https address; there is "
           "no \"Rate us\""})
    EXPECT_TRUE(engine::Log::Contains(told)) << told;
}

}  // namespace
}  // namespace services::testing
