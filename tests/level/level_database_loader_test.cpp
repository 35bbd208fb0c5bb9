// Loading the level database: lookups, and bad input reported with file, line and field
// while the valid levels still load.
#include "level/level_database_loader.h"

#include "level/level_database_writer.h"
#include "level/level_validator.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/templates.h"

namespace {

using level_testing::Database;
using level_testing::Load;

// Turned by 180 degrees, the lorry reaches back from (2, 3) over columns 1-2 and rows 1-3. That
// clears the car in column 0, the cone at (3, 3) and the key at (0, 3). Tests below splice this
// text into larger files and count on it loading without an issue, so a change here reaches most
// of them.
const char* kGood = R"({"name": "good", "size": [4, 4], "par": 2,
      "movableObjects": [{"movableObject": "car_1x2", "position": [0, 0], "angle": 0},
                         {"movableObject": "lorry_2x3", "position": [2, 3], "angle": 180}],
      "obstacles": [{"obstacle": "cone", "position": [3, 3], "angle": 0}],
      "containsKey": true, "keyPosition": [0, 3]})";

TEST(LevelDatabaseLoader, LoadsRecordsAndAnswersLookupsOutOfRangeWithNoObject) {
  // The added text starts with a comma because it continues the list of levels that kGood opens.
  const LevelDatabaseLoad load = Load(std::string(kGood) + R"(,
    {"name": "second", "size": [3, 3], "par": 1,
     "movableObjects": [{"movableObject": "car_1x3", "position": [1, 0], "angle": 0}]})");
  ASSERT_TRUE(load.issues.empty()) << load.issues.front().Text();
  const LevelDatabase& db = load.database;
  EXPECT_EQ(db.LevelsCount(), 2);
  // Both ends are tried, -1 and the count itself, since a check for one does not cover the other.
  EXPECT_EQ(db.GetLevel(-1), nullptr);
  EXPECT_EQ(db.GetLevel(db.LevelsCount()), nullptr);
  ASSERT_NE(db.GetLevel(db.LevelsCount() - 1), nullptr);
  EXPECT_EQ(db.GetLevel(1)->name, "second");
  EXPECT_EQ(db.GetMovableObject(3), nullptr);
  EXPECT_EQ(db.GetObstacle(-1), nullptr);
  EXPECT_EQ(db.IndexOfLevel("second"), 1);
  EXPECT_EQ(db.FindLevel("missing"), nullptr);

  const Level& level = *db.GetLevel(0);
  EXPECT_EQ(level.MovableObjectsCount(), 2);
  EXPECT_EQ(level.par, 2);
  EXPECT_TRUE(level.ContainsKey());
  EXPECT_EQ(level.KeyPosition(), engine::Vector2Int(0, 3));
  // Placements come back as optional values, unlike levels and kinds, which come back as pointers.
  // The level has two cars, so index 2 is the first one missing.
  EXPECT_FALSE(level.GetMovableObject(2).has_value());
  EXPECT_FALSE(level.GetObstacle(-1).has_value());
  // Placements point at the database's kinds, which name their pools by index.
  const MovableObjectData lorry = *level.GetMovableObject(1);
  // This compares pointers: a placement must share the database's kind rather than hold a copy,
  // because IndexOf finds a kind by identity.
  EXPECT_EQ(lorry.MovableObject(), db.FindMovableObject("lorry_2x3"));
  EXPECT_EQ(db.IndexOf(lorry.MovableObject()), 2);
  EXPECT_EQ(lorry.Angle(), 180);
  EXPECT_EQ(*lorry.MovableObject()->GetMovablePrefab(1), "Lorry_2x3_skin1");
  EXPECT_EQ(lorry.MovableObject()->GetMovablePrefab(2), nullptr);
  const Obstacle* cone = level.GetObstacle(0)->Obstacle();
  // The argument is the number of the environment skin, not a position in the list: 10 finds
  // "Cone_env10" although the kind has two templates.
  EXPECT_EQ(*cone->GetPrefabForEnvironmentSkin(10), "Cone_env10");
  EXPECT_EQ(cone->GetPrefabForEnvironmentSkin(8), nullptr);
  EXPECT_EQ(db.CarSkinsCount(), 2);
  EXPECT_EQ(db.EnvironmentSkinsCount(), 2);
  EXPECT_TRUE(db.FindObstacle("barrier")->moving);
}

