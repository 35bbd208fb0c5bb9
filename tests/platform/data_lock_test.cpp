// DataLock: one holder per data directory, free again once released.
#include "platform/data_lock.h"

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace {

// Takes the lock on a folder that does not exist yet, is refused a second one while the first
// holder lives, and gets it again once that holder is destroyed.
TEST(DataLock, OneHolderPerFolderUntilItLetsGo) {
  const std::string dir = engine::testing::FreshDirectory("lock") + "/data";
  std::string error;
  std::unique_ptr<engine::DataLock> first = engine::DataLock::Acquire(dir, error);
  ASSERT_NE(first, nullptr) << error << " (the folder is created when missing)";
  EXPECT_TRUE(engine::Files::Exists(engine::Files::Join(dir, engine::DataLock::kFileName)));

  EXPECT_EQ(engine::DataLock::Acquire(dir, error), nullptr);
  EXPECT_NE(error.find("is in use by another copy of the game (process "), std::string::npos) << error;

  // Destroying the holder is what gives the folder back. The refused attempt left its text in
  // error, so that is emptied too.
  first.reset();
  error.clear();
  EXPECT_NE(engine::DataLock::Acquire(dir, error), nullptr) << error;

  // A folder that cannot exist: a clear error, no lock.
  const std::string file = engine::testing::FreshDirectory("lock") + "/plain";
  // The same name in the same test gives the same path as before, emptied again. The lock taken
  // just above was a temporary and has already gone.
  ASSERT_TRUE(engine::Files::WriteAtomic(file, "x"));
  EXPECT_EQ(engine::DataLock::Acquire(file + "/data", error), nullptr);
  EXPECT_NE(error.find(file), std::string::npos) << error;
}

}  // namespace
