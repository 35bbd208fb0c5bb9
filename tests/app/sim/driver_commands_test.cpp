// The driver's commands against bad input (wrong types and values get a clear error and
// change nothing), and the screens it lists and opens by the names they registered with
// the hub.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "platform/application.h"
#include "screens/ui_controller.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

// Sends JSON commands to the running game through the driver and checks the replies. Refused
// commands go as raw text to sim->Handle(), which lets a test send input that is not even JSON;
// good ones go through Cmd(). After a batch of refusals the tests read the game's state and send a
// valid command, to show that nothing changed and the driver still answers. Launch() comes first
// in each test, and StartPlaying() before a test swipes a car.
class DriverCommands : public GameTest {
 protected:
  // The reply to a command that must be refused; its error must name `what`.
  void ExpectRefused(const std::string& command, const std::string& what) {
    const json reply = json::parse(sim->Handle(command));
    // The defaults make an incomplete reply fail: without "ok" it counts as accepted, and without
    // "error" the text is empty and cannot contain `what`.
    EXPECT_FALSE(reply.value("ok", true)) << command;
    EXPECT_NE(reply.value("error", std::string()).find(what), std::string::npos) << command << " -> " << reply.dump();
  }
};

TEST_F(DriverCommands, ARestartWithBadFieldsIsRefusedAndTheGameGoesOn) {
  Launch();
  StartPlaying();
  const std::string dataDir = engine::Application::persistentDataPath();
  // Kept only to compare addresses later; it is not dereferenced, so it would do no harm if a
  // restart had replaced the game.
  const engine::App* app = &sim->App();
  const int width = engine::Screen::width(), height = engine::Screen::height();
  const json levelBefore = State()["currentLevelId"];
  // Each case spoils one field or leaves one out, so the message can be tied to it; with seed and
  // clock both absent, the seed is the one named. The seed 9007199254740992 is 2^53, from where a
  // double can no longer tell each whole number from its neighbour. Width and height are accepted
  // only as a pair.
  const struct {
    const char* command;
    const char* error;  // a part of the message
  } cases[] = {
      {R"({"cmd":"restart"})", "\"seed\" is missing"},
      {R"({"cmd":"restart","seed":1})", "\"clock\" is missing"},
      {R"({"cmd":"restart","seed":"1","clock":0})", "\"seed\" must be a whole number"},
      {R"({"cmd":"restart","seed":-1,"clock":0})", "\"seed\" must be a whole number"},
      {R"({"cmd":"restart","seed":1.5,"clock":0})", "\"seed\" must be a whole number"},
      {R"({"cmd":"restart","seed":9007199254740992,"clock":0})", "\"seed\""},
      {R"({"cmd":"restart","seed":null,"clock":0})", "\"seed\""},
      {R"({"cmd":"restart","seed":1,"clock":-1})", "\"clock\" must be a number"},
      {R"({"cmd":"restart","seed":1,"clock":"1700000000"})", "\"clock\""},
      {R"({"cmd":"restart","seed":1,"clock":1e308})", "\"clock\""},
      {R"({"cmd":"restart","seed":1,"clock":0,"width":390})", "\"width\" and \"height\" go together"},
      {R"({"cmd":"restart","seed":1,"clock":0,"height":844})", "\"width\" and \"height\" go together"},
      {R"({"cmd":"restart","seed":1,"clock":0,"width":0,"height":844})", "\"width\""},
      {R"({"cmd":"restart","seed":1,"clock":0,"width":390.5,"height":844})", "\"width\""},
      {R"({"cmd":"restart","seed":1,"clock":0,"width":390,"height":1e6})", "\"height\""},
      {R"({"cmd":"restart","seed":1,"clock":0,"width":[390],"height":844})", "\"width\""},
      {R"({"cmd":"restart","seed":1,"clock":0,"draw":"yes"})", "\"draw\" must be true or false"},
      {R"({"cmd":"restart","seed":1,"clock":0,"width":390,"height":844,"draw":1})", "\"draw\""},
  };
  for (const auto& c : cases) ExpectRefused(c.command, c.error);
  // These checks run once after the whole batch, so a change made by one of the refused commands
  // would show here, though not which command made it.
  EXPECT_EQ(&sim->App(), app) << "no refused restart made a new game";
  EXPECT_EQ(engine::Application::persistentDataPath(), dataDir);
  EXPECT_EQ(engine::Screen::width(), width);
  EXPECT_EQ(engine::Screen::height(), height);
  EXPECT_EQ(State()["currentLevelId"], levelBefore);
  EXPECT_TRUE(Cmd({{"cmd", "swipe"}, {"car", 0}, {"dir", "up"}})["ok"]) << "the game goes on";

  // A good restart after them all takes its own size.
  Cmd({{"cmd", "restart"}, {"seed", 7}, {"clock", 1.7e9}, {"width", 390}, {"height", 844}});
  // An accepted restart moves to another data directory, which gives the comparison above its
  // meaning: an unchanged path speaks for no restart.
  EXPECT_NE(engine::Application::persistentDataPath(), dataDir);
  EXPECT_EQ(engine::Screen::width(), 390);
  EXPECT_EQ(engine::Screen::height(), 844);
}

