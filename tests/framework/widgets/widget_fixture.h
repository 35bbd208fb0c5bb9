// Widget tests: a tween runner, a 1080 x 1920 screen, an overlay canvas and an event
// system; pointer events go through the input queue as a player's would.
#pragma once

#include <string>

#include "framework/tween/tween_fixture.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/rect_transform.h"

namespace Korvane::testing {

class WidgetTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::Screen::SetSafeArea({0, 0, 1080, 1920});
    auto* root = engine::RectTransform::Create("Canvas");
    canvas = root->gameObject()->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  // An image of `size` centred at `center` (screen pixels), under `parent` or the canvas.
  engine::Image* MakeImage(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                           engine::Transform* parent = nullptr) {
    const engine::RectTransformDef def{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = center, .sizeDelta = size};
    auto* rt = engine::RectTransform::Create(name, parent != nullptr ? parent : canvas->transform(), def);
    return rt->gameObject()->AddComponent<engine::Image>();
  }

  void Pointer(engine::PointerPhase phase, engine::Vector2 at, float dt = kFrame) {
    engine::Input::QueuePointerEvent({phase, at});
    Frames(1, dt);
  }
  void Down(engine::Vector2 at) { Pointer(engine::PointerPhase::Down, at); }
  void Up(engine::Vector2 at) { Pointer(engine::PointerPhase::Up, at); }

  static constexpr float kFrame = 0.01f;
  engine::Canvas* canvas = nullptr;
};

}  // namespace Korvane::testing
