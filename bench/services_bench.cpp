// What the advertising and purchase services cost per frame while they wait (both
// networks started, banners loaded and shown, the store started) and while a full-screen
// ad with a countdown is up, against a frame with only the tween runner, in the same
// run; heap allocations per frame alongside (a waiting service should make none).
#include <benchmark/benchmark.h>

#include <memory>

#include "frame_runner.h"
#include "framework/tween/tween.h"
#include "game/game_settings_keys.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "sdk/ad_sdk.h"
#include "services/ads_manager.h"
#include "services/ads_manager_init_module.h"
#include "services/iap_manager.h"
#include "services/services_lifetime.h"
#include "services/services_registration.h"

namespace {

enum class Load { RunnerOnly, ServicesWaiting, FakeVideoShown, NetworkVideoShown };

struct Scene {
  engine::App app{bench::BenchAppConfig()};
  AdsData ads;
  IAPSettings purchases;
  AdsManagerInitModule module;

  explicit Scene(Load load) {
    engine::Log::SetEcho(false);
    engine::Screen::SetSize(1080, 1920);
    engine::Clock::Simulate(1767225600.0);
    engine::mobile_ads::AdNetworkSettings network;
    network.videoDuration = 1e9f;  // the video stays up for the whole run
    engine::mobile_ads::SimulatedAdNetwork::Configure(network);
    auto* bootstrap = engine::GameObject::Create("Bootstrap");
    Korvane::Tween::Create(bootstrap);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    if (load == Load::RunnerOnly) return;

    GameSettingsKeys::Declare();
    RegisterServices();
    ads.interstitialType = AdvertisingModules::AdMob;
    ads.rewardedVideoType = load == Load::FakeVideoShown ? AdvertisingModules::Dummy : AdvertisingModules::AdMob;
    for (std::string* id : {&ads.adMobContainer.androidBannerID, &ads.adMobContainer.androidInterstitialID,
                            &ads.adMobContainer.androidRewardedVideoID})
      *id = "ca-app-pub-0000000000000001/1000000001";
    module.settings = &ads;
    module.dummyCanvasPrefab = "AdsDummyCanvas";
    module.CreateComponent(nullptr);
    purchases.storeItems.emplace_back("com.unpark.noads", ProductKeyType::NoAds, ProductType::NonConsumable);
    auto manager = std::make_unique<IAPManager>();
    manager->Init(bootstrap, &purchases);
    ServicesLifetime::Keep(std::move(manager));
    for (int i = 0; i < 90; ++i) app.Frame(1.0f / 60.0f);
    AdsManager::ShowBanner();
    AdsManager::ShowBanner(AdvertisingModules::AdMob);
    AdsManager::RequestRewardBasedVideo();
    for (int i = 0; i < 60; ++i) app.Frame(1.0f / 60.0f);
    if (load != Load::ServicesWaiting) AdsManager::ShowRewardBasedVideo(nullptr);
  }
};

void BM_Frame(benchmark::State& state) {
  Scene scene(static_cast<Load>(state.range(0)));
  bench::RunFrames(state, scene.app);
}
BENCHMARK(BM_Frame)
    ->ArgName("load")
    ->Arg(static_cast<int>(Load::RunnerOnly))
    ->Arg(static_cast<int>(Load::ServicesWaiting))
    ->Arg(static_cast<int>(Load::FakeVideoShown))
    ->Arg(static_cast<int>(Load::NetworkVideoShown));

}  // namespace

BENCHMARK_MAIN();