TEST_F(DriverCommands, CommandsOfTheWrongShapeAreRefusedWithTheFieldNamed) {
  Launch();
  StartPlaying();
  const int width = engine::Screen::width();
  // The cases go from text that is not JSON, through a bad "cmd", to bad fields of single
  // commands. A "cmd" that is absent gets the same message as one of the wrong type. The safe area
  // [0, 0, 400, 844] is refused because it reaches 10 pixels past a screen 390 wide.
  const struct {
    const char* command;
    const char* error;
  } cases[] = {
      {"not json", "not a JSON object"},
      {R"(["cmd","state"])", "a command is a JSON object"},
      {R"({"cmd":3})", "\"cmd\" must be a string"},
      {R"({"command":"state"})", "\"cmd\" must be a string"},
      {R"({"cmd":"dance"})", "unknown command \"dance\""},
      {R"({"cmd":"touch","phase":"hover","x":10,"y":10})", "\"phase\" must be"},
      {R"({"cmd":"touch","x":10,"y":10})", "\"phase\" must be a string"},
      {R"({"cmd":"tap","x":"10","y":10})", "\"x\""},
      {R"({"cmd":"swipe","car":0,"dir":"forward"})", "\"dir\" must be"},
      {R"({"cmd":"swipe","car":0})", "\"dir\" must be a string"},
      {R"({"cmd":"swipe","car":31,"dir":"up"})", "there is no car 31"},
      {R"({"cmd":"press"})", "\"name\" must be a string"},
      {R"({"cmd":"press","name":"NoSuchButton"})", "no button \"NoSuchButton\""},
      {R"({"cmd":"pause","paused":"yes"})", "\"paused\" must be true or false"},
      {R"({"cmd":"pause"})", "\"paused\" must be true or false"},
      {R"({"cmd":"screen","size":[390]})", "\"size\" must be [width, height]"},
      {R"({"cmd":"screen","size":[0,844]})", "\"size\" must be whole pixels"},
      {R"({"cmd":"screen","size":[390,844],"safeArea":[0,0,400,844]})", "\"safeArea\" must lie inside"},
      {R"({"cmd":"screen","size":[390,844],"safeArea":"all"})", "\"safeArea\" must be [x, y, width, height]"},
      {R"({"cmd":"clock","set":"noon"})", "\"set\""},
      {R"({"cmd":"ads","set":3})", "\"set\" must be an object"},
      {R"({"cmd":"step"})", "\"frames\" is missing"},
      {R"({"cmd":"screenshot","path":"x.png"})", "needs the window build"},
  };
  for (const auto& c : cases) ExpectRefused(c.command, c.error);
  // Two of the cases pair a valid size with a bad safe area, so the command has to be checked
  // whole before its size is applied.
  EXPECT_EQ(engine::Screen::width(), width) << "a refused screen command changes nothing";
  EXPECT_FALSE(State()["paused"].get<bool>());
  // A swipe needs a running level, so this also shows that no refused pause or touch got in the
  // way of play.
  EXPECT_TRUE(Cmd({{"cmd", "swipe"}, {"car", 0}, {"dir", "up"}})["ok"]) << "the driver goes on";
}

