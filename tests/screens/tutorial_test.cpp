// The tutorial: its database (the shipped one and bad entries), the swipe directions it
// approves, and, through the whole scene, what a fresh player sees and may do on a
// tutorial level: the step's car alone lit, the pointer, the hidden HUD buttons, refused
// swipes, the steps and the end.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "level/board_grid.h"
#include "level/level_database_loader.h"
#include "platform/log.h"
#include "screens/tutorial_controller.h"
#include "screens/tutorial_database.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;
using Direction = TutorialInfo::SwipeDirection;

// The function-local static loads levels.json on the first call and keeps it until the program
// ends, so the Level pointers that FindLevel returns stay valid across all the tests here.
const LevelDatabase& ShippedLevels() {
  static const LevelDatabase levels = LoadLevelDatabase(std::string(UNPARK_DATA_ASSETS_DIR) + "/levels.json");
  return levels;
}

TEST(TutorialDatabase, TheShippedTutorialsLoadCleanlyAndEveryStepMovesACarStillOnTheBoard) {
  // Lines logged by earlier tests are taken out first, so that the emptiness check after the load
  // is about this load alone. If ShippedLevels() is called here for the first time, the level load
  // falls inside the checked span too.
  engine::Log::Take();
  const auto database =
      TutorialDatabase::ReadFile(std::string(UNPARK_DATA_ASSETS_DIR) + "/" + TutorialDatabase::kFileName, &ShippedLevels());
  EXPECT_TRUE(engine::Log::Take().empty());
  // Without a minimum an empty database would pass, because the loop below would have nothing to
  // check.
  ASSERT_GE(database->tutorials.size(), 3u);
  for (const TutorialInfo& tutorial : database->tutorials) {
    const Level* level = ShippedLevels().FindLevel(tutorial.level);
    ASSERT_NE(level, nullptr) << tutorial.level;
    BoardGrid grid;
    ASSERT_TRUE(BoardGrid::FromLevel(*level, grid));
    // The script is replayed on the logical board. The state carries over from step to step, so
    // each step is judged with the earlier cars already moved or gone.
    BoardGrid::State state = grid.Initial();
    for (int i = 0; i < tutorial.StepsCount(); ++i) {
      const TutorialInfo::TutorialStep& step = tutorial.GetStep(i);
      const std::string where = tutorial.level + " step " + std::to_string(i);
      // Checked before Apply, since a car that an earlier step drove off the board has no cell to
      // start from.
      ASSERT_NE(state.pos[static_cast<std::size_t>(step.carId)], BoardGrid::kGone) << where << ": the car has left";
      // A swipe across a car's axis drives it by the sign of a component the finger
      // barely moved along: the scripted direction must lie along the axis.
      const bool horizontal = step.direction == Direction::Left || step.direction == Direction::Right;
      ASSERT_EQ(horizontal, grid.GetCar(step.carId).alongX) << where;
      // Two enums meet here: the alias Direction is the tutorial's, with Top, and ::Direction is
      // the board's, with Up.
      const ::Direction world = step.direction == Direction::Top    ? ::Direction::Up
                                : step.direction == Direction::Down ? ::Direction::Down
                                : step.direction == Direction::Left ? ::Direction::Left
                                                                    : ::Direction::Right;
      const BoardGrid::Result result = grid.Apply(state, {step.carId, world});
      // Sliding to a new cell and leaving the board both count as a move; an outcome of any other
      // kind fails the step.
      EXPECT_TRUE(result.outcome == BoardGrid::Outcome::Slides || result.outcome == BoardGrid::Outcome::Leaves) << where;
    }
    EXPECT_TRUE(grid.Empty(state)) << tutorial.level << ": the scripted swipes clear the board";
  }
}

