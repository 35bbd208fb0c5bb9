// The advertising manager: the interstitial gate, callbacks exactly once on every
// outcome of both networks, extra conditions, the remove-ads purchase, set-up errors and
// the fake network's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "framework/settings/game_settings_prefs.h"
#include "framework/widgets/time_utils.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "platform/ui.h"
#include "platform/text.h"
#include "services/ads_dummy_controller.h"
#include "services/dummy_handler.h"
#include "services/iap_manager.h"
#include "services_fixture.h"

namespace services::testing {
namespace {

namespace ads = engine::mobile_ads;

// Press and Listed look buttons up by these hierarchy paths, so renaming a node on either canvas
// fails the tests at run time, not at compile time. The last path closes the simulated ad SDK's
// interstitials and videos alike.
constexpr const char* kCloseInterstitial = "AdsDummyCanvas/Interstitial/CloseInterstitialButton";
constexpr const char* kGetReward = "AdsDummyCanvas/RewardedVideo/GetRewardButton";
constexpr const char* kCloseVideo = "AdsDummyCanvas/RewardedVideo/CloseRewardedVideoButton";
constexpr const char* kHouseAdClose = "AdSdkOverlay/HouseAd/Panel/CloseButton";

// The game's side of the gate, as the game controller registers it: no interstitial
// after the remove-ads purchase, none until five continues after a watched video.
struct FakeGame {
  // Five is the smallest count the condition below accepts, so a test that leaves it alone has an
  // open game-side gate.
  int turnsAfterRewardVideo = 5;
  // The condition captures this object's address. The object must therefore stay where it was
  // built, and its token must be removed before it goes out of scope, or the manager would call
  // into a dead object.
  engine::EventToken token = AdsManager::ExtraInterstitialReadyConditions().Add([this] {
    // Read afresh at each check, so a purchase made after registration closes the gate without
    // registering again.
    if (Korvane::GameSettingsPrefs::Get<bool>("no_ads")) return false;
    return turnsAfterRewardVideo > 4;
  });
};

class AdsManagerTest : public ServicesTest {
 protected:
  // Starts the manager on `network` and has both full-screen formats requested.
  void StartWithRequests(AdvertisingModules network) {
    UseNetwork(network);
    // The two waits below add up to 1.5 s, so a caller gets control back that long after the
    // manager's start. InterstitialGate subtracts it.
    StartAds();
    Wait(0.5f);  // the ad SDK starts
    AdsManager::RequestInterstitial();
    AdsManager::RequestRewardBasedVideo();
    Wait(1.0f);  // loads answer
  }
};

// --- the interstitial gate -------------------------------------------------------------

struct GateCase {
  const char* name;
  // Cannot be less than the 1.5 s that StartWithRequests uses up.
  float waitFromStart;       // seconds after the manager's start
  const char* earlierAd;     // "", "rewarded" or "interstitial": shown and closed first
  // Seconds from closing the earlier ad to the tested call; unused when earlierAd is empty.
  float waitAfterEarlier;
  // FakeGame refuses at 4 and accepts at 5.
  int turnsAfterRewardVideo;
  bool noAds;
  bool consentPending;
  // True expects the ad on screen and a callback held back until the close; false expects one
  // callback with false before the call returns.
  bool shown;
};

// Each row runs one launch up to a single ShowInterstitial call. The timed rows sit a second or
// less to either side of a limit: 39 and 41 around the first delay of 40 s, 29 and 31 around the
// 30 s gap after an ad.
TEST_F(AdsManagerTest, InterstitialGate) {
  // In the early video rows the later of the two limits decides. A video closed at 3.5 s ends its
  // gap at 33.5 s, yet a call at 3.5 + 32 = 35.5 s is still refused by the first delay, while 3.5
  // + 37 = 40.5 s passes.
  const GateCase cases[] = {
      {"inside the first delay", 39.0f, "", 0.0f, 5, false, false, false},
      {"after the first delay", 41.0f, "", 0.0f, 5, false, false, true},
      {"inside the gap after a closed rewarded video", 41.0f, "rewarded", 29.0f, 5, false, false, false},
      {"after the gap after a rewarded video", 41.0f, "rewarded", 31.0f, 5, false, false, true},
      {"a rewarded video closed early keeps the first delay", 3.5f, "rewarded", 32.0f, 5, false, false, false},
      {"after the first delay past an early rewarded video", 3.5f, "rewarded", 37.0f, 5, false, false, true},
      {"inside the gap after an interstitial", 41.0f, "interstitial", 29.0f, 5, false, false, false},
      {"after the gap after an interstitial", 41.0f, "interstitial", 31.0f, 5, false, false, true},
      {"four turns after a watched video", 41.0f, "", 0.0f, 4, false, false, false},
      {"after the remove-ads purchase", 41.0f, "", 0.0f, 5, true, false, false},
      {"consent not answered yet", 41.0f, "", 0.0f, 5, false, true, false},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager's time gate and condition list are shared by the whole process, so each row
    // needs a run of its own.
    Relaunch(true);
    adsData.gdprContainer.enableGDPR = c.consentPending;
    // Registered before the manager starts; the manager still puts its own time gate in front of
    // this condition.
    FakeGame game;
    game.turnsAfterRewardVideo = c.turnsAfterRewardVideo;
    Korvane::GameSettingsPrefs::Set("no_ads", c.noAds);
    StartWithRequests(AdvertisingModules::Dummy);
    // StartWithRequests has already spent 1.5 s, so a row with 39.0 waits 37.5 s more and one with
    // 3.5 waits 2.0 s.
    Wait(c.waitFromStart - 1.5f);
    if (std::string(c.earlierAd) == "rewarded") {
      // Rewarded videos do not pass through the interstitial gate, which is why this works 3.5 s
      // after the start.
      ASSERT_TRUE(AdsManager::ShowRewardBasedVideo(nullptr));
      ASSERT_TRUE(Press(kCloseVideo));
      Wait(c.waitAfterEarlier);
    } else if (std::string(c.earlierAd) == "interstitial") {
      // This ad has to pass the same gate, so rows using it wait 41 s first. The call returns
      // nothing; a refusal would show up as the failed press below.
      AdsManager::ShowInterstitial(nullptr);
      ASSERT_TRUE(Press(kCloseInterstitial));
      Wait(c.waitAfterEarlier);
    }
    // Drops the lines logged so far, so the condition line looked for below comes from this call
    // and not from the earlier ad.
    engine::Log::Take();
    CallbackProbe probe;
    AdsManager::ShowInterstitial(probe.Callback());
    if (c.shown) {
      EXPECT_EQ(probe.calls, 0) << "the callback waits for the close";
      EXPECT_TRUE(Listed(kCloseInterstitial));
      EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Extra condition interstitial state: True"));
      ASSERT_TRUE(Press(kCloseInterstitial));
      EXPECT_EQ(probe.calls, 1);
      EXPECT_TRUE(probe.last);
    } else {
      EXPECT_EQ(probe.calls, 1) << "refused before ShowInterstitial returns";
      EXPECT_FALSE(probe.last);
      EXPECT_FALSE(Listed(kCloseInterstitial));
    }
    // The game object dies at the end of this loop pass, so its condition has to go first.
    AdsManager::ExtraInterstitialReadyConditions().Remove(game.token);
  }
}

// LastInterstitialTime holds the moment from which an interstitial is allowed, not the moment of
// the last one: right after the start it lies 40 s ahead on the local clock.
TEST_F(AdsManagerTest, TimeGateRunsOnTheLocalWallClock) {
  // Set before the start, because the start stores a local time. Changing the offset afterwards
  // would move the clock by 10800 s against the stored limit.
  engine::Clock::SetUtcOffset(3 * 3600.0);
  StartAds();
  EXPECT_DOUBLE_EQ(AdsManager::LastInterstitialTime(), engine::Clock::LocalUnixTime() + 40.0);
  engine::Log::Take();
  EXPECT_FALSE(AdsManager::CheckInterstitialTime());
  // The first figure is the stored limit and the second the current local time; they differ by the
  // 40 s delay.
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Interstitial Time: 1767236440; Time: 1767236400"));
  // Half a second past the limit, so the result does not hang on how an exact tie is compared.
  engine::Clock::Advance(40.5);
  EXPECT_TRUE(AdsManager::CheckInterstitialTime());
}

TEST_F(AdsManagerTest, ExtraConditionsRunInOrderAndStopAtTheFirstFalse) {
  // Counts how often evaluation gets as far as the second condition.
  int laterCalls = 0;
  const engine::EventToken first = AdsManager::ExtraInterstitialReadyConditions().Add([] { return true; });
  AdsManager::ExtraInterstitialReadyConditions().Add([&] {
    ++laterCalls;
    return true;
  });
  StartAds();  // puts the time gate in front of both
  EXPECT_FALSE(AdsManager::CheckExtraInterstitialCondition());
  EXPECT_EQ(laterCalls, 0) << "the closed time gate stops the evaluation";
  // With the time gate open, evaluation runs through both conditions and the counter goes to 1.
  engine::Clock::Advance(41.0);
  EXPECT_TRUE(AdsManager::CheckExtraInterstitialCondition());
  EXPECT_EQ(laterCalls, 1);
  AdsManager::ExtraInterstitialReadyConditions().Remove(first);
  // AddFirst places the false condition ahead of the time gate and the counting one, so the
  // counter has to stay at 1.
  AdsManager::ExtraInterstitialReadyConditions().AddFirst([] { return false; });
  EXPECT_FALSE(AdsManager::CheckExtraInterstitialCondition());
  EXPECT_EQ(laterCalls, 1);
  EXPECT_TRUE(AdsManager::CheckExtraBannerCondition()) << "no banner condition: ready";
}

// The condition and listener lists are static and fill up even without a manager, so the relaunch
// itself has to empty them, not the manager's shutdown.
TEST_F(AdsManagerTest, ARelaunchStartsWithNoConditionOrListenerOfTheRunBefore) {
  // A run that never made the manager leaves a closed condition and a listener behind.
  int heard = 0;
  AdsManager::ExtraInterstitialReadyConditions().Add([] { return false; });
  AdsManager::OnAdsModuleInitializedEvent().Add([&heard](AdvertisingModules) { ++heard; });
  Relaunch();
  StartAds();
  EXPECT_EQ(heard, 0);
  // Past the 40 s delay, so a refusal here could come only from the condition left behind.
  engine::Clock::Advance(41.0);
  EXPECT_TRUE(AdsManager::CheckExtraInterstitialCondition());
}

// --- callbacks exactly once --------------------------------------------------------------

struct OutcomeCase {
  const char* name;
  AdvertisingModules network;
  const char* format;  // "interstitial" or "rewarded"
  // What the player does once the ad is up; returns whether the ad was shown.
  std::function<void(AdsManagerTest&)> play;
  // Also sets the simulated network's fill rate: true fills each request, false makes each load
  // fail.
  bool showAccepted;  // ShowRewardBasedVideo's answer (interstitials: the ad came up)
  // A refused interstitial still calls back once with false. A refused video does not call back at
  // all, since its return value has already told the caller.
  int calls;
  // The value of the last callback; not checked when calls is 0.
  bool value;
};

TEST_F(AdsManagerTest, CallersHearExactlyOnceOnEveryOutcome) {
  // ASSERT_TRUE returns from the enclosing void function, here the lambda. A missed press is
  // recorded as a failure, but the loop goes on to its checks.
  auto press = [](const char* path) { return [path](AdsManagerTest& t) { ASSERT_TRUE(t.Press(path)); }; };
  auto wait = [](float s, const char* path) {
    return [s, path](AdsManagerTest& t) {
      t.Wait(s);
      ASSERT_TRUE(t.Press(path));
    };
  };
  auto nothing = [](AdsManagerTest&) {};
  // The waits decide the reward. The fake video needs its countdown to run out, so 3.1 s; the
  // network video pays when closed after 5.1 s and not after 1.0 s.
  const OutcomeCase cases[] = {
      {"fake interstitial closed", AdvertisingModules::Dummy, "interstitial", press(kCloseInterstitial), true, 1, true},
      {"fake video watched", AdvertisingModules::Dummy, "rewarded", wait(3.1f, kGetReward), true, 1, true},
      {"fake video closed early", AdvertisingModules::Dummy, "rewarded", press(kCloseVideo), true, 1, false},
      {"network interstitial closed", AdvertisingModules::AdMob, "interstitial", wait(0.5f, kHouseAdClose), true, 1,
       true},
      {"network video watched", AdvertisingModules::AdMob, "rewarded", wait(5.1f, kHouseAdClose), true, 1, true},
      {"network video closed early", AdvertisingModules::AdMob, "rewarded", wait(1.0f, kHouseAdClose), true, 1, false},
      {"network interstitial failed to load", AdvertisingModules::AdMob, "interstitial", nothing, false, 1, false},
      {"network video failed to load", AdvertisingModules::AdMob, "rewarded", nothing, false, 0, false},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch(true);
    ads::AdNetworkSettings network;
    network.fillRate = c.showAccepted ? 1.0f : 0.0f;
    // Must come before StartWithRequests, since the loads are answered inside that helper.
    ads::SimulatedAdNetwork::Configure(network);
    StartWithRequests(c.network);
    // 1.5 + 40 = 41.5 s after the start, so the first delay cannot be what refuses an
    // interstitial.
    Wait(40.0f);  // past the first delay
    CallbackProbe probe;
    if (std::string(c.format) == "interstitial") {
      AdsManager::ShowInterstitial(probe.Callback());
      if (c.showAccepted) {
        EXPECT_EQ(probe.calls, 0);
      }
    } else {
      EXPECT_EQ(AdsManager::ShowRewardBasedVideo(probe.Callback()), c.showAccepted);
    }
    // Gives the ad's screen two frames to come up before play presses anything on it.
    Frames(2);
    c.play(*this);
    Wait(8.0f);  // retries, reloads and late events change nothing for this caller
    EXPECT_EQ(probe.calls, c.calls);
    if (c.calls > 0) {
      EXPECT_EQ(probe.last, c.value);
    }
    // The manager's own counters must agree with the caller's count. Each row uses one format, so
    // the sum equals c.calls, provided the counters begin at zero in each run.
    EXPECT_EQ(AdsManager::Callbacks().interstitialCalls + AdsManager::Callbacks().rewardedCalls, c.calls);
  }
}

// The close button is there from the first frame, while the reward button waits for the countdown.
// The end of the countdown does not close the video: it stays up until the player presses a
// button.
TEST_F(AdsManagerTest, FakeVideoOpensItsRewardButtonAfterTheCountdown) {
  StartWithRequests(AdvertisingModules::Dummy);
  ASSERT_TRUE(AdsManager::ShowRewardBasedVideo(nullptr));
  Frames(1);
  EXPECT_TRUE(Listed(kCloseVideo));
  EXPECT_FALSE(Listed(kGetReward)) << "not during the countdown";
  EXPECT_FALSE(AdsManager::IsRewardBasedVideoLoaded()) << "no second video while one is on screen";
  Wait(3.1f);
  EXPECT_TRUE(Listed(kGetReward));
  // The cast is unchecked, so the module asked for has to be the fake network.
  auto* dummy = static_cast<DummyHandler*>(AdsManager::GetHandler(AdvertisingModules::Dummy));
  EXPECT_TRUE(dummy->IsRewardedVideoShowing());
}

// Every text on screen while each format of the fake network is up, lower-cased.
std::string ScreenTexts() {
  std::string all;
  std::vector<engine::Text*> texts;
  // Without the canvas the result is an empty string, not a failure.
  if (engine::GameObject* canvas = engine::GameObject::Find(AdsDummyController::kTemplate))
    canvas->GetComponentsInChildren(texts);
  for (const engine::Text* text : texts) all += text->text() + "\n";
  // Going through unsigned char matters: tolower is undefined for negative values, which bytes of
  // non-ASCII text have where char is signed.
  std::transform(all.begin(), all.end(), all.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return all;
}

// Both creative modes run one after the other in a single launch. In each, seen collects the
// screen's texts for the banner, the interstitial and the video, in that order.
TEST_F(AdsManagerTest, FakeNetworkShowsHouseCreativesWithoutTestWordingUnlessTestScreensAreChosen) {
  StartWithRequests(AdvertisingModules::Dummy);
  auto* dummy = static_cast<DummyHandler*>(AdsManager::GetHandler(AdvertisingModules::Dummy));
  ASSERT_NE(dummy->DummyController(), nullptr);
  EXPECT_EQ(dummy->DummyController()->creatives, DummyCreatives::House) << "what players see";
  int promoted = 0;
  // The provider writes to a local of this test. Its name "Buggy" is the marker that tells house
  // texts from test texts below.
  AdsDummyController::SetHouseContent(
      [&](int showing) {
        ++promoted;
        return HouseCreative{"Buggy " + std::to_string(showing), "New car in the store: 300 coins", "", ""};
      },
      nullptr);
  for (const DummyCreatives creatives : {DummyCreatives::House, DummyCreatives::Test}) {
    SCOPED_TRACE(ToString(creatives));
    dummy->DummyController()->creatives = creatives;
    const bool house = creatives == DummyCreatives::House;
    std::vector<std::string> seen;
    AdsManager::ShowBanner();
    seen.push_back(ScreenTexts());
    AdsManager::HideBanner();
    // Long enough for the first delay as well as the gap left by the video of the pass before.
    Wait(200.0f);  // past the interstitial gate
    AdsManager::ShowInterstitial(nullptr);
    seen.push_back(ScreenTexts());
    ASSERT_TRUE(Press(kCloseInterstitial));
    Wait(1.0f);  // the next video loads
    ASSERT_TRUE(AdsManager::ShowRewardBasedVideo(nullptr));
    // One second in, the countdown is still running, so its text is caught. The 2.5 s below bring
    // the total to 3.5 s, when the reward button is open.
    Wait(1.0f);
    seen.push_back(ScreenTexts());
    Wait(2.5f);
    ASSERT_TRUE(Press(kGetReward)) << "the reward after the countdown";
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const std::string& texts = seen[i];
      const bool testWording = texts.find("test") != std::string::npos || texts.find("fake") != std::string::npos;
      // House creatives must be free of test wording in all three formats. In the test pass the
      // video, at index 2, is left out of this check.
      if (house || i < 2) {
        EXPECT_EQ(testWording, !house) << "the test banner and interstitial say what they are: " << texts;
      }
      EXPECT_EQ(texts.find("buggy") != std::string::npos, house) << texts;
    }
    EXPECT_NE(seen[2].find("reward in"), std::string::npos) << "the video's countdown";
    Wait(1.0f);
  }
  // The house pass shows three ads and asks the provider once for each; the test pass must not ask
  // it at all.
  EXPECT_EQ(promoted, 3) << "one creative a showing";
}

// A phone turned while a full-screen house creative shows: the creative takes the new
// arrangement at once (it was placed only when shown, so a landscape one turned upright ran
// off the screen's right edge, its close button with it).
TEST_F(AdsManagerTest, FakeFullScreenFormatsFollowATurnedScreen) {
  engine::Screen::SetSize(844, 390);
  StartWithRequests(AdvertisingModules::Dummy);
  // A picture is named here so that House/Picture can be among the parts measured.
  AdsDummyController::SetHouseContent(
      [](int) { return HouseCreative{"Buggy", "New car in the store: 300 coins", "ui/coin", ""}; }, nullptr);
  Wait(200.0f);  // past the interstitial gate
  // Lists the visible parts of one format with a verdict for each. The strings double as the
  // failure message, naming the part that runs off.
  const auto onScreen = [](const std::string& format) {
    std::vector<std::string> out;
    // Built on each call, so after a turn the parts are measured against the new size.
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    // The list covers both formats; a part the asked format lacks is not found and is skipped.
    for (const char* part : {"House/Headline", "House/Line", "House/Picture", "CloseInterstitialButton",
                             "CloseRewardedVideoButton", "GetRewardButton", "Countdown"}) {
      const engine::GameObject* object = engine::GameObject::Find("AdsDummyCanvas/" + format + "/" + part);
      if (object == nullptr || !object->activeInHierarchy()) continue;
      const engine::Rect r = engine::UI::ScreenRect(engine::RectTransform::Of(object));
      // Allows half a unit for rounding: on a screen 390 wide, a right edge at 390.5 passes and
      // one at 391 does not.
      if (r.xMin() < -0.5f || r.yMin() < -0.5f || r.xMax() > screen.width + 0.5f || r.yMax() > screen.height + 0.5f)
        out.push_back(std::string(part) + " runs off the screen");
      else
        out.push_back(std::string(part) + " on screen");
    }
    return out;
  };
  // The minimum of four parts is needed because all_of is true for an empty list, which would let
  // a missing screen pass. An interstitial has exactly four: headline, line, picture and close
  // button.
  const auto allOn = [](const std::vector<std::string>& parts) {
    return parts.size() >= 4 && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
             return p.find("runs off") == std::string::npos;
           });
  };
  AdsManager::ShowInterstitial(nullptr);
  Frames(1);
  EXPECT_TRUE(allOn(onScreen("Interstitial"))) << ::testing::PrintToString(onScreen("Interstitial"));
  engine::Screen::SetSize(390, 844);
  // A single frame is all the creative gets to rearrange itself.
  Frames(1);
  EXPECT_TRUE(allOn(onScreen("Interstitial"))) << "turned upright: " << ::testing::PrintToString(onScreen("Interstitial"));
  ASSERT_TRUE(Press(kCloseInterstitial));
  Wait(1.0f);
  ASSERT_TRUE(AdsManager::ShowRewardBasedVideo(nullptr));
  Frames(1);
  engine::Screen::SetSize(844, 390);
  Frames(1);
  EXPECT_TRUE(allOn(onScreen("RewardedVideo"))) << "turned on its side: " << ::testing::PrintToString(onScreen("RewardedVideo"));
  ASSERT_TRUE(Press(kCloseVideo));
}

