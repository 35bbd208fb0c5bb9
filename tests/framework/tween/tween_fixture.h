// An engine test with a tween runner on a bootstrap object, created first as the
// bootstrap does.
#pragma once

#include "framework/tween/tween.h"
#include "platform/game_object.h"
#include "platform/engine_fixture.h"

namespace Korvane::testing {

// A frame length exact in binary: the tweens' progress sums carry no rounding.
constexpr float kQuarter = 0.25f;

class TweenTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = engine::GameObject::Create("Bootstrap");
    runner = Tween::Create(host);
  }
  engine::GameObject* host = nullptr;
  Tween* runner = nullptr;
};

}  // namespace Korvane::testing
