// The preferences store: typed values, persistence at frame end, crash safety and
// recovery from a damaged file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/prefs.h"

namespace engine {
namespace {

using testing::EngineTest;
using PrefsTest = EngineTest;

std::vector<std::string> ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Relaunch(std::unique_ptr<App>& app, const std::string& dataDir) {
  app.reset();
  AppConfig config;
  config.dataPath = dataDir;
  app = std::make_unique<App>(config);
}

TEST_F(PrefsTest, ValuesSurviveARelaunchAndKeepTheirTypes) {
  Prefs::SetInt("coins", 250);
  Prefs::SetFloat("volume", 0.5f);
  Prefs::SetString("name", "Ada \"quoted\"");
  Prefs::SetInt("gone", 1);
  Prefs::DeleteKey("gone");
  EXPECT_FALSE(Files::Exists(Prefs::FilePath()));  // written at the end of the frame
  Frames(1);
  EXPECT_TRUE(Files::Exists(Prefs::FilePath()));
  Relaunch(app, dataDir);
  EXPECT_EQ(Prefs::GetInt("coins"), 250);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("name"), "Ada \"quoted\"");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  // Reading a key as another type gives the caller's default.
  EXPECT_EQ(Prefs::GetFloat("coins", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetInt("name", 7), 7);
  // A value of another type replaces the key.
  Prefs::SetString("coins", "many");
  EXPECT_EQ(Prefs::GetInt("coins", 3), 3);
}

// A newer build's file: keys and sections this build does not know are written back as
// they were, so going back to that build loses nothing.
TEST_F(PrefsTest, WhatANewerBuildStoredSurvivesASave) {
  ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(),
                                 R"({"int":{"coins":5,"future":7},"bool":{"newer":true},"version":3,"string":{}})"));
  Relaunch(app, dataDir);
  Prefs::SetInt("coins", 6);
  Frames(1);
  std::string text;
  ASSERT_TRUE(Files::Read(Prefs::FilePath(), text));
  const nlohmann::json doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc["int"], nlohmann::json({{"coins", 6}, {"future", 7}})) << text;
  EXPECT_EQ(doc["bool"], nlohmann::json({{"newer", true}})) << text;
  EXPECT_EQ(doc["version"], 3) << text;
  Prefs::DeleteAll();  // the player's reset takes everything
  Frames(1);
  ASSERT_TRUE(Files::Read(Prefs::FilePath(), text));
  EXPECT_FALSE(nlohmann::json::parse(text).contains("bool")) << text;
}

TEST_F(PrefsTest, TheFileIsEitherTheOldOrTheNewNeverAPart) {
  Prefs::SetInt("level", 1);
  Prefs::Save();
  // A kill between writing a temporary file and the rename leaves the old file whole.
  const std::string leftover = Prefs::FilePath() + ".tmp-99999-1";
  ASSERT_TRUE(Files::WriteAtomic(leftover, "{\"int\": {\"lev"));
  Relaunch(app, dataDir);
  EXPECT_EQ(Prefs::GetInt("level"), 1);
  Prefs::SetInt("level", 2);
  Frames(1);
  std::string after, backup;
  ASSERT_TRUE(Files::Read(Prefs::FilePath(), after));
  EXPECT_NE(after.find("\"level\": 2"), std::string::npos) << after;
  ASSERT_TRUE(Files::Read(Files::BackupPath(Prefs::FilePath()), backup));
  EXPECT_NE(backup.find("\"level\": 1"), std::string::npos) << "the previous file is the backup: " << backup;
  const auto names = ListDirectory(dataDir);
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".tmp") != std::string::npos; }),
            1)
      << "only the other process's temporary file";
}

// A damaged file falls back to the last good copy: one save older, not zero.
TEST_F(PrefsTest, ADamagedFileFallsBackToTheBackup) {
  Prefs::SetInt("level", 7);
  Prefs::Save();
  Prefs::SetInt("coins", 120);
  Prefs::Save();
  ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), "{\"float\":{\"x\":1e400}}"));
  Log::Take();
  Relaunch(app, dataDir);
  EXPECT_EQ(Prefs::GetInt("level"), 7);
  EXPECT_FALSE(Prefs::HasKey("coins"));
  const std::vector<LogLine> lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text.rfind("[Prefs]: " + Prefs::FilePath() + ": line 1, column 19: number overflow parsing '1e400'; kept as " +
                                    Prefs::FilePath() + ".corrupt-",
                                0),
            0u)
      << lines[0].text;
  EXPECT_NE(lines[0].text.find(", using the backup " + Files::BackupPath(Prefs::FilePath())), std::string::npos);
}

// A file the system cannot read may hold more than this run knows: it is never written.
TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverOverwritten) {
  Prefs::SetInt("level", 3);
  Prefs::Save();
  Prefs::SetInt("level", 4);
  Prefs::Save();
  app.reset();
  // Opens, but every read fails with an I/O error (for root too).
  ASSERT_TRUE(Files::Remove(Prefs::FilePath()));
  ASSERT_EQ(::symlink("/proc/self/mem", Prefs::FilePath().c_str()), 0);
  Log::Take();
  Relaunch(app, dataDir);
  EXPECT_EQ(Prefs::GetInt("level"), 3) << "the backup's values";
  Prefs::SetInt("level", 5);
  Frames(1);
  Prefs::Save();
  char target[64] = {};
  ASSERT_GT(::readlink(Prefs::FilePath().c_str(), target, sizeof target - 1), 0) << "the file is left as it was";
  EXPECT_STREQ(target, "/proc/self/mem");
  EXPECT_EQ(Log::CountOf("[Prefs]: " + Prefs::FilePath() + " could not be read at start; not saved in this run"), 1u);
}

TEST_F(PrefsTest, ADamagedFileIsSetAsideAndDefaultsUsed) {
  struct Case {
    const char* text;
    int expectedLevel;     // what GetInt("level", -1) reads afterwards
    bool setAside;
  };
  const Case cases[] = {
      {"{\"int\": {\"level\": 4", -1, true},                      // truncated
      {"\x01\x02garbage", -1, true},                               // not JSON
      {"[1, 2, 3]", -1, true},                                     // wrong shape
      {"{\"int\": {\"level\": 1e400}}", -1, true},                     // beyond a double
      {"{\"int\": {\"level\": 3000000000, \"keys\": 2}, \"float\": {\"v\": 1e300}}", -1, false},  // beyond int, float
      {"{\"int\": {\"level\": \"four\", \"keys\": 2}}", -1, false},  // one bad value: only it is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    app.reset();
    dataDir = testing::FreshDirectory("prefs");
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(dataDir, Prefs::kFileName), c.text));
    Log::Take();
    Relaunch(app, dataDir);
    EXPECT_EQ(Prefs::GetInt("level", -1), c.expectedLevel);
    const auto names = ListDirectory(dataDir);
    const bool kept = std::any_of(names.begin(), names.end(),
                                  [](const std::string& n) { return n.rfind("prefs.json.corrupt-", 0) == 0; });
    EXPECT_EQ(kept, c.setAside);
    EXPECT_FALSE(Log::Take().empty());  // always reported
    if (!c.setAside) {
      EXPECT_EQ(Prefs::GetInt("keys"), 2);
    }
  }
}

}  // namespace
}  // namespace engine
