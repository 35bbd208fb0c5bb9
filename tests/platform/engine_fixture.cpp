// Test fixture shared by the engine tests.
#include "engine_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/files.h"

namespace engine::testing {

// Gives a test an empty folder named after the test and the process, and runs an App on top of
// one. SetUp drains the log before the App exists, Frames steps that App, and TearDown destroys it
// before the echo comes back.
std::string FreshDirectory(const std::string& name) {
  const char* base = std::getenv("UNPARK_TEST_TMP");
  std::string root = base != nullptr && base[0] != '\0' ? base : "/tmp/unpark-tests";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Asking twice for one name within a test yields the same path and wipes it.
  std::string dir = root + "/" + name + "-" + (info ? std::string(info->test_suite_name()) + "." + info->name() : "x") +
                    "-" + std::to_string(::getpid());
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  Files::CreateDirectories(dir);
  return dir;
}

void EngineTest::SetUp() {
  Log::SetEcho(false);
  Log::Take();
  dataDir = FreshDirectory("engine");
  AppConfig config;
  config.dataPath = dataDir;
  app = std::make_unique<App>(config);
}

void EngineTest::TearDown() {
  app.reset();
  Log::SetEcho(true);
}

void EngineTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) app->Frame(dt);
}

}  // namespace engine::testing
