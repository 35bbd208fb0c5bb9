// Cost of the UI per frame: canvas updates with layout groups, and a drag delivered
// every frame (hit test and events), against an empty frame in the same run; heap
// allocations per frame alongside.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/event_system.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/layout_group.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace {

using namespace engine;

AppConfig Config() {
  AppConfig config;
  config.dataPath = "/tmp/unpark-bench";
  config.loadPrefs = false;
  return config;
}

struct Dragged : Behaviour, IPointerDownHandler, IDragHandler {
  Vector2 total{0.0f, 0.0f};
  void OnPointerDown(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override { total += e.delta; }
};

// Four screens of a column of 20 rows, each row an image with a label and an icon:
// about 260 UI objects, the size of the game's screens together.
void BuildScreens() {
  Screen::SetSize(1080, 1920);
  Screen::SetSafeArea({0, 0, 1080, 1920});
  for (int s = 0; s < 4; ++s) {
    auto* root = RectTransform::Create("Screen" + std::to_string(s));
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = s;
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    auto* column = RectTransform::Create("Column", root->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}});
    auto* vertical = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 8;
    vertical->childControlWidth = vertical->childControlHeight = true;
    for (int r = 0; r < 20; ++r) {
      auto* row = RectTransform::Create("Row" + std::to_string(r), column->transform());
      row->gameObject()->AddComponent<Image>();
      auto* horizontal = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
      horizontal->childControlWidth = true;
      horizontal->padding = {10, 10, 5, 5};
      auto* label = RectTransform::Create("Label", row->transform())->gameObject()->AddComponent<Text>();
      label->SetText("Row " + std::to_string(r));
      label->SetFontSize(36);
      RectTransform::Create("Icon", row->transform(), {.sizeDelta = {64, 64}})->gameObject()->AddComponent<Image>();
    }
  }
  auto* top = RectTransform::Create("Touch")->gameObject();
  top->AddComponent<Canvas>()->sortingOrder = 10;
  auto* area = RectTransform::Create("Area", top->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  area->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
  area->gameObject()->AddComponent<Dragged>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void Run(benchmark::State& state, App& app, bool drag, bool drawList) {
  std::vector<UIDrawItem> items;
  items.reserve(512);
  float x = 100.0f;
  if (drag) Input::QueuePointerEvent({PointerPhase::Down, {x, 500.0f}});
  const auto frame = [&] {
    if (drag) {
      x = x > 900.0f ? 100.0f : x + 7.0f;
      Input::QueuePointerEvent({PointerPhase::Move, {x, 500.0f}});
    }
    app.Frame(1.0f / 60.0f);
    if (drawList) UI::CollectDrawList(items);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm-up: lists and pools settle
  bench::AllocationScope allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
  if (drawList) state.counters["drawn"] = benchmark::Counter(static_cast<double>(items.size()));
}

void BM_EmptyFrame(benchmark::State& state) {
  Log::SetEcho(false);
  App app(Config());
  Run(state, app, false, false);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithScreens(benchmark::State& state) {
  Log::SetEcho(false);
  App app(Config());
  BuildScreens();
  Run(state, app, false, false);
}
BENCHMARK(BM_FrameWithScreens)->Unit(benchmark::kMicrosecond);

void BM_FrameWithScreensDragAndDrawList(benchmark::State& state) {
  Log::SetEcho(false);
  App app(Config());
  BuildScreens();
  Run(state, app, true, true);
}
BENCHMARK(BM_FrameWithScreensDragAndDrawList)->Unit(benchmark::kMicrosecond);

// The two per-event and per-frame passes on their own.
void BM_RaycastOverScreens(benchmark::State& state) {
  Log::SetEcho(false);
  App app(Config());
  BuildScreens();
  app.Frame(1.0f / 60.0f);
  std::vector<RaycastResult> hits;
  hits.reserve(64);
  for (auto _ : state) {
    UI::Raycast({540.0f, 960.0f}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RaycastOverScreens)->Unit(benchmark::kMicrosecond);

void BM_DrawListOfScreens(benchmark::State& state) {
  Log::SetEcho(false);
  App app(Config());
  BuildScreens();
  app.Frame(1.0f / 60.0f);
  std::vector<UIDrawItem> items;
  items.reserve(512);
  for (auto _ : state) {
    UI::CollectDrawList(items);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_DrawListOfScreens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