TEST(TutorialDatabase, BadEntriesAreLeftOutWithTheirLineAndTheRestIsKept) {
  const std::string text = R"({"tutorials": [
    {"level": "first-drive", "steps": [{"carId": 0, "direction": "Top"}]},
    {"level": "no-such-level", "steps": [{"carId": 0, "direction": "Top"}]},
    {"level": "sideways", "steps": [{"carId": 1, "direction": "Left"}]},
    {"level": "two-cars", "steps": [{"carId": 0, "direction": "Up"}]},
    {"level": "take-turns", "steps": []},
    {"steps": [{"carId": 0, "direction": 1}]},
    {"level": "two-cars", "steps": [{"carId": 1, "direction": 2}, {"carId": 0, "direction": "Top"}]},
    {"level": "first-drive", "steps": [{"carId": 0, "direction": "Down"}]}
  ]})";
  const TutorialDatabase::LoadResult load = TutorialDatabase::Parse(text, "tutorials.json", &ShippedLevels());
  ASSERT_TRUE(load.parsed);
  // Entries 0, 6 and 7 remain of the eight. The duplicate, entry 7, draws a message but is still
  // stored, which is why the count is 3 and not 2.
  ASSERT_EQ(load.database->tutorials.size(), 3u);
  EXPECT_EQ(load.database->tutorials[1].level, "two-cars");
  // Entry 6 has moved up to index 1, and its direction 2 reads as Right, counting Left 0, Top 1,
  // Right 2, Down 3.
  EXPECT_EQ(load.database->tutorials[1].GetStep(0).direction, Direction::Right) << "directions by number too";
  // Entries 0 and 7 both name this level. The lookup must give Top from entry 0, not Down from
  // entry 7.
  EXPECT_EQ(load.database->GetTutorial(*ShippedLevels().FindLevel("first-drive"))->GetStep(0).direction, Direction::Top)
      << "the first tutorial of a level is the one used";
  EXPECT_EQ(load.database->GetTutorial(*ShippedLevels().FindLevel("crossroads")), nullptr);
  std::vector<std::string> issues;
  // Comparing the whole list of texts also fixes the number of messages and their order, which
  // follows the entries.
  for (const Korvane::DataIssue& issue : load.issues) issues.push_back(issue.Text());
  const std::vector<std::string> expected = {
      "tutorials.json:3: tutorials[1].level: no level is named \"no-such-level\"; tutorial left out",
      "tutorials.json:4: tutorials[2].steps[0].carId: level \"sideways\" has 1 cars; tutorial left out",
      "tutorials.json:5: tutorials[3].steps[0].direction: expected \"Left\", \"Top\", \"Right\" or \"Down\" (0 to 3); "
      "tutorial left out",
      "tutorials.json:6: tutorials[4].steps: a tutorial needs at least one step; tutorial left out",
      "tutorials.json:7: tutorials[5].level: missing",
      "tutorials.json:9: tutorials[7].level: level \"first-drive\" already has a tutorial; this one is never used"};
  EXPECT_EQ(issues, expected);
  // Text cut off inside the array is a failure of the whole parse, not of one entry. It holds no
  // entry whose level would need looking up, so null is passed for the levels.
  EXPECT_FALSE(TutorialDatabase::Parse("{\"tutorials\": [", "t.json", nullptr).parsed);
}

// The swipe is horizontal only when |x| is greater than |y|. Then x > 0 means Left and x < 0
// Right; otherwise y > 0 means Down and the rest, zero included, Top. So {120, 10} is Left, while
// the tie {-60, 60} is decided by y and gives Down.
TEST(TutorialApprove, TheDragDecidesTheDirectionByItsLargerComponentAndTiesAreVertical) {
  // Deltas are drag start minus finger: a finger moving left gives x > 0.
  const struct {
    engine::Vector2 delta;
    Direction direction;
  } cases[] = {{{120, 10}, Direction::Left},  {{-120, 10}, Direction::Right}, {{10, 120}, Direction::Down},
               {{10, -120}, Direction::Top},  {{80, 80}, Direction::Down},    {{-80, -80}, Direction::Top},
               {{0, 0}, Direction::Top},      {{-60, 60}, Direction::Down}};
  for (const auto& c : cases)
    EXPECT_EQ(TutorialController::SwipeDirectionOf(c.delta), c.direction) << c.delta.x << ", " << c.delta.y;
}

