// Cost of the UI per frame: canvas updates with layout groups, and a drag delivered
// every frame (hit test and events) with the draw list, against an empty frame in the
// same run; heap allocations per frame alongside. Then a hit test and a draw list alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame_runner.h"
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

struct Dragged : Behaviour, IPointerDownHandler, IDragHandler {
  Vector2 total{0.0f, 0.0f};
  void OnPointerDown(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override { total += e.delta; }
};

// An App with, when asked, four screens of a column of 20 rows, each row an image with
// a label and an icon (about 260 UI objects, the game's screens together), under a
// full-screen drag area.
struct Scene {
  App app{bench::BenchAppConfig()};

  explicit Scene(bool screens) {
    Log::SetEcho(false);
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea({0, 0, 1080, 1920});
    if (screens) Build();
    app.Frame(1.0f / 60.0f);
  }

  static void Build() {
    for (int s = 0; s < 4; ++s) {
      auto* root = RectTransform::Create("Screen" + std::to_string(s));
      root->gameObject()->AddComponent<Canvas>()->sortingOrder = s;
      auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
      scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
      scaler->referenceResolution = {1080, 1920};
      auto* column = RectTransform::Create("Column", root->transform(),
                                           {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}});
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
};

// Arguments: screens (0: an empty frame, the baseline), drag (a pointer move every frame
// and the draw list collected after it).
void BM_UiFrame(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  const bool drag = state.range(1) != 0;
  std::vector<UIDrawItem> items;
  items.reserve(512);
  float x = 100.0f;
  if (drag) Input::QueuePointerEvent({PointerPhase::Down, {x, 500.0f}});
  bench::RunSteps(state, [&] {
    if (drag) {
      x = x > 900.0f ? 100.0f : x + 7.0f;
      Input::QueuePointerEvent({PointerPhase::Move, {x, 500.0f}});
    }
    scene.app.Frame(1.0f / 60.0f);
    if (drag) UI::CollectDrawList(items);
  });
}
BENCHMARK(BM_UiFrame)->ArgNames({"screens", "drag"})->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Scene scene(true);
  std::vector<RaycastResult> hits;
  hits.reserve(64);
  for (auto _ : state) {
    UI::Raycast({540.0f, 960.0f}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
  Scene scene(true);
  std::vector<UIDrawItem> items;
  items.reserve(512);
  for (auto _ : state) {
    UI::CollectDrawList(items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(items.size()));
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
