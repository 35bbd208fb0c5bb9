// A player's file and its last good copy: which one is read, what is set aside, what is
// told, and that a file the system refuses to read is reported as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/player_file.h"

namespace engine {
namespace {

using PlayerFileTest = testing::EngineTest;

enum class State { Missing, Good, Damaged, Unreadable };

// Makes `path` hold a file in that state. An unreadable file is a link to this process's
// memory at address 0: it can be opened but every read fails with an I/O error, for root
// as well (tests run as root here, for whom permissions refuse nothing).
void Make(const std::string& path, State state, const char* good) {
  std::filesystem::remove(path);
  if (state == State::Good) {
    ASSERT_TRUE(Files::WriteAtomic(path, good));
  } else if (state == State::Damaged) {
    ASSERT_TRUE(Files::WriteAtomic(path, "damaged"));
  } else if (state == State::Unreadable) {
    std::filesystem::create_symlink("/proc/self/mem", path);
  }
}

TEST_F(PlayerFileTest, TheFileThenItsBackupThenDefaults) {
  struct Case {
    State file, backup;
    const char* taken;  // what decode took, "" for nothing
    bool unreadable;
    int setAside;       // files renamed NAME.corrupt-*
    bool logged;
  };
  const Case cases[] = {
      {State::Missing, State::Missing, "", false, 0, false},  // a first run
      {State::Good, State::Damaged, "good file", false, 0, false},
      {State::Damaged, State::Good, "good backup", false, 1, true},
      {State::Missing, State::Good, "good backup", false, 0, true},  // killed between two renames
      {State::Damaged, State::Damaged, "", false, 2, true},
      {State::Damaged, State::Missing, "", false, 1, true},
      {State::Unreadable, State::Good, "good backup", true, 0, true},
      {State::Unreadable, State::Missing, "", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("file state " + std::to_string(static_cast<int>(c.file)) + ", backup state " +
                 std::to_string(static_cast<int>(c.backup)));
    const std::string dir = testing::FreshDirectory("player");
    const std::string path = Files::Join(dir, "save.json");
    Make(path, c.file, "good file");
    Make(Files::BackupPath(path), c.backup, "good backup");
    Log::Take();
    std::string taken;
    const PlayerFileRead read = ReadPlayerFile(path, "Test", [&](std::string_view bytes, std::string& problem) {
      if (bytes.rfind("good", 0) != 0) {
        problem = "line 1, column 1: not good";
        return false;
      }
      taken = bytes;
      return true;
    });
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(read.found, !taken.empty());
    EXPECT_EQ(read.fromBackup, taken == "good backup");
    EXPECT_EQ(read.unreadable, c.unreadable);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, c.setAside);
    const std::vector<LogLine> lines = Log::Take();
    EXPECT_EQ(lines.size(), c.logged ? 1u : 0u);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0].text.rfind("[Test]: " + path + ": ", 0), 0u) << lines[0].text;
    }
    // A backup taken becomes the file again, unless the file is one that could not be read.
    if (read.fromBackup && !c.unreadable) {
      std::string now;
      ASSERT_TRUE(Files::Read(path, now));
      EXPECT_EQ(now, "good backup");
    }
    if (c.unreadable) {
      EXPECT_TRUE(std::filesystem::is_symlink(path)) << "left as it is";
    }
  }
}

TEST_F(PlayerFileTest, AWriteKeepsThePreviousFileAndUsesATemporaryOfItsOwn) {
  const std::string path = Files::Join(dataDir, "save.json");
  ASSERT_TRUE(Files::WriteKeepingBackup(path, "one"));
  EXPECT_FALSE(Files::Exists(Files::BackupPath(path))) << "nothing to keep on the first write";
  // A temporary file another process left (or a kill left) is neither read nor reused.
  ASSERT_TRUE(Files::WriteAtomic(path + ".tmp", "stale"));
  ASSERT_TRUE(Files::WriteKeepingBackup(path, "two"));
  ASSERT_TRUE(Files::WriteKeepingBackup(path, "three"));
  std::string file, backup, stale;
  ASSERT_TRUE(Files::Read(path, file));
  ASSERT_TRUE(Files::Read(Files::BackupPath(path), backup));
  ASSERT_TRUE(Files::Read(path + ".tmp", stale));
  EXPECT_EQ(file, "three");
  EXPECT_EQ(backup, "two");
  EXPECT_EQ(stale, "stale");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"save.json", "save.json.bak", "save.json.tmp"}))
      << "no temporary file of this process is left behind";
}

}  // namespace
}  // namespace engine
