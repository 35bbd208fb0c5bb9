// The compact level file: the shipped database written and read back record for record,
// damaged bytes refused, and the game's choice between it and the JSON.
#include "level/level_database_compact.h"

#include <gtest/gtest.h>

#include <iterator>

#include "level/level_database_loader.h"
#include "level/level_database_writer.h"
#include "level_fixture.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

const char* kBoth = R"({"name": "a", "size": [4, 4], "par": 2,
      "movableObjects": [{"movableObject": "car_1x2", "position": [0, 0], "angle": 0},
                         {"movableObject": "lorry_2x3", "position": [2, 3], "angle": 180}],
      "obstacles": [{"obstacle": "cone", "position": [3, 3], "angle": 0}],
      "containsKey": true, "keyPosition": [0, 3]},
    {"name": "b", "size": [3, 3],
      "movableObjects": [{"movableObject": "car_1x3", "position": [1, 0], "angle": 0}]})";

LevelDatabase RoundTrip(const LevelDatabase& db, bool& ok) {
  LevelDatabase back;
  std::uint64_t hash = 0;
  std::string error;
  ok = ReadCompactLevelDatabase(WriteCompactLevelDatabase(db, 42), back, hash, &error) && hash == 42;
  EXPECT_TRUE(ok) << error;
  return back;
}

// The canonical JSON text holds every field of every record: equal texts, equal databases.
TEST(CompactLevelDatabase, TheShippedLevelsComeBackRecordForRecord) {
  const LevelDatabaseLoad shipped = ReadLevelDatabase(engine::Files::Join(UNPARK_SOURCE_ASSETS, "levels.json"));
  ASSERT_FALSE(shipped.HasErrors());
  bool ok = false;
  const LevelDatabase back = RoundTrip(shipped.database, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(WriteLevelDatabase(back), WriteLevelDatabase(shipped.database));
  // Kinds by identity: every record points at the read database's own kinds.
  for (const Level& level : back.levels)
    for (const MovableObjectData& car : level.movableObjects) EXPECT_GE(back.IndexOf(car.kind), 0);

  LevelDatabaseLoad small = level_testing::Load(kBoth);
  ASSERT_EQ(small.database.LevelsCount(), 2);
  small.database.keyTexture = "key";
  small.database.obstacles[0]->editorTexture = {"cone.png", 0.25f, -1.5f};
  const LevelDatabase smallBack = RoundTrip(small.database, ok);
  EXPECT_EQ(WriteLevelDatabase(smallBack), WriteLevelDatabase(small.database));
  EXPECT_TRUE(smallBack.obstacles[2]->moving);
}

TEST(CompactLevelDatabase, DamagedBytesAreRefused) {
  const LevelDatabaseLoad load = level_testing::Load(kBoth);
  ASSERT_EQ(load.database.LevelsCount(), 2);
  const std::string good = WriteCompactLevelDatabase(load.database, 7);
  LevelDatabase out;
  std::uint64_t hash = 0;
  std::string error;
  // Cut short anywhere.
  for (std::size_t length = 0; length < good.size(); ++length)
    EXPECT_FALSE(ReadCompactLevelDatabase(std::string_view(good).substr(0, length), out, hash, &error)) << length;
  EXPECT_FALSE(ReadCompactLevelDatabase(good + "x", out, hash, &error));
  EXPECT_NE(error.find("after its levels"), std::string::npos) << error;

  std::string otherVersion = good;
  otherVersion[4] = 9;
  EXPECT_FALSE(ReadCompactLevelDatabase(otherVersion, out, hash, &error));
  EXPECT_NE(error.find("version"), std::string::npos) << error;

  // Level "b"'s own fields (its name, size 3 x 3 zigzagged, four zeros, no obstacles) and then
  // its count of cars: a huge count claims more than the file holds.
  const std::string levelB("\x01" "b\x06\x06\x00\x00\x00\x00\x00", 9);
  const std::size_t carsOfB = good.find(levelB) + levelB.size();
  ASSERT_LT(carsOfB, good.size());
  ASSERT_EQ(good[carsOfB], 1);
  std::string hugeCount = good;
  hugeCount.replace(carsOfB, 1, std::string("\xff\xff\xff\x7f", 4));
  EXPECT_FALSE(ReadCompactLevelDatabase(hugeCount, out, hash, &error));
  // A varint longer than 32 bits.
  std::string longNumber = good;
  longNumber.replace(carsOfB, 1, std::string("\xff\xff\xff\xff\x7f", 5));
  EXPECT_FALSE(ReadCompactLevelDatabase(longNumber, out, hash, &error));
  // The file ends with the cars' four columns, a byte per car each here (three cars): the
  // first car's kind index points past the kinds.
  const std::size_t firstCarKind = good.size() - 3 * 4;
  ASSERT_EQ(good[firstCarKind], 0) << "car_1x2 is the first kind";
  std::string badKind = good;
  badKind[firstCarKind] = 9;
  EXPECT_FALSE(ReadCompactLevelDatabase(badKind, out, hash, &error));
  EXPECT_EQ(out.LevelsCount(), 0);

  // A kind whose look no model has (the number after the last model).
  for (const bool car : {true, false}) {
    LevelDatabaseLoad unknownLook = level_testing::Load(kBoth);
    if (car) {
      unknownLook.database.movableObjects[1]->model = static_cast<CarModel>(std::size(kCarModels));
    } else {
      unknownLook.database.obstacles[2]->model = static_cast<ObstacleModel>(std::size(kObstacleModels));
    }
    EXPECT_FALSE(ReadCompactLevelDatabase(WriteCompactLevelDatabase(unknownLook.database, 7), out, hash, &error)) << car;
  }
}

class LoadLevelsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = engine::testing::FreshDirectory("load_levels");
    json = engine::Files::Join(dir, "levels.json");
    compact = engine::Files::Join(dir, "levels.bin");
    text = level_testing::Database(kBoth);
    ASSERT_TRUE(engine::Files::WriteAtomic(json, text));
    ASSERT_EQ(level_testing::Load(kBoth).database.LevelsCount(), 2);
    // Made for these JSON bytes, but holding the shipped levels: which one loaded shows.
    const LevelDatabaseLoad other = ReadLevelDatabase(engine::Files::Join(UNPARK_SOURCE_ASSETS, "levels.json"));
    ASSERT_TRUE(engine::Files::WriteAtomic(compact, WriteCompactLevelDatabase(other.database, LevelSourceHash(text))));
  }
  std::string dir, json, compact, text;
};

