// Analytics: the app events and their parameters in events.jsonl, only with the release
// switch on; the facade's silent events; the social SDK's start, queue and cover; the
// attribution SDK's start.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/time.h"
#include "sdk/attribution_sdk.h"
#include "sdk/event_journal.h"
#include "services/adjust_init_module.h"
#include "services/facebook_manager.h"
#include "services_fixture.h"

namespace services::testing {
namespace {

using Json = nlohmann::ordered_json;  // keeps the parameters in their written order

class AnalyticsTest : public ServicesTest {
 protected:
  // The lines of events.jsonl, parsed.
  static std::vector<Json> Events() {
    std::vector<Json> out;
    std::string text;
    // A journal not written yet counts as no events, which the checks for silence rely on.
    if (!engine::Files::Read(engine::EventJournal::FilePath(), text)) return out;
    std::istringstream lines(text);
    // A damaged line makes parse throw and so fails the test instead of being skipped.
    for (std::string line; std::getline(lines, line);) out.push_back(Json::parse(line));
    return out;
  }

  static std::vector<Json> AppEvents() {
    std::vector<Json> out;
    for (const Json& e : Events())
      if (e["sdk"] == "social" && e["name"] != "Activate App") out.push_back(e);
    return out;
  }

  void StartSocialSdk() {
    bootstrap->AddComponent<FacebookManager>()->Init();
    // Lets the SDK finish starting; events sent before that are only queued.
    Wait(0.2f);
  }

