// unpark-levels as a developer uses it: exit statuses, error lines, JSON output, and
// files it writes.
#include "app/levels/levels_tool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "../../level/level_fixture.h"
#include "level/level_database_loader.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace {

// Holds what one in-process run of the tool leaves behind: its exit status and the text of both
// streams. The tests write small level databases into the fixture's directory, hand the paths to
// Tool() and compare status and messages. Where a command writes a file, the test reads it back
// with ReadLevelDatabase() or feeds it to a second command, so the order of runs inside a test
// matters. Across these tests 0 is success, 1 goes with an unsolvable level in solve or stats, and
// 2 with bad arguments, bad data or a failed generate or merge.
struct ToolRun {
  int status;
  std::string out, err;
};

// The arguments start at the subcommand, with no program name in front. The strings are taken from
// the streams after RunLevelsTool() has returned, so they hold the whole output of the run.
ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunLevelsTool(args, {out, err, false});
  return {status, out.str(), err.str()};
}

class LevelsToolTest : public ::testing::Test {
 protected:
  // A failed write is recorded but does not stop the test, because GoogleTest's ASSERT macros
  // cannot be used in a function that returns a value. The returned path is the same text the tool
  // gets, which lets tests look for it in messages.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = engine::Files::Join(dir_, name);
    EXPECT_TRUE(engine::Files::WriteAtomic(path, text));
    return path;
  }
  // GoogleTest constructs the fixture anew for each test, so this initializer runs each time and
  // different tests can reuse a name such as db.json.
  std::string dir_ = engine::testing::FreshDirectory("levels_tool");
};

// Level 1 is unsolvable: a car between two cones in its own row.
const char* kLevels = R"({"name": "easy", "size": [4, 4], "par": 2,
      "movableObjects": [{"movableObject": "car_1x2", "position": [0, 0], "angle": 0},
                         {"movableObject": "car_1x2", "position": [3, 3], "angle": 90}]},
    {"name": "stuck", "size": [4, 3], "par": 1,
      "movableObjects": [{"movableObject": "car_1x2", "position": [2, 1], "angle": 90}],
      "obstacles": [{"obstacle": "cone", "position": [0, 1], "angle": 0},
                    {"obstacle": "cone", "position": [3, 1], "angle": 0}]})";

// The cases cover an empty line, an unknown subcommand, absent files or values, unknown flags and
// malformed values. The last one is well formed but asks for 12 cars on 4x4: even two-cell cars
// would need 24 cells where the board has 16.
TEST_F(LevelsToolTest, BadCommandLinesPrintTheUsageAndExitWithTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"validate"},
           {"solve", "a.json", "b.json"},
           {"solve", "a.json", "--level"},
           {"solve", "a.json", "--level", "x"},
           {"stats", "a.json", "--fast"},
           {"generate", "--count", "3"},
           {"generate", "--count", "3", "--seed", "1", "--size", "6by6"},
           {"generate", "--count", "3", "--seed", "1", "--cars", "9-4"},
           {"generate", "--count", "3", "--seed", "1", "--size", "4x4", "--cars", "12"},
       }) {
    const ToolRun r = Tool(args);
    // The first case has no arguments, so args[0] may be read only after the empty check.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // nothing may be printed before the error.
    EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: unpark-levels"), std::string::npos) << r.err;
  }
}