// Press, drag and release are separate helpers, so a test can read the state while the finger is
// still down and then go on with the same touch.
class TutorialTest : public GameTest {
 protected:
  json Tutorial() { return State()["tutorial"]; }
  // Takes a new snapshot on each call, so two readings with a Wait between them show how far the
  // pointer has travelled.
  engine::Vector2 Pointer() {
    const json p = Tutorial()["pointer"]["screen"];
    return {p[0].get<float>(), p[1].get<float>()};
  }
  // A press on car `index`, a drag by `delta` pixels over four frames, no release.
  void PressAndDrag(int index, engine::Vector2 delta) {
    // The press point comes from the car's current screen position, so it still hits the car after
    // the car has moved.
    const json from = State()["level"]["cars"][static_cast<std::size_t>(index)]["screen"];
    const engine::Vector2 start(from[0].get<float>(), from[1].get<float>());
    // Must be set before DragBy, which measures from the last finger position.
    last = start;
    Cmd({{"cmd", "touch"}, {"phase", "down"}, {"x", start.x}, {"y", start.y}});
    DragBy(delta);
  }
  // The delta counts from where the finger is now, not from the press, so drags can be chained
  // within one touch.
  void DragBy(engine::Vector2 delta) {
    const engine::Vector2 from = last;
    for (int i = 1; i <= 4; ++i) {
      // Four equal moves: a delta of 400 is sent as 100, 200, 300 and 400 from the starting point.
      // That point is kept in a copy because last changes on every pass.
      last = from + delta * (static_cast<float>(i) / 4.0f);
      Cmd({{"cmd", "touch"}, {"phase", "move"}, {"x", last.x}, {"y", last.y}});
    }
  }
  // Lifts at the last point reached, so that the release adds no movement of its own.
  void Release() { Cmd({{"cmd", "touch"}, {"phase", "up"}, {"x", last.x}, {"y", last.y}}); }
  // Where the finger is, in screen pixels: set by the press, moved on by DragBy and read by
  // Release.
  engine::Vector2 last{0.0f, 0.0f};
};

TEST_F(TutorialTest, AFreshPlayerIsShownTheSwipeAndOnlyThatSwipeDrivesTheCar) {
  Launch();
  StartPlaying();
  json s = State();
  EXPECT_EQ(s["tutorial"]["active"], true);
  EXPECT_EQ(s["tutorial"]["level"], "first-drive");
  EXPECT_EQ(s["tutorial"]["step"], 0);
  EXPECT_EQ(s["tutorial"]["car"], 0);
  EXPECT_EQ(s["tutorial"]["direction"], "Top");
  EXPECT_NE(s["screens"].dump().find("Tutorial"), std::string::npos);
  for (const char* button : {"replay", "skip", "shop"})
    EXPECT_FALSE(s["hud"][button]["shown"]) << button << " stays hidden during the tutorial";
  // The pointer starts at the back of the car and travels to its front, up the screen.
  Wait(0.4f);
  const engine::Vector2 start = Pointer();
  EXPECT_FLOAT_EQ(Tutorial()["pointer"]["alpha"].get<float>(), 1.0f);
  // Both samples fall within one run of the pointer, 0.4 s and 1.9 s after the start; the further
  // 0.6 s below reaches its fade-out.
  Wait(1.5f);
  const engine::Vector2 end = Pointer();
  const json car = State()["level"]["cars"][0]["screen"];
  EXPECT_GT(end.y - start.y, 80.0f);
  // The midpoint of the travel has to lie near the car's own position, which shows that the
  // pointer runs along the car and not merely upwards somewhere else.
  EXPECT_NEAR((start.y + end.y) * 0.5f, car[1].get<float>(), 80.0f) << "along the car";
  Wait(0.6f);
  EXPECT_LT(Tutorial()["pointer"]["alpha"].get<float>(), 0.05f) << "faded out after the travel";

  // Down is refused with a soft sound, and the pointer shows the right swipe again from
  // its start; the car stays armed, so the same finger may still swipe it up.
  PressAndDrag(0, {0.0f, -200.0f});
  // The finger is still down here; the refusal comes from the moves alone.
  s = State();
  EXPECT_FALSE(s["level"]["cars"][0]["moving"]);
  EXPECT_EQ(s["tutorial"]["step"], 0);
  EXPECT_NE(s["audio"]["playing"].dump().find("obstacle_hit"), std::string::npos) << s["audio"].dump();
  Wait(0.55f);  // the fade in (0.5 s)
  EXPECT_FLOAT_EQ(Tutorial()["pointer"]["alpha"].get<float>(), 1.0f) << "shown again";
  EXPECT_NEAR(Pointer().y, start.y, 30.0f) << "from the back of the car";
  // The finger is 200 px below the press point. Moving 400 px up ends 200 px above it, so the drag
  // as a whole now reads as Top.
  DragBy({0.0f, 400.0f});
  s = State();
  // Checked before Release: the car sets off during the drag, without waiting for the finger to
  // lift.
  EXPECT_TRUE(s["level"]["cars"][0]["moving"]);
  Release();
  EXPECT_FALSE(s["tutorial"]["active"]);
  // With no tutorial running, the step reads -1.
  EXPECT_EQ(s["tutorial"]["step"], -1);
  EXPECT_FALSE(s["canReplay"]) << "tutorial swipes do not make the level replayable";
  EXPECT_FALSE(s["hud"]["replay"]["shown"]);
  Wait(0.6f);
  EXPECT_EQ(State()["screens"].dump().find("Tutorial"), std::string::npos) << "the canvas goes half a second later";
}