// Each bad level stands between two good ones; it alone is left out, and the report
// names the file, the line of the bad value, the level and the field.
TEST(LevelDatabaseLoader, ABadLevelIsLeftOutWithFileLineAndField) {
  struct Case {
    const char* level;   // one level, the bad value marked by MARK in a JSON string or key
    const char* marker;  // text on the line the report must point at
    const char* field;
    // The report has to contain this text, not equal it, so the rest of its wording may change
    // without touching the cases.
    const char* message;
  } cases[] = {
      {R"({"name": "bad", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x2", "position": [0, 0], "angle": 0},
          {"movableObject": "tractor", "position": [2, 0], "angle": 0}]})",
       "tractor", "movableObjects[1].movableObject", "no kind named \"tractor\""},
      {R"({"name": "bad", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x2", "position": [0, 0],
           "angle": 45}]})",
       "45", "movableObjects[0].angle", "not an authored angle"},
      {R"({"name": "bad", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x3",
           "position": [0, 2], "angle": 0}]})",
       "[0, 2]", "movableObjects[0].position", "reaches outside the 4x4 board"},
      {R"({"name": "bad", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x2", "position": [1, 0], "angle": 0},
          {"movableObject": "car_1x2", "position": [2, 1], "angle": 90}]})",
       "90", "movableObjects[1]", "overlaps car 0"},
      {R"({"name": "bad", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x2", "position": [1, 1], "angle": 0}],
       "obstacles": [{"obstacle": "cone", "position": [1, 2], "angle": 0}]})",
       "[1, 1]", "movableObjects[0]", "overlaps obstacle 0"},
      {R"({"name": "bad", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x2", "position": [1, 1], "angle": 0}], "containsKey": true,
       "keyPosition": [1, 2]})",
       "keyPosition", "keyPosition", "under car 0"},
      {R"({"name": "good", "size": [4, 4], "movableObjects": [
          {"movableObject": "car_1x2", "position": [1, 1], "angle": 0}]})",
       "\"good\", \"size\": [4, 4], \"movableObjects\": [\n          {\"movableObject\": \"car_1x2\", \"position\": [1, 1]",
       "name", "a second level named \"good\""},
      {R"({"name": "bad", "size": [4, 0], "movableObjects": []})", "[4, 0]", "size", "expected [x, y]"},
      {R"({"name": "bad", "size": [4, 4], "movableObjects": []})", "\"bad\", \"size\"", "movableObjects",
       "no car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The bad level goes in the middle to show that loading continues after it. In the case of the
    // repeated name, the first "good" is kept and the second one is dropped.
    std::string levels = kGood;
    levels += ",\n    ";
    levels += c.level;
    levels += R"(,
    {"name": "last", "size": [3, 3], "par": 1,
     "movableObjects": [{"movableObject": "car_1x2", "position": [1, 1], "angle": 0}]})";
    const std::string text = Database(levels);
    const LevelDatabaseLoad load = ParseLevelDatabase(text, "levels.json");
    ASSERT_EQ(load.database.LevelsCount(), 2);
    EXPECT_EQ(load.database.GetLevel(1)->name, "last");
    // fileIndex leads from a loaded level back to its place in the file: loaded level 1 was the
    // third one there, at index 2.
    EXPECT_EQ(load.fileIndex, (std::vector<int>{0, 2}));
    std::vector<Korvane::DataIssue> errors;
    for (const Korvane::DataIssue& i : load.issues) {
      // Warnings are passed over, since a file can draw them and still load; each case must give
      // exactly one error.
      if (i.IsError()) errors.push_back(i);
    }
    ASSERT_EQ(errors.size(), 1u) << errors.front().Text();
    const Korvane::DataIssue& e = errors.front();
    EXPECT_EQ(e.file, "levels.json");
    // The number is the level's place in the file. In the loaded database index 1 is already
    // "last".
    EXPECT_EQ(e.level, 1);
    EXPECT_EQ(e.field, c.field);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    // The search starts at the bad level because a marker may occur earlier in the file: "[1, 1]"
    // is also the size of the cone kind.
    const std::size_t at = text.find(c.marker, text.find(c.level));
    ASSERT_NE(at, std::string::npos);
    // Lines count from 1, so the line is one more than the number of newlines before the marker.
    // For a marker that spans lines, the line where it starts counts.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    EXPECT_EQ(e.line, line) << e.Text();
    EXPECT_NE(e.Text().find("levels.json:" + std::to_string(line) + ": level 1"), std::string::npos) << e.Text();
  }
}

