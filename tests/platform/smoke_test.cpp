/*
 * Passes if an App can be built and run one frame.
 */
#include <gtest/gtest.h>
#include "platform/app.h"
TEST(Smoke, Frame) { engine::App app({.dataPath = "/tmp/unpark-smoke", .loadPrefs = false}); app.Frame(0.016f); }
