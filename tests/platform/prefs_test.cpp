// The preferences store: typed values, persistence at frame end, crash safety and
// recovery from a damaged file.
#include <gtest/gtest.h>

#include <dirent.h>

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

TEST_F(PrefsTest, TheFileIsEitherTheOldOrTheNewNeverAPart) {
  Prefs::SetInt("level", 1);
  Prefs::Save();
  std::string before;
  ASSERT_TRUE(Files::Read(Prefs::FilePath(), before));
  // A kill between writing the temporary file and the rename leaves the old file whole.
  ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath() + ".tmp", "{\"int\": {\"lev"));
  Relaunch(app, dataDir);
  EXPECT_EQ(Prefs::GetInt("level"), 1);
  Prefs::SetInt("level", 2);
  Frames(1);
  std::string after;
  ASSERT_TRUE(Files::Read(Prefs::FilePath(), after));
  EXPECT_NE(after.find("\"level\": 2"), std::string::npos) << after;
  EXPECT_FALSE(Files::Exists(Prefs::FilePath() + ".tmp"));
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