TEST(LevelDatabaseLoader, KindsThatAreBadOrShortOfSkinsAreReported) {
  // The edits stay within their lines, so the line numbers expected below still hold. If the
  // fixture's text changed and a pattern were no longer found, replace would throw
  // std::out_of_range instead of leaving the text as it was.
  std::string text = Database(kGood);
  // A kind with one template while the others have two, and a kind without a size.
  text.replace(text.find(R"("movablePrefab": ["Car_1x3_skin0", "Car_1x3_skin1"])"),
               std::string(R"("movablePrefab": ["Car_1x3_skin0", "Car_1x3_skin1"])").size(),
               R"("movablePrefab": ["Car_1x3_skin0"])");
  // Just the first match is cut, which has to be the cone's size for the report to name
  // obstacles[0].
  text.replace(text.find(R"("size": [1, 1], )"), std::string(R"("size": [1, 1], )").size(), "");
  const LevelDatabaseLoad load = ParseLevelDatabase(text, "kinds.json");
  // The reports are joined and searched, so neither their order nor their number is fixed by this
  // test.
  std::string all;
  for (const Korvane::DataIssue& i : load.issues) all += i.Text() + "\n";
  EXPECT_NE(all.find("kinds.json:4: movableObjects[1].movablePrefab: car kind \"car_1x3\" has 1 templates"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("kinds.json:8: obstacles[0].size: missing"), std::string::npos) << all;
  // The cone is left out, so is the level that uses it.
  EXPECT_EQ(load.database.FindObstacle("cone"), nullptr);
  // One bad kind has a chain of effects: the cone is dropped, the only level places a cone and is
  // dropped too, and the file then has no valid level, which is reported separately.
  EXPECT_NE(all.find("no kind named \"cone\""), std::string::npos) << all;
  EXPECT_NE(all.find("levels: no valid level"), std::string::npos) << all;
}

// The report of a kind short of skins points at that kind even when a kind before it
// in the file was left out.
TEST(LevelDatabaseLoader, AKindShortOfSkinsIsReportedAtItsOwnPlaceAfterALeftOutKind) {
  std::string text = Database(kGood);
  // The pattern is longer than the part removed: "movablePrefab" helps to find the place, while
  // the length stops before it, so that field stays.
  text.replace(text.find(R"("size": [1, 2], "movablePrefab")"), std::string(R"("size": [1, 2], )").size(), "");
  text.replace(text.find(R"(["Lorry_2x3_skin0", "Lorry_2x3_skin1"])"),
               std::string(R"(["Lorry_2x3_skin0", "Lorry_2x3_skin1"])").size(), R"(["Lorry_2x3_skin0"])");
  const LevelDatabaseLoad load = ParseLevelDatabase(text, "kinds.json");
  std::string all;
  for (const Korvane::DataIssue& i : load.issues) all += i.Text() + "\n";
  EXPECT_NE(all.find("kinds.json:3: movableObjects[0].size: missing"), std::string::npos) << all;
  // The lorry keeps index 2, its place in the file. With car_1x2 left out it is the second kind
  // loaded, so an index counted among the loaded kinds would name movableObjects[1].
  EXPECT_NE(all.find("kinds.json:5: movableObjects[2].movablePrefab: car kind \"lorry_2x3\" has 1 templates"),
            std::string::npos)
      << all;
}

// A kind's look comes from its "model" (or its default); a model no look has, or one
// that contradicts "moving", leaves the kind out with the line of the value.
TEST(LevelDatabaseLoader, KindModelsAreReadWithTheirDefaultsAndBadOnesReported) {
  const auto text = [](const std::string& car, const std::string& obstacle) {
    return "{\n  \"movableObjects\": [{\"name\": \"c\", \"size\": [1, 2], " + car +
           "\"movablePrefab\": [\"C\"]}],\n  \"obstacles\": [{\"name\": \"o\", \"size\": [1, 2],\n    " + obstacle +
           "\"obstaclePrefab\": [\"O\"]}],\n  \"levels\": [{\"name\": \"l\", \"size\": [3, 3], \"par\": 1,\n"
           "    \"movableObjects\": [{\"movableObject\": \"c\", \"position\": [0, 0], \"angle\": 0}]}]\n}\n";
  };
  // Without a "model" a car is Car, and an obstacle is Block, or Barrier when "moving" is true. It
  // works the other way too: model "barrier" alone sets moving.
  struct Good {
    const char* car;
    const char* obstacle;
    CarModel carModel;
    ObstacleModel obstacleModel;
    bool moving;
  } goods[] = {
      {"", "", CarModel::Car, ObstacleModel::Block, false},
      {R"("model": "lorry", )", R"("model": "cone", )", CarModel::Lorry, ObstacleModel::Cone, false},
      {R"("model": "car", )", R"("moving": true, )", CarModel::Car, ObstacleModel::Barrier, true},
      {"", R"("model": "barrier", )", CarModel::Car, ObstacleModel::Barrier, true},
      {"", R"("model": "barrier", "moving": true, )", CarModel::Car, ObstacleModel::Barrier, true},
      {"", R"("model": "block", "moving": false, )", CarModel::Car, ObstacleModel::Block, false},
  };
  for (const Good& g : goods) {
    const LevelDatabaseLoad load = ParseLevelDatabase(text(g.car, g.obstacle), "kinds.json");
    SCOPED_TRACE(std::string(g.car) + g.obstacle);
    ASSERT_TRUE(load.issues.empty()) << load.issues.front().Text();
    EXPECT_EQ(load.database.movableObjects[0]->model, g.carModel);
    EXPECT_EQ(load.database.obstacles[0]->model, g.obstacleModel);
    EXPECT_EQ(load.database.obstacles[0]->moving, g.moving);
  }
  // Cars and obstacles have separate sets of looks, so "cone" is refused for a car, and names are
  // matched by case, so "Cone" is refused for an obstacle.
  struct Bad {
    const char* car;
    const char* obstacle;
    const char* issue;  // the report but for the file name (a list of looks up to the last shipped one)
  } bads[] = {
      {R"("model": "tractor", )", "",
       ":2: movableObjects[0].model: no model named \"tractor\" (the looks are \"car\", \"lorry\""},
      {R"("model": "cone", )", "", ":2: movableObjects[0].model: no model named \"cone\""},
      {R"("model": 1, )", "", ":2: movableObjects[0].model: expected a string"},
      {"", R"("model": "Cone", )",
       ":4: obstacles[0].model: no model named \"Cone\" (the looks are \"block\", \"cone\", \"barrier\""},
      {"", R"("model": "cone", "moving": true, )",
       ":4: obstacles[0].moving: model \"cone\" stands still: \"moving\" must be false or left out"},
      {"", R"("model": "barrier", "moving": false, )",
       ":4: obstacles[0].moving: model \"barrier\" moves: \"moving\" must be true or left out"},
  };
  for (const Bad& b : bads) {
    const LevelDatabaseLoad load = ParseLevelDatabase(text(b.car, b.obstacle), "kinds.json");
    std::string all;
    for (const Korvane::DataIssue& i : load.issues) all += i.Text() + "\n";
    // Contained, not equal: a rejected car kind also costs the level that places it, which brings
    // further reports.
    EXPECT_NE(all.find(std::string("kinds.json") + b.issue), std::string::npos) << all;
    // An empty car snippet means that the bad value is on the obstacle. Each list has a single
    // kind, so leaving it out must empty that list.
    EXPECT_TRUE(*b.car == '\0' ? load.database.obstacles.empty() : load.database.movableObjects.empty()) << all;
  }
}

TEST(LevelDatabaseLoader, TextThatIsNotJsonIsReportedAtItsLine) {
  const LevelDatabaseLoad load = ParseLevelDatabase("{\n  \"levels\": [\n    {\"name\": }\n]}", "broken.json");
  EXPECT_FALSE(load.parsed);
  // Broken JSON gives its one syntax report, without a second one about the file having no valid
  // level.
  ASSERT_EQ(load.issues.size(), 1u);
  EXPECT_EQ(load.issues[0].line, 3);
  EXPECT_NE(load.issues[0].Text().find("broken.json:3: not valid JSON at column"), std::string::npos)
      << load.issues[0].Text();
}

TEST(LevelDatabaseLoader, UnknownFieldsAreWarnedAboutButLoad) {
  std::string level = kGood;
  // Five is the length of "par" with its quotes. The real par is put back after the misspelt
  // field, so no report of a missing par joins the one expected.
  level.replace(level.find("\"par\""), 5, "\"parr\": 3, \"par\"");
  const LevelDatabaseLoad load = Load(level);
  ASSERT_EQ(load.database.LevelsCount(), 1);
  ASSERT_EQ(load.issues.size(), 1u);
  EXPECT_FALSE(load.issues[0].IsError());
  EXPECT_EQ(load.issues[0].field, "parr");
}

// Damaged copies of a valid file: the loader never crashes, reports every problem with
// the file name, and whatever it keeps is a valid level.
TEST(LevelDatabaseLoader, DamagedFilesAreReportedAndWhatLoadsIsValid) {
  const std::string original = Database(kGood);
  // The fixed seed repeats the same damage in every run, so a failing round can be reproduced.
  engine::Pcg32 rng(5);
  const char pieces[] = "{}[],:\"0123456789-. abtrue";
  for (int round = 0; round < 400; ++round) {
    std::string text = original;
    // The upper bound of Range is excluded, so a round makes one to three edits.
    for (int edits = rng.Range(1, 4); edits > 0; --edits) {
      const auto at = static_cast<std::size_t>(rng.Range(0, static_cast<int>(text.size())));
      // sizeof also counts the terminating zero; subtracting one keeps it from being drawn.
      const char c = pieces[rng.Range(0, static_cast<int>(sizeof pieces) - 1)];
      // An edit overwrites or deletes with equal chance. Overwriting can put back the character
      // that was there, so a round may leave the file intact, and the checks below do not demand
      // an issue.
      if (rng.Range(0, 2) == 0) {
        text[at] = c;
      } else {
        text.erase(at, 1);
      }
    }
    const LevelDatabaseLoad load = ParseLevelDatabase(text, "damaged.json");
    for (const Korvane::DataIssue& issue : load.issues) EXPECT_EQ(issue.file, "damaged.json");
    for (const Level& level : load.database.levels) EXPECT_TRUE(ValidateLevel(level).empty());
    // Losing the only level without an error would hide the damage from whoever edits the file.
    if (load.database.LevelsCount() == 0) {
      EXPECT_TRUE(load.HasErrors());
    }
  }
}

TEST(LevelDatabaseWriter, WhatItWritesLoadsBackToTheSameRecords) {
  // The second level tests two things a writer could lose: quotes in a name, which must be escaped
  // again, and the angle -180, which must come back as written and not as 180.
  LevelDatabaseLoad load = Load(std::string(kGood) + R"(,
    {"name": "with \"quotes\"", "size": [3, 3],
     "movableObjects": [{"movableObject": "car_1x3", "position": [1, 2], "angle": -180}]})");
  ASSERT_EQ(load.database.LevelsCount(), 2);
  // These fields are set in memory so that the written text holds values for them that differ from
  // what was loaded.
  load.database.keyTexture = "key.png";
  load.database.movableObjects[0]->editorTexture = {"car.png", 0.5f, -1.0f};
  const std::string text = WriteLevelDatabase(load.database);
  const LevelDatabaseLoad again = ParseLevelDatabase(text, "written.json");
  // Only the missing par of the second level is worth a word.
  ASSERT_EQ(again.issues.size(), 1u) << again.issues.front().Text();
  EXPECT_EQ(again.issues[0].field, "par");
  // Writing the reloaded database must give the same text again, which covers every field the
  // writer puts out. The checks that follow add the cases where reading and writing could agree on
  // a wrong value.
  EXPECT_EQ(WriteLevelDatabase(again.database), text);
  const Level& a = *load.database.GetLevel(0);
  const Level& b = *again.database.GetLevel(0);
  EXPECT_EQ(b.name, a.name);
  EXPECT_EQ(b.keyPosition, a.keyPosition);
  EXPECT_EQ(b.movableObjects[1].position, a.movableObjects[1].position);
  EXPECT_EQ(b.movableObjects[1].kind->name, "lorry_2x3");
  EXPECT_EQ(again.database.GetLevel(1)->name, "with \"quotes\"");
  EXPECT_EQ(again.database.GetLevel(1)->movableObjects[0].angle, -180);
  EXPECT_EQ(again.database.movableObjects[0]->editorTexture, (EditorTexture{"car.png", 0.5f, -1.0f}));
  EXPECT_EQ(again.database.keyTexture, "key.png");
  EXPECT_TRUE(again.database.FindObstacle("barrier")->moving);
}

using LevelDatabaseFileTest = engine::testing::EngineTest;

TEST_F(LevelDatabaseFileTest, TheGameLogsAFileThatIsNotJsonAndLeavesItAsItIs) {
  const std::string path = engine::Files::Join(dataDir, "levels.json");
  ASSERT_TRUE(engine::Files::WriteAtomic(path, "{ not json"));
  // Take empties the log, so the lines taken after loading come from the load alone.
  engine::Log::Take();
  const LevelDatabase db = LoadLevelDatabase(path);
  EXPECT_EQ(db.LevelsCount(), 0);
  std::string text;
  ASSERT_TRUE(engine::Files::Read(path, text)) << "a shipped asset is never moved";
  EXPECT_EQ(text, "{ not json");
  const std::vector<engine::LogLine> lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  // The prefix ends before the column and the parser's own words, which may vary.
  EXPECT_EQ(lines[0].text.rfind("[LevelDatabase]: " + path + ":1: not valid JSON", 0), 0u) << lines[0].text;
}

TEST_F(LevelDatabaseFileTest, TemplatesWithoutABuilderAreNamed) {
  const LevelDatabaseLoad load = Load(kGood);
  const std::size_t all = UnregisteredTemplates(load.database).size();
  // Three car kinds with two skins and three obstacle kinds with two environments make 6 + 6 = 12
  // templates. Adding a kind or a skin to the fixture changes this number.
  EXPECT_EQ(all, 12u);
  engine::Templates::Register("Cone_env10", [](engine::GameObject&) {});
  const std::vector<std::string> missing = UnregisteredTemplates(load.database);
  // Registering one builder must remove that one name and no other, hence the check that
  // "Cone_env9" is still missing.
  EXPECT_EQ(missing.size(), all - 1);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "Cone_env10"), 0);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "Cone_env9"), 1);
}

TEST_F(LevelDatabaseFileTest, TheGameLogsALevelItLeavesOut) {
  const std::string path = engine::Files::Join(dataDir, "levels.json");
  ASSERT_TRUE(engine::Files::WriteAtomic(path, Database(R"({"name": "odd", "size": [4, 4], "par": 1,
      "movableObjects": [{"movableObject": "car_1x2", "position": [0, 0], "angle": 30}]})")));
  engine::Log::Take();
  EXPECT_EQ(LoadLevelDatabase(path).LevelsCount(), 0);
  EXPECT_TRUE(engine::Files::Exists(path));  // read, not damaged: it stays
  EXPECT_TRUE(engine::Log::Contains("[LevelDatabase]: " + path +
                                    ":14: level 0 \"odd\": movableObjects[0].angle: car 0 (car_1x2): angle 30 is not "
                                    "an authored angle (0, 90, 180, 270 or their negatives) (level left out)"));
  EXPECT_TRUE(engine::Log::Contains("[LevelDatabase]: " + path + ":12: levels: no valid level"));
}

}  // namespace
