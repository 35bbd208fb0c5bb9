// File access: appends, and the after-write hook that the browser build relies on to copy
// every change of the data directory into the page's storage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/prefs.h"

namespace engine {
namespace {

using testing::EngineTest;

// Records the path of each reported file change and checks it against the change just made. SetUp
// installs a hook that appends to seen, and the tests empty seen before the step they measure. The
// files live in the App's data directory, so the base SetUp has to run before In can build a path.
class FilesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Files::SetAfterWriteHook([this](const std::string& path) { seen.push_back(path); });
  }
  void TearDown() override {
    // The hook captures this, so it must be gone before the fixture is. Removing it first also
    // keeps writes made while the App shuts down out of seen.
    Files::SetAfterWriteHook(nullptr);
    EngineTest::TearDown();
  }
  std::string In(const std::string& name) const { return Files::Join(dataDir, name); }

  std::vector<std::string> seen;
};

TEST_F(FilesTest, AppendAddsWholeRecordsAndMakesTheFolders) {
  const std::string path = In("deep/er/journal.jsonl");
  ASSERT_TRUE(Files::Append(path, "{\"a\":1}\n"));
  ASSERT_TRUE(Files::Append(path, "{\"b\":2}\n"));
  std::string text;
  ASSERT_TRUE(Files::Read(path, text));
  EXPECT_EQ(text, "{\"a\":1}\n{\"b\":2}\n");

  std::string error;
  // The parent of this path is the journal itself, a plain file, so no folder can be made there.
  EXPECT_FALSE(Files::Append(Files::Join(path, "inside-a-file"), "x", &error));
  EXPECT_NE(error.find("cannot append to"), std::string::npos) << error;
}

// Every way a file of the data directory changes is reported with the path it now has;
// a change that failed is not.
TEST_F(FilesTest, EveryChangeReachesTheAfterWriteHook) {
  const std::string damaged = In("damaged.dat");
  struct Case {
    const char* what;
    std::function<bool()> change;
    std::function<bool(const std::string&)> expected;
  };
  // The order matters: the removal needs the a.json left by the first case. The move aside first
  // writes its own file, which is reported as well, so it empties seen in between and only the
  // move is counted.
  const std::vector<Case> cases = {
      {"an atomic write", [&] { return Files::WriteAtomic(In("a.json"), "{}"); },
       [&](const std::string& p) { return p == In("a.json"); }},
      {"an append", [&] { return Files::Append(In("log.jsonl"), "{}\n"); },
       [&](const std::string& p) { return p == In("log.jsonl"); }},
      {"a file moved aside", [&] { return Files::WriteAtomic(damaged, "?") && (seen.clear(), !Files::MoveAside(damaged).empty()); },
       [&](const std::string& p) { return p.rfind(damaged + ".corrupt-", 0) == 0; }},
      {"a removal", [&] { return Files::Remove(In("a.json")); }, [&](const std::string& p) { return p == In("a.json"); }},
      {"the prefs saved", [&] { Prefs::SetInt("coins", 3); Prefs::Save(); return true; },
       [&](const std::string& p) { return p == Prefs::FilePath(); }},
  };
  for (const Case& c : cases) {
    seen.clear();
    ASSERT_TRUE(c.change()) << c.what;
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_TRUE(c.expected(seen[0])) << c.what << ": " << seen[0];
  }
  seen.clear();
  EXPECT_FALSE(Files::Remove(In("never-there")));
  // log.jsonl is a file left by the append case, so nothing can be written below it.
  EXPECT_FALSE(Files::WriteAtomic(Files::Join(In("log.jsonl"), "x"), "{}"));
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace engine
