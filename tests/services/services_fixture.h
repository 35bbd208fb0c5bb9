// Shared set-up of the services' tests: an App on a phone-sized screen with a simulated
// wall clock, the services registered, a tween runner and an event system, the
// stand-ins at their defaults, and the advertising manager started as its bootstrap
// module starts it, over settings the test adjusts first.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/tween/tween.h"
#include "game/game_settings_keys.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/engine_fixture.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "sdk/ad_sdk.h"
#include "sdk/purchase_service.h"
#include "sdk/social_sdk.h"
#include "services/ads_manager.h"
#include "services/ads_manager_init_module.h"
#include "services/analytics_controller.h"
#include "services/services_registration.h"

namespace services::testing {

class ServicesTest : public engine::testing::EngineTest {
 protected:
  static constexpr double kStart = 1767225600.0;  // 2026-01-01 00:00:00 UTC

  void SetUp() override {
    EngineTest::SetUp();
    engine::Clock::Simulate(kStart);
    engine::Clock::SetUtcOffset(0.0);
    engine::mobile_ads::SimulatedAdNetwork::Reset();
    engine::purchasing::SimulatedStore::Reset();
    engine::social::SocialSdk::Configure({});
    adsData.systemLogs = true;
    for (std::string* id : {&adsData.adMobContainer.androidBannerID, &adsData.adMobContainer.androidInterstitialID,
                            &adsData.adMobContainer.androidRewardedVideoID})
      *id = "ca-app-pub-0000000000000001/1000000001";
    Launch();
  }

  void TearDown() override {
    EngineTest::TearDown();
    engine::Clock::UseSystemClock();
    engine::Clock::UseSystemUtcOffset();
  }

  // What a start of the program does before the game scene: registrations, the
  // bootstrap object's tween runner, the scene's event system.
  void Launch() {
    engine::Screen::SetSize(1080, 1920);
    engine::Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 1920.0f});
    GameSettingsKeys::Declare();
    RegisterServices();
    bootstrap = engine::GameObject::Create("Bootstrap");
    Korvane::Tween::Create(bootstrap);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  // The app killed and started again on the same data directory (or a fresh one).
  void Relaunch(bool deleteData = false) {
    app.reset();
    if (deleteData) std::filesystem::remove_all(dataDir);
    engine::AppConfig config;
    config.dataPath = dataDir;
    app = std::make_unique<engine::App>(config);
    Launch();
  }

  void UseNetwork(AdvertisingModules module) {
    adsData.bannerType = adsData.interstitialType = adsData.rewardedVideoType = module;
  }

  // The manager as the "Ads Manager" module creates it.
  void StartAds() {
    adsModule = std::make_unique<AdsManagerInitModule>();
    adsModule->settings = &adsData;
    adsModule->dummyCanvasPrefab = "AdsDummyCanvas";
    adsModule->CreateComponent(nullptr);
  }


 public:
  void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Presses a listed control through the event system (the press lands over two frames).
  bool Press(const std::string& path) {
    if (!engine::UI::PressButton(path)) return false;
    Frames(3);
    return true;
  }
  // Past the time gate, shows the ad network's loaded interstitial and closes it.
  void ShowAndCloseNetworkInterstitial() {
    engine::Clock::Advance(60.0);
    AdsManager::ShowInterstitial(nullptr);
    Frames(2);
    ASSERT_TRUE(engine::mobile_ads::SimulatedAdNetwork::Close());
  }
  bool Listed(const std::string& path) {
    engine::UIButtonInfo info;
    return engine::UI::FindButton(path, info);
  }


 protected:
  AdsData adsData;
  std::unique_ptr<AdsManagerInitModule> adsModule;
  engine::GameObject* bootstrap = nullptr;
};

// Records what an ad callback was told.
struct CallbackProbe {
  int calls = 0;
  bool last = false;
  std::function<void(bool)> Callback() {
    return [this](bool value) {
      ++calls;
      last = value;
    };
  }
};

}  // namespace services::testing