// --- banners and the remove-ads purchase -------------------------------------------------

TEST_F(AdsManagerTest, RemoveAdsPurchaseTakesTheBannerAtOnceAndKeepsRewardedVideos) {
  StartWithRequests(AdvertisingModules::Dummy);
  FakeGame game;
  AdsManager::ShowBanner();
  auto* dummy = static_cast<DummyHandler*>(AdsManager::GetHandler(AdvertisingModules::Dummy));
  EXPECT_TRUE(dummy->IsBannerShown());
  engine::Log::Take();
  // Raises the purchase event directly, without going through a store.
  IAPManager::OnPurchaseComplete().Invoke(ProductKeyType::NoAds);
  EXPECT_TRUE(engine::Log::Contains("[IAP Manager]: Banners and interstitials are disabled!"));
  // No frame has run since the event, so the banner has to go within the handler itself.
  EXPECT_FALSE(dummy->IsBannerShown());
  EXPECT_TRUE(Korvane::GameSettingsPrefs::Get<bool>("no_ads"));
  // Opens the time gate, so that the refusal below comes from the purchase.
  Wait(41.0f);
  CallbackProbe interstitial;
  AdsManager::ShowInterstitial(interstitial.Callback());
  EXPECT_EQ(interstitial.calls, 1);
  EXPECT_FALSE(interstitial.last);
  CallbackProbe video;
  EXPECT_TRUE(AdsManager::ShowRewardBasedVideo(video.Callback()));
  ASSERT_TRUE(Press(kCloseVideo));
  EXPECT_EQ(video.calls, 1);
  AdsManager::ExtraInterstitialReadyConditions().Remove(game.token);

  Relaunch();
  EXPECT_TRUE(Korvane::GameSettingsPrefs::Get<bool>("no_ads")) << "kept across a relaunch";
}

