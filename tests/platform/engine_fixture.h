// A fresh App per test, with its data directory in a private temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/log.h"

namespace engine::testing {

// A unique, empty directory for one test (under UNPARK_TEST_TMP or /tmp).
std::string FreshDirectory(const std::string& name);

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs `n` frames of `dt` seconds.
  void Frames(int n, float dt = 1.0f / 60.0f);

  std::string dataDir;
  std::unique_ptr<App> app;
};

}  // namespace engine::testing
