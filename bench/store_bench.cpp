// Cost of the meta-game's screens per frame in the whole game scene: the board alone
// (the baseline of the same run), the store screen open on a page of tiles, the store's
// roulette spinning (restarted whenever it ends), and the chest room with its key pulse
// and turning shine; heap allocations per frame beside. And the one-off painting of the
// store's pictures from the models, whole and in bands as a window paints them ahead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "frame_runner.h"
#include "game/game_controller.h"
#include "meta/chest_room_controller.h"
#include "meta/store_controller.h"
#include "meta/store_ui_controller.h"
#include "platform/application.h"
#include "platform/log.h"
#include "scene/game_scene.h"
#include "scene/store_picture_painter.h"
#include "scene/store_pictures.h"

namespace {

using Korvane::UI::ChestRoomController;
using Korvane::UI::StoreController;
using Korvane::UI::StoreUIController;

struct Game {
  std::unique_ptr<engine::App> app;

  Game() {
    engine::Log::SetEcho(false);
    app = std::make_unique<engine::App>(bench::BenchAppConfig());
    engine::Screen::SetSize(1080, 1920);
    GameScene::Launch();
    for (int i = 0; i < 150; ++i) app->Frame(1.0f / 60.0f);  // the opening zoom and the start panel
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) app->Frame(1.0f / 60.0f);
  }
};

void BM_BoardWithStoreClosed(benchmark::State& state) {
  Game game;
  bench::RunFrames(state, *game.app);
}
BENCHMARK(BM_BoardWithStoreClosed);

void BM_StoreOpen(benchmark::State& state) {
  Game game;
  StoreUIController::OpenStore();
  game.Run(1.0f);
  bench::RunFrames(state, *game.app);
}
BENCHMARK(BM_StoreOpen);

void BM_StoreRouletteSpinning(benchmark::State& state) {
  Game game;
  StoreUIController::OpenStore();
  game.Run(1.0f);
  // Whenever a spin has ended: everything won is locked again and the next one is paid.
  auto keepSpinning = [] {
    if (StoreUIController::IsRouletteRunning()) return;
    StoreController::savedData().unlockedProductsIds = {0, 9};
    StoreController::SetSelectedProductSkinID(Korvane::UI::StoreProductType::CharacterSkin, 0);
    StoreUIController::UpdateCurrentPage(true);
    GameController::SetCoinsCount(1000);
    StoreUIController::UnlockRandomButton();
  };
  // Frames of the spin itself; the restart and the reveal frame (buy, save, preview) are
  // left out of the count.
  for (int i = 0; i < 120; ++i) {
    keepSpinning();
    game.app->Frame(1.0f / 60.0f);
  }
  std::uint64_t spinAllocations = 0;
  std::int64_t spinFrames = 0;
  for (auto _ : state) {
    keepSpinning();
    bench::AllocationScope frame;
    game.app->Frame(1.0f / 60.0f);
    if (StoreUIController::IsRouletteRunning()) {
      spinAllocations += frame.Count();
      ++spinFrames;
    }
  }
  state.counters["allocs_per_spinning_frame"] =
      benchmark::Counter(static_cast<double>(spinAllocations) / static_cast<double>(spinFrames > 0 ? spinFrames : 1));
}
BENCHMARK(BM_StoreRouletteSpinning);

void BM_ChestRoomOpen(benchmark::State& state) {
  Game game;
  ChestRoomController::OpenChestRoomDev();
  game.Run(1.0f);
  bench::RunFrames(state, *game.app);
}
BENCHMARK(BM_ChestRoomOpen);

// Painting every picture of the store and the chest room from the models (what a
// renderer asks for once per launch).
void BM_PaintStorePictures(benchmark::State& state) {
  Game game;
  const std::vector<StorePictures::Picture> pictures = StorePictures::List(*StoreController::Database());
  for (auto _ : state) {
    StorePicturePainter::Atlas atlas = StorePicturePainter::Paint(pictures);
    benchmark::DoNotOptimize(atlas.rgba.data());
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_PaintStorePictures)->Unit(benchmark::kMillisecond);

// The same in bands of 32 pixel rows, as the window paints them ahead: the longest
// picture and the longest band of the last pass (what painting ahead adds to a frame at
// most), the number of bands, and the previews' share of the whole.
void BM_PaintStorePicturesInBands(benchmark::State& state) {
  Game game;
  const std::vector<StorePictures::Picture> pictures = StorePictures::List(*StoreController::Database());
  double longestPicture = 0.0, longestBand = 0.0, previews = 0.0, all = 0.0;
  int bands = 0;
  for (auto _ : state) {
    StorePicturePainter::Atlas atlas = StorePicturePainter::Blank(pictures);
    longestPicture = longestBand = previews = all = 0.0;
    bands = 0;
    for (const StorePictures::Picture& picture : pictures) {
      double ms = 0.0;
      StorePicturePainter::Painting painting(picture);
      for (bool done = false; !done; ++bands) {
        const auto start = std::chrono::steady_clock::now();
        done = painting.PaintRows(atlas, 32);
        const double band = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longestBand = std::max(longestBand, band);
        ms += band;
      }
      longestPicture = std::max(longestPicture, ms);
      all += ms;
      if (picture.kind == StorePictures::Picture::Kind::Preview) previews += ms;
    }
    benchmark::DoNotOptimize(atlas.rgba.data());
  }
  state.counters["longest_picture_ms"] = longestPicture;
  state.counters["longest_band_ms"] = longestBand;
  state.counters["bands"] = bands;
  state.counters["previews_share"] = all > 0.0 ? previews / all : 0.0;
}
BENCHMARK(BM_PaintStorePicturesInBands)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