TEST_F(TutorialTest, OnlyTheStepsCarIsLitAndTheNextStepWaitsForThePointerToFade) {
  PlayLevel("take-turns");
  json s = State();
  ASSERT_EQ(s["tutorial"]["car"], 1);
  EXPECT_EQ(s["tutorial"]["stepsCount"], 2);
  EXPECT_FALSE(s["level"]["cars"][0]["interactable"]) << "the other car is greyed";
  EXPECT_TRUE(s["level"]["cars"][1]["interactable"]);
  // The refused swipes come before the accepted one, while step 0 is still current; the accepted
  // swipe moves the tutorial on to car 0.
  Swipe(0, "up");
  EXPECT_FALSE(State()["level"]["cars"][0]["moving"]) << "a greyed car cannot be armed";
  Swipe(1, "right");
  EXPECT_FALSE(State()["level"]["cars"][1]["moving"]) << "the step's car, the other way";
  Swipe(1, "left");
  s = State();
  EXPECT_TRUE(s["level"]["cars"][1]["moving"]);
  EXPECT_EQ(s["tutorial"]["step"], 1);
  EXPECT_EQ(s["tutorial"]["car"], 0);
  EXPECT_FALSE(s["level"]["cars"][0]["interactable"]) << "lit once the pointer has faded";
  // Slightly longer than the half-second fade, after which the light passes from car 1 to car 0.
  Wait(0.55f);
  s = State();
  EXPECT_TRUE(s["level"]["cars"][0]["interactable"]);
  EXPECT_FALSE(s["level"]["cars"][1]["interactable"]);
  Swipe(0, "up");
  s = State();
  EXPECT_TRUE(s["level"]["cars"][0]["moving"]);
  EXPECT_FALSE(s["tutorial"]["active"]);
  Wait(0.55f);
  // The array is copied into a named value because operator[] returns a reference into the
  // temporary State() object, which before C++23 would be destroyed before a range-for over it
  // began.
  const json cars = State()["level"]["cars"];
  for (const json& car : cars) EXPECT_TRUE(car["interactable"]) << "every car swipeable again";
}