// The state's open screens and the `open` command both read the hub's registry.
TEST_F(DriverCommands, ScreensAreListedAndOpenedByTheNamesTheyRegistered) {
  Launch();
  std::set<std::string> registered;
  for (const UIController::ScreenEntry& screen : UIController::Screens()) registered.insert(screen.name);
  // The list is exact: a screen that is added, renamed or no longer registered fails here until
  // the list is changed. Being a set, it does not depend on the order of registration.
  EXPECT_EQ(registered, (std::set<std::string>{"BlackFade", "ChestRoom", "GameUI", "MainUI", "PauseUI", "SettingsUI",
                                                "Store", "Tutorial", "WinUI"}));

  // An unknown name is refused with the registry's names, so a new screen shows up there.
  const json unknown = json::parse(sim->Handle(R"({"cmd":"open","screen":"Shop"})"));
  EXPECT_FALSE(unknown.value("ok", true));
  const std::string error = unknown.value("error", std::string());
  EXPECT_NE(error.find("no screen is named \"Shop\""), std::string::npos) << error;
  // The error names every registered screen, including those the command will not open, such as
  // Tutorial.
  for (const std::string& name : registered) EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
  ExpectRefused(R"({"cmd":"open"})", "\"screen\" must be a string");
  ExpectRefused(R"({"cmd":"open","screen":7})", "\"screen\" must be a string");
  // Tutorial and BlackFade are known names, so the refusal differs from the one for an unknown
  // screen.
  ExpectRefused(R"({"cmd":"open","screen":"Tutorial"})", "opens only with the game's flow");
  ExpectRefused(R"({"cmd":"open","screen":"BlackFade"})", "opens only with the game's flow");
  // 14 is a good amount, as the end of this test shows; it is refused here because of the screen
  // it is paired with.
  ExpectRefused(R"({"cmd":"open","screen":"Store","coins":14})", "\"coins\" is for the level-complete screen");
  ExpectRefused(R"({"cmd":"open","screen":"WinUI","coins":-1})", "\"coins\" must be a whole number");
  ExpectRefused(R"({"cmd":"open","screen":"WinUI","coins":1.5})", "\"coins\" must be a whole number");
  EXPECT_FALSE(State()["winUI"]["shown"].get<bool>()) << "a refused open opens nothing";

  Wait(2.2f);  // the fade in from black is over
  // Every screen the driver can open opens by its name.
  const std::vector<UIController::ScreenEntry> entries = UIController::Screens();
  for (const UIController::ScreenEntry& entry : entries) {
    if (entry.open == nullptr) continue;  // refused above, or always open
    const std::string name = entry.name;
    SCOPED_TRACE(name);
    // The quotes round the name make it match a whole entry of the dumped list and not a part of a
    // longer name. Each screen must still be closed when its turn comes, so opening an earlier one
    // may not bring up a later one.
    EXPECT_EQ(State()["screens"].dump().find(std::string("\"") + name + "\""), std::string::npos) << "closed before";
    Cmd({{"cmd", "open"}, {"screen", name}});
    const json screens = State()["screens"];
    EXPECT_NE(screens.dump().find(std::string("\"") + name + "\""), std::string::npos) << screens.dump();
    // Checks the other direction too: whatever the state lists as open must carry a registered
    // name.
    for (const json& open : screens) EXPECT_EQ(registered.count(open.get<std::string>()), 1u) << open;
  }

  // With a reward: the level-complete screen as UIController::ShowLevelComplete opens it.
  Cmd({{"cmd", "open"}, {"screen", "WinUI"}, {"coins", 14}});
  const json win = State()["winUI"];
  EXPECT_EQ(win["title"], "LEVEL COMPLETE");
  EXPECT_EQ(win["pending"], true);
  EXPECT_EQ(win["coins"], 14);
}

}  // namespace