TEST_F(LevelsToolTest, ValidateReportsEachBadLevelWithFileLineAndIndex) {
  std::string easy = kLevels;
  // Cuts the text at the comma before the second level. The search string must match the line
  // break and indentation of kLevels exactly; otherwise find() gives npos, substr() keeps both
  // levels and the check for one loaded level fails.
  easy = easy.substr(0, easy.find(",\n    {\"name\": \"stuck\""));
  const ToolRun fine = Tool({"validate", Write("easy.json", level_testing::Database(easy))});
  EXPECT_EQ(fine.status, 0) << fine.err;
  EXPECT_NE(fine.out.find("1 levels loaded, all valid"), std::string::npos) << fine.out;
  const std::string good = Write("good.json", level_testing::Database(kLevels));
  const std::string bad = Write("bad.json", level_testing::Database(std::string(kLevels) + R"(,
    {"name": "tilted", "size": [4, 4], "par": 1,
      "movableObjects": [{"movableObject": "car_1x2", "position": [1, 1], "angle": 45}]})"));
  // Three files with three different failures go into one run, and each must be reported: a bad
  // file does not keep the later ones from being checked. good.json parses but still holds the
  // unsolvable level.
  const ToolRun r = Tool({"validate", good, bad, engine::Files::Join(dir_, "missing.json")});
  EXPECT_EQ(r.status, 2);
  // The 21 is a line of the whole file, including what Database() puts before the levels, so lines
  // added there or in kLevels move it. Level and car indices count from zero.
  EXPECT_NE(r.err.find("error: " + bad + ":21: level 2: movableObjects[0].angle: car 0 (car_1x2): angle 45"),
            std::string::npos)
      << r.err;
  // The walled-in car of level 1 is found without a search.
  EXPECT_NE(r.err.find("error: " + good + ": level 1: car 0 can never leave"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("error: " + dir_ + "/missing.json: cannot open"), std::string::npos) << r.err;
  // Three levels were written and two count as loaded: the one with the 45 degree angle is left
  // out.
  EXPECT_NE(r.out.find(bad + ": 2 levels loaded, errors above"), std::string::npos) << r.out;
}

// One car in column 1 against a cone in row 3: the key on its way up, on the way it can
// only slide down and come back, and in a lane nobody drives.
TEST_F(LevelsToolTest, ValidateAndStatsTellWhetherASolutionTakesTheKey) {
  // The cone at (1, 3) closes one end of the column, so the car can leave only past row 0. From
  // [1, 1] it crosses the key at (1, 0) on its single swipe out. From [1, 0] it covers rows 0 and
  // 1, so a key at (1, 2) costs one swipe towards the cone and a second one out: 2 against par 1.
  // Column 3 is out of its reach.
  const auto level = [](const char* name, const char* car, const char* key) {
    return std::string(R"({"name": ")") + name + R"(", "size": [4, 4], "par": 1, "containsKey": true, "keyPosition": )" +
           key + R"(,
      "movableObjects": [{"movableObject": "car_1x2", "position": )" + car + R"(, "angle": 0}],
      "obstacles": [{"obstacle": "cone", "position": [1, 3], "angle": 0}]})";
  };
  const std::string file = Write("keys.json", level_testing::Database(level("on-the-way", "[1, 1]", "[1, 0]") + ",\n" +
                                                                      level("out-of-the-way", "[1, 0]", "[1, 2]") +
                                                                      ",\n" + level("never", "[1, 0]", "[3, 3]")));
  const ToolRun r = Tool({"validate", file});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find("level 0: keyPosition"), std::string::npos) << r.err;
  // A key that only a longer solution takes is a warning, while a key that no solution takes is an
  // error.
  EXPECT_NE(r.err.find("warning: " + file + ": level 1: keyPosition: no optimal solution drives over the key's cell (1, 2); "
                       "the fewest swipes that take it are 2, par 1"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("error: " + file + ": level 2: keyPosition: no solution drives over the key's cell (3, 3)"),
            std::string::npos)
      << r.err;
  const ToolRun stats = Tool({"stats", file});
  EXPECT_EQ(stats.status, 0) << stats.err;
  for (const char* row : {"on-the-way", "out-of-the-way", "never"}) {
    const std::size_t at = stats.out.find(row);
    ASSERT_NE(at, std::string::npos) << stats.out;
    // The line is cut from the level's name onwards. The name "never" therefore has no space
    // before it here, and " never " can match only in a later column.
    const std::string line = stats.out.substr(at, stats.out.find('\n', at) - at);
    const char* key = std::string(row) == "never" ? " never " : std::string(row) == "out-of-the-way" ? " +1 " : " par ";
    EXPECT_NE(line.find(key), std::string::npos) << line;
  }
}

TEST_F(LevelsToolTest, SolvePrintsParSolutionAndEffortAndExitsWithOneWhenUnsolvable) {
  const std::string file = Write("levels.json", level_testing::Database(kLevels));
  const ToolRun text = Tool({"solve", file});
  // One unsolvable level sets the status of the whole run, yet the solvable level before it is
  // still printed.
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.out.find("level 0 \"easy\": par 2, 2 cars, "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("level 1 \"stuck\": unsolvable"), std::string::npos) << text.out;

  // Limiting the run to level 0 keeps the unsolvable level out of it, so the status is 0 this
  // time.
  const ToolRun json = Tool({"solve", file, "--level", "0", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  ASSERT_EQ(report["levels"].size(), 1u);
  const nlohmann::json& level = report["levels"][0];
  EXPECT_EQ(level["name"], "easy");
  EXPECT_EQ(level["par"], 2);
  EXPECT_EQ(level["recordedPar"], 2);
  // Neither car blocks the other, so two swipes solve the level and the first one already takes a
  // car off the board.
  ASSERT_EQ(level["solution"].size(), 2u);
  EXPECT_TRUE(level["solution"][0]["leaves"].get<bool>());
  EXPECT_GE(level["states"].get<int>(), 1);

  // The file has levels 0 and 1, so index 7 is refused as an error, not reported as unsolvable.
  EXPECT_EQ(Tool({"solve", file, "--level", "7"}).status, 2);
}

TEST_F(LevelsToolTest, SolveCatchesAWrongParAndCanRecordTheRightOne) {
  std::string levels = kLevels;
  levels = levels.substr(0, levels.find(",\n    {\"name\": \"stuck\""));
  // The 8 is the length of the text "par": 2 with its quotes. The unsolvable level was cut off
  // first, so the wrong par alone decides the status.
  levels.replace(levels.find("\"par\": 2"), 8, "\"par\": 5");
  const std::string file = Write("par.json", level_testing::Database(levels));
  const ToolRun wrong = Tool({"solve", file});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("error: " + file + ": level 0: par 5 recorded, the minimum is 2"), std::string::npos)
      << wrong.err;
  // Rewrites the file in place. The read and the plain solve below depend on this run having come
  // first.
  EXPECT_EQ(Tool({"solve", file, "--update-par"}).status, 0);
  EXPECT_EQ(ReadLevelDatabase(file).database.GetLevel(0)->par, 2);
  EXPECT_EQ(Tool({"solve", file}).status, 0);
}

TEST_F(LevelsToolTest, GenerateWritesSolvableLevelsAndStatsRatesThem) {
  const std::string db = Write("db.json", level_testing::Database(kLevels));
  const std::string out = engine::Files::Join(dir_, "made.json");
  const ToolRun gen = Tool({"generate", "--count", "3", "--seed", "4", "--size", "6x8", "--cars", "6-8", "--steps", "40",
                        "--db", db, "--out", out, "--name", "made"});
  ASSERT_EQ(gen.status, 0) << gen.err;
  EXPECT_NE(gen.out.find("made-001: 6x8, "), std::string::npos) << gen.out;
  const LevelDatabaseLoad made = ReadLevelDatabase(out);
  EXPECT_FALSE(made.HasErrors());
  EXPECT_EQ(made.database.LevelsCount(), 3);
  EXPECT_EQ(Tool({"solve", out}).status, 0);  // solvable, and the recorded par is the minimum

  // Appending keeps the database's own levels in front.
  ASSERT_EQ(Tool({"generate", "--count", "2", "--seed", "5", "--size", "6x6", "--cars", "5-6", "--steps", "20",
                  "--db", db, "--append"})
                .status,
            0);
  // Two levels of kLevels plus two new ones make 4, so index 2 is the first appended level.
  // Without --name the names are built from the seed, here gen-5-001 and gen-5-002.
  const LevelDatabaseLoad grown = ReadLevelDatabase(db);
  ASSERT_EQ(grown.database.LevelsCount(), 4);
  EXPECT_EQ(grown.database.GetLevel(0)->name, "easy");
  EXPECT_EQ(grown.database.GetLevel(2)->name, "gen-5-001");

  const ToolRun stats = Tool({"stats", db});
  EXPECT_EQ(stats.status, 1);  // level 1 is unsolvable
  EXPECT_NE(stats.out.find("difficulty"), std::string::npos);
  EXPECT_NE(stats.out.find("unsolvable"), std::string::npos);
  EXPECT_NE(stats.out.find("gen-5-002"), std::string::npos) << stats.out;
  // One summary row per band (the generated levels share one) and one for all.
  EXPECT_NE(stats.out.find("\ngen-5                    2"), std::string::npos) << stats.out;
  // The database has 4 levels, but the total is 3 because the unsolvable one is not counted. The
  // leading line break ties the match to the start of a row, and the spaces must equal the table's
  // padding.
  EXPECT_NE(stats.out.find("\nall                      3"), std::string::npos) << stats.out;
}

// A run that makes fewer levels than asked writes nothing and says how many it made.
TEST_F(LevelsToolTest, GenerateFailsLoudlyOnAShortfall) {
  const std::string db = Write("db.json", level_testing::Database(kLevels));
  const std::string out = engine::Files::Join(dir_, "short.json");
  // At least nine asides from ten steps and two attempts is more than this seed can deliver, so
  // the run ends with 0 of 3.
  const ToolRun gen = Tool({"generate", "--count", "3", "--seed", "4", "--size", "5x5", "--cars", "5-6", "--min-asides",
                            "9", "--steps", "10", "--attempts", "2", "--db", db, "--out", out});
  EXPECT_EQ(gen.status, 2);
  EXPECT_NE(gen.err.find("error: generated 0 of 3 levels"), std::string::npos) << gen.err;
  EXPECT_FALSE(engine::Files::Exists(out));
}

TEST_F(LevelsToolTest, MergeAppendsInOrderAndRefusesRepeats) {
  const std::string a = Write("a.json", level_testing::Database(kLevels));
  const std::string made = engine::Files::Join(dir_, "made.json");
  ASSERT_EQ(Tool({"generate", "--count", "2", "--seed", "5", "--size", "6x6", "--cars", "5-6", "--steps", "20",
                  "--db", a, "--out", made, "--name", "made"})
                .status,
            0);
  const std::string out = engine::Files::Join(dir_, "merged.json");
  // The order of the inputs sets the order of the result: easy and stuck from a, then the two made
  // levels. Merging does not demand solvable levels, as stuck goes through with status 0.
  const ToolRun merged = Tool({"merge", "--out", out, a, made});
  ASSERT_EQ(merged.status, 0) << merged.err;
  const LevelDatabaseLoad load = ReadLevelDatabase(out);
  ASSERT_EQ(load.database.LevelsCount(), 4);
  EXPECT_EQ(load.database.GetLevel(1)->name, "stuck");
  EXPECT_EQ(load.database.GetLevel(2)->name, "made-001");
  // The same levels twice: the names repeat, nothing is written.
  const std::string again = engine::Files::Join(dir_, "again.json");
  // Names are what must be unique. The second made.json repeats made-001 first, so that is the
  // name in the error.
  const ToolRun twice = Tool({"merge", "--out", again, a, made, made});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("a level named \"made-001\" is already merged"), std::string::npos) << twice.err;
  EXPECT_FALSE(engine::Files::Exists(again));
}

}  // namespace
