// The stored determinism hashes: a scripted replay from a fixed start through level 1,
// its win, level 2 and a store visit in level 3 (determinism_replay.json) must reach the
// hashes kept beside it at each of its "hash" commands. The browser test
// (tests/web/determinism_test.js) plays the same file on the WebAssembly build, so the
// two builds cannot drift apart unnoticed, in a level or across a level transition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Plays the script's commands on `sim` and returns the hashes its "hash" commands gave.
std::vector<std::string> Replay(SimDriver& sim, const json& script) {
  std::vector<std::string> hashes;
  for (const json& command : script["commands"]) {
    const json reply = json::parse(sim.Handle(command.dump()));
    EXPECT_EQ(reply["ok"], true) << command.dump() << " -> " << reply.dump();
    if (command["cmd"] == "hash") hashes.push_back(reply.value("hash", ""));
  }
  return hashes;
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
    EXPECT_EQ(Replay(sim, script), script["hashes"].get<std::vector<std::string>>())
        << "the replay plays differently: if a change moved the game on purpose, check the replay still plays as "
           "meant and store the new hashes in determinism_replay.json (the first that differs says where it parts)";
  }
  SimOptions fresh;
  fresh.dataDir = engine::testing::FreshDirectory("determinism-fresh");
  SimDriver again(fresh);
  again.Launch();
  EXPECT_EQ(Replay(again, script), script["hashes"].get<std::vector<std::string>>());
}

}  // namespace