TEST_F(LoadLevelsTest, TheCompactFileServesOnlyTheJsonItWasMadeFrom) {
  EXPECT_EQ(LoadLevels(json, compact).GetLevel(0)->name, "first-drive") << "made from this JSON";
  EXPECT_EQ(LoadLevels(engine::Files::Join(dir, "none.json"), compact).GetLevel(0)->name, "first-drive")
      << "no JSON beside it";
  EXPECT_EQ(LoadLevels(json, engine::Files::Join(dir, "none.bin")).GetLevel(0)->name, "a") << "no compact file";

  ASSERT_TRUE(engine::Files::WriteAtomic(json, text + " "));
  EXPECT_EQ(LoadLevels(json, compact).GetLevel(0)->name, "a") << "the JSON changed since";
  EXPECT_EQ(engine::Log::CountOf("[LevelDatabase]: " + compact + " was made from another " + json + "; reading the JSON"), 1u);

  std::string whole;
  ASSERT_TRUE(engine::Files::Read(compact, whole));
  ASSERT_TRUE(engine::Files::WriteAtomic(compact, whole.substr(0, whole.size() / 2)));
  EXPECT_EQ(LoadLevels(json, compact).GetLevel(0)->name, "a") << "a damaged compact file";
  EXPECT_EQ(engine::Log::CountOf("[LevelDatabase]: " + compact + ": the compact level file is cut short or damaged; reading " + json), 1u);
}

}  // namespace
