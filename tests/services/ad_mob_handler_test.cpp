// The mobile ad network handler over the simulated network: start-up, retries with a
// growing delay, reload after a show, consent marking of every request, the banner's
// place and the diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/time_utils.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/prefs.h"
#include "services/ad_mob_handler.h"
#include "services/gdpr_controller.h"
#include "services_fixture.h"

namespace services::testing {
namespace {

namespace ads = engine::mobile_ads;

class AdMobHandlerTest : public ServicesTest {
 protected:
  // The base fixture is set up first, then the network is chosen, before a test calls StartAds.
  void SetUp() override {
    ServicesTest::SetUp();
    UseNetwork(AdvertisingModules::AdMob);
  }

  // The pointers lead into the network's own list, in the order of the requests. Use them before
  // time runs on or the list is cleared, because further requests may move the records.
  static std::vector<const ads::AdRequestRecord*> RequestsOf(const std::string& format) {
    std::vector<const ads::AdRequestRecord*> out;
    for (const ads::AdRequestRecord& r : ads::SimulatedAdNetwork::Requests())
      if (r.format == format) out.push_back(&r);
    return out;
  }

  static AdMobHandler* Handler() {
    // The cast is unchecked and holds only because the handler is looked up under the AdMob
    // module.
    return static_cast<AdMobHandler*>(AdsManager::GetHandler(AdvertisingModules::AdMob));
  }
};

TEST_F(AdMobHandlerTest, StartsTheSdkThenLoadsEveryFormatAndAnnouncesItself) {
  std::vector<AdvertisingModules> announced;
  // Subscribed before StartAds because the Dummy module announces itself during that call, and a
  // later listener would miss it.
  AdsManager::OnAdsModuleInitializedEvent().Add([&](AdvertisingModules m) { announced.push_back(m); });
  StartAds();
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: AdMob is trying to initialize!"));
  EXPECT_EQ(announced, std::vector<AdvertisingModules>{AdvertisingModules::Dummy}) << "the fake network at once";
  EXPECT_FALSE(Handler()->IsInitialized());
  AdsManager::RequestInterstitial();
  EXPECT_TRUE(ads::SimulatedAdNetwork::Requests().empty()) << "requests before the SDK started are ignored";
  // The SDK starts asynchronously; only when it is ready do the three first requests go out.
  Wait(0.5f);
  ASSERT_TRUE(Handler()->IsInitialized());
  EXPECT_EQ(announced, (std::vector<AdvertisingModules>{AdvertisingModules::Dummy, AdvertisingModules::AdMob}));
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: AdMob is initialized!"));
  std::vector<std::string> formats;
  for (const auto& r : ads::SimulatedAdNetwork::Requests()) formats.push_back(r.format);
  EXPECT_EQ(formats, (std::vector<std::string>{"rewarded", "interstitial", "banner"}));
  // Gives the simulated loads time to finish; up to here the ads are requested but not yet there.
  Wait(0.6f);
  EXPECT_TRUE(AdsManager::IsInterstitialLoaded());
  EXPECT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
  EXPECT_FALSE(Handler()->IsBannerShown()) << "loaded, not shown until asked";
  AdsManager::ShowBanner();
  EXPECT_TRUE(Handler()->IsBannerShown());
}

TEST_F(AdMobHandlerTest, FailedLoadsRetryAfterTwoThreeFourSecondsAndASuccessResetsTheDelay) {
  ads::AdNetworkSettings network;
  network.fillRate = 0.0f;
  network.loadDelay = 0.5f;
  ads::SimulatedAdNetwork::Configure(network);
  StartAds();
  Wait(0.4f);  // started; the first loads fail 0.5 s later
  // Counted from the first request, the others follow at 2.5 s, 6.0 s and 10.5 s. The sum is 10.7
  // s, enough for the fourth.
  Wait(0.5f + 2.0f + 0.5f + 3.0f + 0.5f + 4.0f + 0.2f);
  for (const char* format : {"interstitial", "rewarded"}) {
    SCOPED_TRACE(format);
    const auto requests = RequestsOf(format);
    ASSERT_EQ(requests.size(), 4u);
    const double expected[] = {2.5, 3.5, 4.5};  // the load's 0.5 s plus the back-off
    // Each gap is the failing load plus its wait, for example 0.5 + 2 = 2.5 s; the tolerance
    // leaves room for whole frames.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(requests[i + 1]->time - requests[i]->time, expected[i], 0.05);
  }
  EXPECT_EQ(RequestsOf("banner").size(), 1u) << "banners are not retried";
  // The counter equals the wait last used, 4 s. A success sets it back to 1, which makes the next
  // wait 2 s again.
  EXPECT_EQ(Handler()->InterstitialRetryAttempt(), 4);
  EXPECT_TRUE(engine::Log::Contains(
      "[AdsManager]: HandleInterstitialFailedToLoad event received with message: No fill"));

  network.fillRate = 1.0f;
  ads::SimulatedAdNetwork::Configure(network);
  Wait(5.0f + 0.6f);  // the fourth retry loads
  EXPECT_EQ(Handler()->InterstitialRetryAttempt(), 1);
  EXPECT_EQ(Handler()->RewardedRetryAttempt(), 1);
  ASSERT_TRUE(AdsManager::IsInterstitialLoaded());

  // A show reloads; that load fails and is retried after 2 s again.
  network.fillRate = 0.0f;
  ads::SimulatedAdNetwork::Configure(network);
  ShowAndCloseNetworkInterstitial();
  // The newest request is now the reload caused by the show, so the retry is timed from it.
  const double reloadAt = RequestsOf("interstitial").back()->time;
  Wait(0.5f + 2.0f + 0.1f);
  // Seven requests: four without fill, the fifth that loaded, the reload after the show, and the
  // retry of that reload.
  ASSERT_EQ(RequestsOf("interstitial").size(), 7u);
  EXPECT_NEAR(RequestsOf("interstitial").back()->time - reloadAt, 2.5, 0.05);
}

TEST_F(AdMobHandlerTest, EveryFormatReloadsAfterItWasShown) {
  StartAds();
  Wait(1.2f);
  // The counts are taken after the first loads, so the checks below see only what a show adds.
  const std::size_t interstitials = RequestsOf("interstitial").size();
  const std::size_t videos = RequestsOf("rewarded").size();
  ShowAndCloseNetworkInterstitial();
  EXPECT_EQ(RequestsOf("interstitial").size(), interstitials + 1);
  // Lets the interstitial's reload finish before the video is shown.
  Wait(0.6f);
  ASSERT_TRUE(AdsManager::ShowRewardBasedVideo(nullptr));
  Frames(2);
  ASSERT_TRUE(ads::SimulatedAdNetwork::Close());
  EXPECT_EQ(RequestsOf("rewarded").size(), videos + 1);
}

TEST_F(AdMobHandlerTest, RequestRightAfterAShowKeepsTheInterstitialAndItsCallback) {
  // The next-level step shows an interstitial and at once asks for the next one.
  StartAds();
  Wait(1.2f);
  // Gets past the time gate between interstitials, which could otherwise hold back the show.
  engine::Clock::Advance(60.0);
  CallbackProbe probe;
  AdsManager::ShowInterstitial(probe.Callback());
  // At this point the shown ad still owes its callback. Replacing it with a new load would lose
  // both the ad and the answer to the caller.
  AdsManager::RequestInterstitial();
  Frames(2);
  EXPECT_EQ(ads::SimulatedAdNetwork::ShownFormat(), "interstitial");
  EXPECT_TRUE(Handler()->IsInterstitialShowing());
  ASSERT_TRUE(ads::SimulatedAdNetwork::Close());
  // Exactly one call, with true, once the ad has been closed.
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(probe.last);
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: HandleInterstitialClosed event received"));
}

TEST_F(AdMobHandlerTest, WatchedVideoRewardsBeforeItCloses) {
  ads::AdNetworkSettings network;
  network.viewer = ads::AdViewer::WatchToEnd;
  ads::SimulatedAdNetwork::Configure(network);
  std::vector<std::string> order;
  // The two events and the show callback write into one list, so their order relative to each
  // other can be checked.
  AdsManager::OnRewardedAdReceivedRewardEvent().Add([&] { order.push_back("reward"); });
  AdsManager::OnRewardedAdHiddenEvent().Add([&] { order.push_back("hidden"); });
  StartAds();
  Wait(1.2f);
  CallbackProbe probe;
  ASSERT_TRUE(AdsManager::ShowRewardBasedVideo([&](bool hasReward) {
    order.push_back(hasReward ? "callback true" : "callback false");
    probe.Callback()(hasReward);
  }));
  // Long enough for the simulated viewer to watch to the end and for the ad to close by itself.
  Wait(5.2f);
  EXPECT_EQ(order, (std::vector<std::string>{"callback true", "reward", "hidden"}));
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: HandleRewardBasedVideoRewarded event received for 1 coins"));
  // The stored time lies in the future, more than 29 s after the present, so the next interstitial
  // is held back after a video.
  EXPECT_GT(AdsManager::LastInterstitialTime(), Korvane::TimeUtils::GetCurrentUnixTimestamp() + 29.0)
      << "the reward and the close both reset the time gate";
}

struct ConsentCase {
  const char* name;
  // The value put in the preferences before the ads start; with -1 nothing is written.
  int stored;  // -1: no answer
  const char* npa;
  ads::TagForUnderAgeOfConsent underAge;
};

TEST_F(AdMobHandlerTest, RequestsCarryTheStoredConsent) {
  const ConsentCase cases[] = {
      {"not asked", -1, "0", ads::TagForUnderAgeOfConsent::False},
      {"personalised allowed", 0, "0", ads::TagForUnderAgeOfConsent::False},
      {"non-personalised only", 1, "1", ads::TagForUnderAgeOfConsent::True},
  };
  for (const ConsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch(true);
    // Each case counts its requests from zero, so the three expected below are its own.
    ads::SimulatedAdNetwork::ClearRequests();
    // Has to be stored before StartAds, since the requests sent during start-up already carry the
    // consent.
    if (c.stored >= 0) engine::Prefs::SetInt(GDPRController::PREFS_NAME, c.stored);
    // Only the last case runs in test mode, so both forms of the request's test device list are
    // covered.
    adsData.testMode = c.stored == 1;
    StartAds();
    Wait(0.5f);
    ASSERT_EQ(ads::SimulatedAdNetwork::Requests().size(), 3u);
    for (const auto& r : ads::SimulatedAdNetwork::Requests()) {
      EXPECT_EQ(r.request.Extra("npa"), c.npa) << r.format;
      EXPECT_EQ(r.configuration.tagForUnderAgeOfConsent, c.underAge) << r.format;
      // The configuration lists the three test device ids in every case, whereas the request
      // itself names "*" only in test mode.
      EXPECT_EQ(r.configuration.testDeviceIds.size(), 3u);
      EXPECT_EQ(r.request.testDevices, adsData.testMode ? std::vector<std::string>{"*"} : std::vector<std::string>{});
    }
  }
}

struct BannerCase {
  AdsData::AdMobContainer::BannerType type;
  BannerPosition position;
  // The expected place in pixels, measured from the bottom left: a bottom banner has y 0, and a
  // top one ends at the screen height, as in 1670 + 250 = 1920.
  engine::Rect rect;  // at 160 dpi
  int width = 1080, height = 1920;
  engine::Rect safe{0.0f, 0.0f, 1080.0f, 1920.0f};
};

TEST_F(AdMobHandlerTest, BannerTakesItsSizeAndEdgeFromTheSettings) {
  using BT = AdsData::AdMobContainer::BannerType;
  // At 160 dpi one density-independent unit is one pixel, so ad sizes can be read directly as
  // pixels.
  engine::Screen::SetDpi(160.0f);
  // Banners narrower than the safe area are centred in it: (1080 - 320) / 2 = 380. In the last
  // case the safe area ends at 34 + 763 = 797, so a 50 px banner at the top starts at 747, and its
  // x is (390 - 320) / 2 = 35.
  const BannerCase cases[] = {
      {BT::Banner, BannerPosition::Bottom, {380.0f, 0.0f, 320.0f, 50.0f}},
      {BT::MediumRectangle, BannerPosition::Top, {390.0f, 1670.0f, 300.0f, 250.0f}},
      {BT::SmartBanner, BannerPosition::Top, {0.0f, 1830.0f, 1080.0f, 90.0f}},
      // Notched phones: inside the safe area, on its side and upright.
      {BT::SmartBanner, BannerPosition::Bottom, {47.0f, 21.0f, 750.0f, 32.0f}, 844, 390, {47.0f, 21.0f, 750.0f, 369.0f}},
      {BT::Banner, BannerPosition::Top, {35.0f, 747.0f, 320.0f, 50.0f}, 390, 844, {0.0f, 34.0f, 390.0f, 763.0f}},
  };
  for (const BannerCase& c : cases) {
    Relaunch(true);
    // Screen and settings are put in place after each Relaunch and before StartAds, so the banner
    // is requested and placed with this case's values.
    engine::Screen::SetDpi(160.0f);
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    adsData.adMobContainer.bannerType = c.type;
    adsData.adMobContainer.bannerPosition = c.position;
    StartAds();
    Wait(1.2f);
    AdsManager::ShowBanner();
    EXPECT_EQ(ads::SimulatedAdNetwork::BannerScreenRect(), c.rect);
    // The network's rectangle is right at once; the overlay object is compared after one frame,
    // and must cover the same pixels.
    Frames(1);
    EXPECT_EQ(engine::UI::ScreenRect(engine::RectTransform::Of(engine::GameObject::Find("AdSdkOverlay/Banner"))),
              c.rect);
  }
  // Uses the banner that the last case left on screen.
  AdsManager::DestroyBanner();
  EXPECT_FALSE(ads::SimulatedAdNetwork::BannerVisible());
  AdsManager::ShowBanner();
  EXPECT_FALSE(ads::SimulatedAdNetwork::BannerVisible()) << "a destroyed banner stays gone";
}

}  // namespace
}  // namespace services::testing
