// Shared set-up of the UI tests: a fresh App on a 1080 x 1920 screen, and builders for
// canvases, panels and buttons.
#pragma once

#include <string>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/engine_fixture.h"
#include "platform/event_system.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/ui.h"

namespace engine::testing {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetScreen(1080, 1920);
  }

  static void SetScreen(int width, int height) {
    Screen::SetSize(width, height);
    Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
  }

  // A screen-space canvas; with a reference resolution it scales with the screen.
  static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, Vector2 reference = {0.0f, 0.0f},
                            float match = 0.0f) {
    auto* rt = RectTransform::Create(name);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    if (reference.x > 0.0f) {
      auto* scaler = rt->gameObject()->AddComponent<CanvasScaler>();
      scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
      scaler->referenceResolution = reference;
      scaler->matchWidthOrHeight = match;
    }
    return canvas;
  }

  static RectTransform* MakePanel(const std::string& name, Transform* parent, const RectTransformDef& def = {},
                                  bool withImage = true) {
    auto* rt = RectTransform::Create(name, parent, def);
    if (withImage) rt->gameObject()->AddComponent<Image>();
    return rt;
  }

  // An image with a Button, counting its clicks into `clicks`.
  static Button* MakeButton(const std::string& name, Transform* parent, const RectTransformDef& def, int* clicks) {
    auto* rt = MakePanel(name, parent, def);
    auto* button = rt->gameObject()->AddComponent<Button>();
    if (clicks != nullptr) button->onClick.Add([clicks] { ++*clicks; });
    return button;
  }

  static EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

  static Rect ScreenRectOf(const Component* c) { return UI::ScreenRect(RectTransform::Of(c->gameObject())); }
};

}  // namespace engine::testing
