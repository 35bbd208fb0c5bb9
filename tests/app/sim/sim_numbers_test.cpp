// The driver's numbers: every option and command field is range-checked before it is
// converted, so a value no type can hold is a clear error, never undefined behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "game/game_fixture.h"
#include "platform/clock.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

// Runs the option parser alone, without a game. Each row is a command line with the part of the
// message it must produce, so a refusal has to name the option at fault and not merely fail.
TEST(SimOptionsNumbers, ValuesOutOfRangeOrNotNumbersAreErrorsNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message; empty: accepted
  };
  // The two long seeds mark the exact 64-bit limit: 18446744073709551615 is 2^64 - 1 and passes,
  // one more is refused. As doubles both round to 2^64, so a seed parsed through a double could
  // not tell them apart.
  const Case cases[] = {
      {{"--dt", "nan"}, "--dt takes"},
      {{"--dt", "inf"}, "--dt takes"},
      {{"--dt", "0"}, "--dt takes"},
      {{"--screen", "nanxnan"}, "--screen takes"},
      {{"--screen", "1e300x1920"}, "--screen takes"},
      {{"--screen", "1080.5x1920"}, "--screen takes"},
      {{"--seed", "1e30"}, "--seed takes"},
      {{"--seed", "-1"}, "--seed takes"},
      {{"--seed", "2.5"}, "--seed takes"},
      {{"--seed", "18446744073709551616"}, "--seed takes"},
      {{"--clock", "inf"}, "--clock takes"},
      {{"--clock", "1e308"}, "--clock takes"},
      {{"--clock", "-1e308"}, "--clock takes"},
      {{"--data", ""}, "--data takes"},
      {{"--assets", ""}, "--assets takes"},
      {{"--kill-at-file-step", "0"}, "--kill-at-file-step takes"},
      {{"--kill-at-file-step", "2.5"}, "--kill-at-file-step takes"},
      {{"--kill-at-file-step", "1e12"}, "--kill-at-file-step takes"},
      {{"--hard-links", "no"}, "--hard-links takes"},
      {{"--kill-at-file-step", "76", "--hard-links", "off"}, ""},
      {{"--seed", "18446744073709551615"}, ""},
      {{"--clock", "1700000000.5"}, ""},
      {{"--screen", "390x844", "--dt", "0.02"}, ""},
  };
  for (const Case& c : cases) {
    // Fresh options for each row, so a value accepted earlier cannot affect a later result.
    SimOptions options;
    std::string error;
    const bool parsed = options.Parse(c.args, error);
    // Reads two arguments without a check, so a row needs at least an option and its value.
    // Further arguments are parsed but do not show in this label.
    const std::string what = c.args[0] + " " + c.args[1];
    if (*c.error == '\0') {
      EXPECT_TRUE(parsed) << what << ": " << error;
    } else {
      EXPECT_FALSE(parsed) << what;
      // Looks for a fragment, which leaves the rest of the message free to change.
      EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
    }
  }
}

// Unlike the option rows, commands need a running game and its `sim`, which GameTest provides.
class SimCommandNumbers : public GameTest {};

TEST_F(SimCommandNumbers, FieldsOutOfRangeAreRefusedAndChangeNothing) {
  Launch();
  StartPlaying();
  // Baseline for the check after the loop; no accepted clock command may come between the two.
  const double clockBefore = engine::Clock::UnixTime();
  struct Case {
    const char* command;
    const char* field;  // named in the error
  };
  // The fields are written with their quotes, so "x" matches only the quoted name and not a stray
  // letter in the message. The first car number, 2147483648, is 2^31, one above the largest 32-bit
  // signed integer. JSON has no nan or inf, so huge finite numbers take their place here.
  const Case cases[] = {
      {R"({"cmd":"swipe","car":2147483648,"dir":"up"})", "\"car\""},
      {R"({"cmd":"swipe","car":1e300,"dir":"up"})", "\"car\""},
      {R"({"cmd":"swipe","car":-1,"dir":"up"})", "\"car\""},
      {R"({"cmd":"swipe","car":0.5,"dir":"up"})", "\"car\""},
      {R"({"cmd":"swipe","car":0,"dir":"up","pixels":1e300})", "\"pixels\""},
      {R"({"cmd":"tap","x":1e300,"y":10})", "\"x\""},
      {R"({"cmd":"touch","phase":"down","x":10,"y":-1e300})", "\"y\""},
      {R"({"cmd":"step","frames":1e300})", "\"frames\""},
      {R"({"cmd":"wait","seconds":1e300})", "\"seconds\""},
      {R"({"cmd":"clock","set":1e308})", "\"set\""},
      {R"({"cmd":"clock","set":-1e308})", "\"set\""},
      {R"({"cmd":"clock","advance":1e308})", "\"advance\""},
      {R"({"cmd":"clock","advance":-1e308})", "\"advance\""},
      {R"({"cmd":"clock","utcOffset":1e308})", "\"utcOffset\""},
      {R"({"cmd":"ads","set":{"fillRate":1e308}})", "\"fillRate\""},
      {R"({"cmd":"ads","set":{"seed":1e300}})", "\"seed\""},
      {R"({"cmd":"ads","set":{"loadDelay":-1}})", "\"loadDelay\""},
      {R"({"cmd":"ads","set":{"dummyRewardCountdown":1e300}})", "\"dummyRewardCountdown\""},
      {R"({"cmd":"store","set":{"purchaseDelay":1e300}})", "\"purchaseDelay\""},
      {R"({"cmd":"social","set":{"initDelay":1e300}})", "\"initDelay\""},
  };
  for (const Case& c : cases) {
    // Sends the raw text, so reading the number is tested along with its range check. A reply that
    // is not valid JSON throws and fails the test.
    const json reply = json::parse(sim->Handle(c.command));
    // The default is true, so a reply without "ok" counts as a failure instead of passing for a
    // refusal.
    EXPECT_FALSE(reply.value("ok", true)) << c.command;
    EXPECT_NE(reply.value("error", std::string()).find(c.field), std::string::npos) << c.command << " -> " << reply.dump();
  }
  // Checked once after all the rows, so a failure does not tell which command moved the clock.
  EXPECT_DOUBLE_EQ(engine::Clock::UnixTime(), clockBefore) << "a refused clock command changes nothing";
  // Must follow the comparison above, since this advance is valid and moves the clock by 60.
  EXPECT_TRUE(Cmd({{"cmd", "clock"}, {"advance", 60}})["ok"]);
  EXPECT_TRUE(Cmd({{"cmd", "swipe"}, {"car", 0}, {"dir", "up"}})["ok"]) << "the driver goes on";
}

}  // namespace