TEST_F(AdsManagerTest, FakeBannerSitsOnTheConfiguredEdge) {
  for (BannerPosition position : {BannerPosition::Bottom, BannerPosition::Top}) {
    Relaunch(true);
    // Set after the relaunch and before the start, so the banner is built with this row's edge.
    adsData.dummyContainer.bannerPosition = position;
    StartAds();
    AdsManager::ShowBanner();
    Frames(1);
    const engine::Rect rect =
        engine::UI::ScreenRect(engine::RectTransform::Of(engine::GameObject::Find("AdsDummyCanvas/Banner")));
    // The banner spans the full width of the 1080 by 1920 test screen. Heights count upwards, so
    // the bottom edge is 0 and the top edge 1920.
    EXPECT_FLOAT_EQ(rect.width, 1080.0f);
    EXPECT_FLOAT_EQ(position == BannerPosition::Top ? rect.yMax() : rect.yMin(),
                    position == BannerPosition::Top ? 1920.0f : 0.0f);
    AdsManager::HideBanner();
    EXPECT_EQ(engine::GameObject::Find("AdsDummyCanvas/Banner"), nullptr);
  }
}

// --- set-up ----------------------------------------------------------------------------

TEST_F(AdsManagerTest, MissingSettingsLeaveEveryFormatInactive) {
  // Built by hand, since this test needs a module whose settings were not filled in.
  adsModule = std::make_unique<AdsManagerInitModule>();
  adsModule->CreateComponent(nullptr);
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Settings don't exist!"));
  EXPECT_FALSE(AdsManager::IsInititalized());
  CallbackProbe probe;
  AdsManager::ShowInterstitial(probe.Callback());
  // Even without settings a caller is answered, so game code waiting for the close does not hang.
  EXPECT_EQ(probe.calls, 1);
  EXPECT_FALSE(AdsManager::ShowRewardBasedVideo(probe.Callback()));
  // Nothing is compared here; the call just has to return without settings to write to.
  AdsManager::SetGDPR(true);
  EXPECT_FALSE(AdsManager::IsModuleActive(AdvertisingModules::Dummy));
}

