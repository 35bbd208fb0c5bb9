// The unpark-sim program itself: launch, state, tap, state, relaunch, state, with bad
// lines answered by errors on the way; the driver never stops on bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/sim_options.h"
#include "platform/data_lock.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace {

using nlohmann::json;

// Runs the program on `commands` (one per line) and returns its reply lines.
std::vector<json> RunSim(const std::string& dataDir, const std::vector<std::string>& commands) {
  // The commands go through a file because popen with "r" only gives the program's output; its
  // input has to come from a shell redirect.
  const std::string input = dataDir + "/commands.txt";
  std::string text;
  for (const std::string& c : commands) text += c + "\n";
  engine::Files::WriteAtomic(input, text);
  const std::string command = std::string(UNPARK_SIM_PROGRAM) + " --data " + dataDir + " --seed 5 < " + input;
  std::vector<json> replies;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return replies;
  std::string line;
  // Characters are gathered until a newline, so a reply may be of any length, and only text ended
  // by a newline becomes an entry.
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    // With exceptions off, a malformed reply becomes a discarded json value, so it keeps its place
    // and the indexes of later replies still match their commands.
    replies.push_back(json::parse(line, nullptr, false));
    line.clear();
  }
  // pclose waits for the program to end; 0 means a normal exit with status 0, even after bad
  // commands.
  EXPECT_EQ(pclose(pipe), 0);
  return replies;
}

TEST(SimProgram, LaunchTapAndRelaunchRestoreTheSameLevelAndCounters) {
  const std::string data = engine::testing::FreshDirectory("sim");
  engine::Files::WriteAtomic(data + "/prefs.json", R"({"int":{"GDPR":0},"float":{},"string":{}})");
  const std::vector<json> replies = RunSim(
      data, {R"({"cmd":"state"})", R"({"cmd":"wait","seconds":2.2})", R"({"cmd":"tap","x":540,"y":300})",
             R"({"cmd":"wait","seconds":1.2})", R"({"cmd":"state"})", "this is not json", R"({"cmd":"fly"})",
             R"({"cmd":"step","frames":"many"})", R"({"cmd":"swipe","car":7,"dir":"up"})",
             R"({"cmd":"swipe","car":0,"dir":"sideways"})", R"({"cmd":"relaunch"})", R"({"cmd":"state"})",
             R"({"cmd":"quit"})"});
  // Fatal, since the fixed indexes below would run past the end of a shorter list.
  ASSERT_EQ(replies.size(), 13u);
  const json& launched = replies[0];
  EXPECT_TRUE(launched["startStage"]);
  EXPECT_EQ(launched["actualLevelId"], 0);
  EXPECT_TRUE(launched["level"]["cars"].empty());
  const json& playing = replies[4];
  EXPECT_FALSE(playing["startStage"]);
  EXPECT_EQ(playing["level"]["cars"].size(), 1u);
  // In order: text that won't parse, an unknown command, a word for a frame count, car 7 on a
  // one-car board, and an unknown direction.
  for (std::size_t i = 5; i <= 9; ++i) {
    EXPECT_FALSE(replies[i]["ok"]) << replies[i].dump();
    EXPECT_TRUE(replies[i]["error"].is_string());
  }
  const json& relaunched = replies[11];
  EXPECT_TRUE(relaunched["startStage"]) << "a relaunch starts at the start panel again";
  EXPECT_EQ(relaunched["actualLevelId"], 0);
  EXPECT_EQ(relaunched["currentLevelId"], 0);
  EXPECT_TRUE(relaunched["level"]["cars"].empty());
  EXPECT_TRUE(replies[12]["ok"]);
}

// Runs a shell command; its standard output and error, and its exit status.
std::string RunProgram(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) out += static_cast<char>(c);
  const int raw = pclose(pipe);
  // pclose returns an encoded wait status; a program ended by a signal has no exit code and gives
  // -1.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(SimProgram, ASecondCopyOnTheSameDataFolderSaysSoAndExitsUntilTheFirstHasGone) {
  const std::string data = engine::testing::FreshDirectory("sim");
  const std::string sim = std::string(UNPARK_SIM_PROGRAM) + " --data " + data;
  // The first copy runs until its standard input ends; it holds the folder once the
  // lock file names it.
  FILE* first = popen((sim + " > /dev/null").c_str(), "w");
  ASSERT_NE(first, nullptr);
  std::string holder;
  // popen returns before the program has taken the folder, so the lock file is polled, 200 times
  // 50 ms or about 10 seconds at most.
  for (int tries = 0; tries < 200 && holder.empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine::Files::Read(engine::Files::Join(data, engine::DataLock::kFileName), holder);
  }
  ASSERT_FALSE(holder.empty()) << "the first copy never took the folder";

  int status = 0;
  // Empty input lets a copy that does start end by itself instead of waiting for commands.
  const std::string said = RunProgram(sim + " < /dev/null", status);
  EXPECT_EQ(status, kDataInUseStatus);
  // rfind from position 0 tests for a prefix, which leaves the varying process number unchecked.
  EXPECT_EQ(said.rfind("error: the data folder " + data + " is in use by another copy of the game (process ", 0), 0u)
      << said;

  std::fputs("{\"cmd\":\"quit\"}\n", first);
  // Closing the pipe flushes the buffered quit line and waits for the exit, so the first copy has
  // ended before the next one starts.
  EXPECT_EQ(pclose(first), 0);
  RunProgram(sim + " < /dev/null", status);
  EXPECT_EQ(status, 0) << "the folder is free once the first copy has gone";
}

}  // namespace