  // The release switch reads this through a captured pointer, so a test can flip it midway.
  bool release = false;
};

TEST_F(AnalyticsTest, AppEventsAreSentOnlyWithTheReleaseSwitchOn) {
  AnalyticsController::SetReleaseSwitch([this] { return release; });
  StartSocialSdk();
  AnalyticsController::SendLevelCompleteEvent(3);
  AnalyticsController::SendLevelStartEvent(4);
  FacebookManager::Instance()->ReportSkinUnlock(4, "CarSkin", 2, "Racer");
  // Events sent with the switch off are dropped, not held back: the count below is 3, not 6.
  EXPECT_TRUE(AppEvents().empty());

  release = true;
  AnalyticsController::SendLevelCompleteEvent(3);
  AnalyticsController::SendLevelStartEvent(4);
  FacebookManager::Instance()->ReportSkinUnlock(4, "EnvSkin", 10, "Seaside");
  AnalyticsController::SendLevelFailEvent(4);
  AnalyticsController::SendSourceEvent(15.0f, "LevelComplete", "Coins");
  AnalyticsController::SendSinkEvent(500.0f, "Store", "CarSkin_2");
  const std::vector<Json> events = AppEvents();
  ASSERT_EQ(events.size(), 3u) << "level failure, source and sink send nothing";
  EXPECT_EQ(events[0]["name"], "Level Complete");
  // Comparing the dumped text checks the key order and the number format too, not just the values.
  EXPECT_EQ(events[0]["parameters"].dump(), R"({"Level Number":3})");
  EXPECT_EQ(events[1]["name"], "Level Started");
  EXPECT_EQ(events[1]["parameters"].dump(), R"({"Level Number":4})");
  EXPECT_EQ(events[2]["name"], "Skin Unlock");
  EXPECT_EQ(events[2]["parameters"].dump(),
            R"({"Level Number":4,"Type":"EnvSkin","Product Id":10,"Product Name":"Seaside"})");
  // The SDK's start took 0.2 s from kStart; the tolerance leaves room for whole frames.
  EXPECT_NEAR(events[0]["time"].get<double>(), kStart + 0.2, 0.1) << "true Unix time";

  // The journal survives this relaunch, so the three earlier lines are still there. The switch
  // does not, so the new event adds no fourth.
  Relaunch();
  StartSocialSdk();
  AnalyticsController::SendLevelStartEvent(5);
  EXPECT_EQ(AppEvents().size(), 3u) << "a new run reads off until its game hands its switch over";
}

TEST_F(AnalyticsTest, SocialSdkStartsLaterQueuesEarlyEventsAndFreezesTheGameWhileItCoversIt) {
  AnalyticsController::SetReleaseSwitch([] { return true; });
  bootstrap->AddComponent<FacebookManager>()->Init();
  // Sent before any time has passed since Init, so it has to wait in the SDK's queue.
  AnalyticsController::SendLevelStartEvent(1);
  EXPECT_TRUE(Events().empty()) << "the SDK has not started yet";
  Wait(0.2f);
  const std::vector<Json> events = Events();
  // The queued event is written ahead of the SDK's own activation event.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "Level Started") << "queued before the start, sent with it";
  EXPECT_EQ(events[1]["name"], "Activate App");

  // Covering the game sets the time scale to 0, and uncovering it has to bring it back to 1.
  ASSERT_TRUE(engine::social::SocialSdk::SimulateCover(true));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::social::SocialSdk::SimulateCover(false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AnalyticsTest, FailedSocialSdkStartIsOnlyLogged) {
  // The second value makes the start fail; it has to be set before the SDK is initialized.
  engine::social::SocialSdk::Configure({0.1f, true});
  AnalyticsController::SetReleaseSwitch([] { return true; });
  StartSocialSdk();
  EXPECT_TRUE(engine::Log::Contains("[FacebookManager]: Failed to Initialize the Facebook SDK"));
  // With the switch on, only the failed start can keep this event out of the journal.
  AnalyticsController::SendLevelCompleteEvent(2);
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsTest, AttributionSdkStartsOnceWithoutWritingItsToken) {
  AdjustInitModule module;
  // The two tokens differ so that the configuration shows which platform's token was picked.
  module.androidToken = "unparkand001";
  module.iOSToken = "unparkios001";
  module.CreateComponent(nullptr);
  // The repeated call must not write a second session start; the journal is checked for exactly
  // one event.
  module.CreateComponent(nullptr);
  EXPECT_EQ(engine::attribution::AttributionSdk::Config().appToken, "unparkand001");
  EXPECT_EQ(engine::attribution::AttributionSdk::Config().environment, engine::attribution::Environment::Production);
  const std::vector<Json> events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["sdk"], "attribution");
  EXPECT_EQ(events[0]["name"], "Session Start");
  // Searches the whole line, so the token may not turn up under any key.
  EXPECT_EQ(events[0].dump().find("unparkand001"), std::string::npos);
}

// The browser build copies every change of the data directory into the page's storage
// through the after-write hook; a journaled event is one of those changes.
TEST_F(AnalyticsTest, AJournaledEventReachesTheAfterWriteHook) {
  std::vector<std::string> seen;
  engine::Files::SetAfterWriteHook([&](const std::string& path) { seen.push_back(path); });
  engine::EventJournal::Append("social", "Level Started");
  // The hook refers to a local vector, so it has to be taken out before the test ends.
  engine::Files::SetAfterWriteHook(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], engine::EventJournal::FilePath());
}

// A line is the event as one JSON document, written compactly with the parameters in
// their given order (a key given twice: its first place, its last value), strings escaped.
TEST_F(AnalyticsTest, AJournalLineIsTheEventsDocumentWithItsParametersInOrder) {
  // The values cover the awkward cases: a repeated key, a fraction, a large exponent, control
  // characters, quotes, a backslash and a two-byte UTF-8 letter.
  engine::EventJournal::Append("social", "Level \"1\"",
                               {{"zeta", 1}, {"alpha", 0.1}, {"text", std::string("tab\tline\nquote\" Caf\xc3\xa9 \\")},
                                {"zeta", -3}, {"big", 1e21}});
  std::string text;
  ASSERT_TRUE(engine::Files::Read(engine::EventJournal::FilePath(), text));
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  const std::string line = text.substr(0, text.size() - 1);
  Json parameters = Json::object();
  // The repeated key stands first, where it was first given, but carries -3, the value given last.
  parameters["zeta"] = -3;
  parameters["alpha"] = 0.1;
  parameters["text"] = "tab\tline\nquote\" Caf\xc3\xa9 \\";
  parameters["big"] = 1e21;
  // The time is copied from the line itself, as it is the one field the test does not choose. The
  // other fields are compared byte for byte, spacing included.
  const Json expected = {{"time", Json::parse(line)["time"]}, {"sdk", "social"}, {"name", "Level \"1\""},
                         {"parameters", parameters}};
  EXPECT_EQ(line, expected.dump());
}

// The journal keeps two segments at most: the current one and the one before.
TEST_F(AnalyticsTest, TheJournalRollsOverIntoTwoSegmentsOfBoundedSize) {
  const std::string previous = engine::Files::Join(engine::Application::persistentDataPath(),
                                                   engine::EventJournal::kPreviousFileName);
  // Makes each line over 1000 bytes, so 200 events write more than 200,000 bytes in total.
  const std::string padding(1000, 'x');
  int first = -1;
  for (int i = 0; i < 200; ++i) {
    engine::EventJournal::Append("social", "Level Started", {{"Level Number", i}, {"padding", padding}});
    // Remembers the first event after which a set-aside segment exists.
    if (first < 0 && engine::Files::Exists(previous)) first = i;
  }
  // Fails at -1, when no rollover happened, and at 0, when a single event had already caused one.
  ASSERT_GT(first, 0) << "the first segment was set aside once full";
  std::string current, before;
  ASSERT_TRUE(engine::Files::Read(engine::EventJournal::FilePath(), current));
  ASSERT_TRUE(engine::Files::Read(previous, before));
  for (const std::string* segment : {&current, &before}) {
    EXPECT_LE(static_cast<long long>(segment->size()), engine::EventJournal::kSegmentBytes);
    EXPECT_EQ(segment->back(), '\n') << "whole lines only";
  }
  // The newest event closes the current segment; the one before ends where it begins.
  const auto number = [](const std::string& line) { return nlohmann::json::parse(line)["parameters"]["Level Number"].get<int>(); };
  // Starting at size - 2 steps over the final newline. For "a\nb\n" the search starts at index 2,
  // finds the newline at 1 and yields "b\n". If there is just one line, npos + 1 wraps to 0 and
  // the whole text is taken.
  const std::string last = current.substr(current.rfind('\n', current.size() - 2) + 1);
  EXPECT_EQ(number(last), 199);
  const std::string lastBefore = before.substr(before.rfind('\n', before.size() - 2) + 1);
  // Consecutive numbers across the boundary show that the rollover neither lost nor repeated an
  // event.
  EXPECT_EQ(number(lastBefore) + 1, number(current.substr(0, current.find('\n'))));
}

}  // namespace
}  // namespace services::testing