TEST_F(AdsManagerTest, FakeNetworkWithoutItsCanvasServesNothing) {
  adsModule = std::make_unique<AdsManagerInitModule>();
  adsModule->settings = &adsData;
  adsModule->CreateComponent(nullptr);
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Dummy controller can't be null!"));
  // Active means the module is configured, not that it can serve: the checks below find no ad.
  EXPECT_TRUE(AdsManager::IsModuleActive(AdvertisingModules::Dummy));
  AdsManager::RequestInterstitial();
  AdsManager::RequestRewardBasedVideo();
  EXPECT_FALSE(AdsManager::IsInterstitialLoaded());
  EXPECT_FALSE(AdsManager::ShowRewardBasedVideo(nullptr));
}

TEST_F(AdsManagerTest, SecondManagerIsIgnoredAndOtherModulesAreInactive) {
  StartAds();
  AdsManager* first = AdsManager::instance;
  // A second module with valid settings, so what turns it away is the existing manager.
  AdsManagerInitModule second;
  second.settings = &adsData;
  second.CreateComponent(nullptr);
  EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Module already exists!"));
  EXPECT_EQ(AdsManager::instance, first);
  EXPECT_FALSE(AdsManager::IsModuleActive(AdvertisingModules::Disable));
  EXPECT_FALSE(AdsManager::IsModuleActive(AdvertisingModules::SecondNetwork));
  EXPECT_TRUE(AdsManager::IsModuleActive(AdvertisingModules::AdMob));
}

}  // namespace
}  // namespace services::testing
