// The stored determinism hash: a scripted replay of the first level from a fixed start
// (determinism_replay.json) must reach the hash kept beside it. The browser test
// (tests/web/determinism_test.js) plays the same file on the WebAssembly build, so the
// two builds cannot drift apart unnoticed.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/sim_driver.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace {

using nlohmann::json;

json Script() {
  std::string text;
  EXPECT_TRUE(engine::Files::Read(UNPARK_DETERMINISM_REPLAY, text)) << UNPARK_DETERMINISM_REPLAY;
  return json::parse(text);
}

// Plays the script's commands on `sim` and returns the hash they end on.
std::string Replay(SimDriver& sim, const json& script) {
  for (const json& command : script["commands"]) {
    const json reply = json::parse(sim.Handle(command.dump()));
    EXPECT_EQ(reply["ok"], true) << command.dump() << " -> " << reply.dump();
  }
  return json::parse(sim.Handle(R"({"cmd":"hash"})"))["hash"].get<std::string>();
}

// From a driver that has played something else first (as the browser page has, in real
// time) the restart gives the same game as from a fresh one, and both the stored hash.
TEST(Determinism, AScriptedReplayHashesToTheStoredValueWhateverRanBefore) {
  const json script = Script();
  {
    SimOptions options;
    options.dataDir = engine::testing::FreshDirectory("determinism");
    options.seed = 5;
    SimDriver sim(options);
    sim.Launch();
    for (const char* before : {R"({"cmd":"wait","seconds":3})", R"({"cmd":"tap","x":540,"y":300})",
                               R"({"cmd":"wait","seconds":2})", R"({"cmd":"swipe","car":0,"dir":"down"})"})
      sim.Handle(before);
    EXPECT_EQ(Replay(sim, script), script["hash"].get<std::string>())
        << "the replay plays differently: if a change moved the game on purpose, check the replay still plays as "
           "meant and store the new hash in determinism_replay.json";
  }
  SimOptions fresh;
  fresh.dataDir = engine::testing::FreshDirectory("determinism-fresh");
  SimDriver again(fresh);
  again.Launch();
  EXPECT_EQ(Replay(again, script), script["hash"].get<std::string>());
}

}  // namespace