// Car 0 slides up against a cone and stays on the board; the next step wants car 1
// down. While the pointer fades car 0 is still lit, but a swipe down on it is not the
// step's swipe (it would end the tutorial with car 1 never swiped).
const char* kTwoSteps = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "two-steps", "size": [3, 4], "par": 2,
              "movableObjects": [{"movableObject": "car_1x2", "position": [0, 2], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [2, 0], "angle": 0}],
              "obstacles": [{"obstacle": "cone", "position": [0, 0], "angle": 0}]}]})";

TEST_F(TutorialTest, TheCarOfTheStepBeforeTakesNoSwipeWhileThePointerFades) {
  options.assetsDir = Assets(kTwoSteps);
  // Written before Launch, so that the game starts with this tutorial beside the two-step level.
  engine::Files::WriteAtomic(options.assetsDir + "/tutorials.json", R"({"tutorials": [{"level": "two-steps", "steps": [
    {"carId": 0, "direction": "Top"}, {"carId": 1, "direction": "Down"}]}]})");
  Launch();
  StartPlaying();
  Swipe(0, "up");
  ASSERT_EQ(Tutorial()["step"], 1);
  // Long enough for car 0 to come to rest against the cone, yet well short of the 0.5 s fade. The
  // two assertions below confirm that this moment was hit.
  Wait(0.15f);
  json s = State();
  ASSERT_TRUE(s["level"]["cars"][0]["interactable"]) << "still lit while the pointer fades";
  ASSERT_FALSE(s["level"]["cars"][0]["moving"]);
  // Down is the very direction step 1 asks for, so comparing directions alone would accept this
  // swipe; the car has to match as well.
  Swipe(0, "down");
  s = State();
  EXPECT_FALSE(s["level"]["cars"][0]["moving"]);
  EXPECT_EQ(s["tutorial"]["step"], 1);
  // Together with the 0.15 s above this outlasts the fade, so car 1 can now be armed.
  Wait(0.5f);
  Swipe(1, "down");
  s = State();
  EXPECT_TRUE(s["level"]["cars"][1]["moving"]);
  EXPECT_FALSE(s["tutorial"]["active"]);
}

TEST_F(TutorialTest, ALevelWithoutTutorialMakesEveryCarSwipeableAndTheButtonsComeBack) {
  PlayLevel("two-cars");
  const json s = State();
  EXPECT_FALSE(s["tutorial"]["active"]);
  EXPECT_EQ(s["screens"].dump().find("Tutorial"), std::string::npos);
  for (const json& car : s["level"]["cars"]) EXPECT_TRUE(car["interactable"]);
  // The counterpart of the tutorial tests, where the same button has to stay hidden.
  EXPECT_TRUE(s["hud"]["skip"]["shown"]);
}

// The HUD's buttons stay away from the transition on: they never slide in to be hidden
// again when the tutorial starts a second later.
TEST_F(TutorialTest, ATutorialLevelReachedByTransitionNeverShowsTheButtons) {
  Launch();
  StartPlaying();
  Swipe(0, "up");
  ASSERT_TRUE(ContinueFromWinStage());
  // Looks at every third frame from 0 to 87, so that a button sliding in for a moment is caught
  // and not just one that is there at the end.
  for (int frame = 0; frame < 90; frame += 3) {
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& button : buttons) {
      const std::string name = button["name"];
      for (const char* hidden : {"/Skip", "/Shop", "/Replay", "/Hint", "/Undo"})
        EXPECT_EQ(name.find(hidden), std::string::npos) << name << " on screen " << frame << " frames in";
    }
    sim->Step(3);
  }
  const json s = State();
  EXPECT_EQ(s["level"]["name"], "sideways");
  // Shows that the tutorial did start by the end of the sampled frames, so they cover the wait
  // before it.
  EXPECT_TRUE(s["tutorial"]["active"]);
  EXPECT_EQ(s["tutorial"]["direction"], "Left") << "this one drives backwards";
  for (const char* button : {"replay", "skip", "shop"}) EXPECT_FALSE(s["hud"][button]["shown"]) << button;
}

}  // namespace
