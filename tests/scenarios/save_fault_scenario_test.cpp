// The game killed at each step of a save: unpark-sim finishes a level, buys a skin by the
// store's roulette and buys "Remove ads", killed (SIGKILL) at the Nth step that changes
// the disk, for every N; then a new process on the same data folder must start cleanly
// and hold one of the states the player went through, never a reset and never a purchase
// paid for but missing. Run with hard links and without (the browser's file system, where
// a kill between two renames leaves only the backup).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace {

using nlohmann::json;

constexpr int kStartCoins = 1000;
constexpr const char* kStartPrefs = R"({"int":{"GDPR":0},"float":{},"string":{"settings_coins_count_id":"1000"}})";

// What the player owns and has reached, as a relaunch shows it; `paid`: the purchase
// stand-in's account holds "Remove ads" (owned, or paid and pending).
struct Progress {
  int level = 0, coins = 0, selectedCar = 0;
  std::vector<int> cars;
  bool noAds = false, paid = false;
  bool operator==(const Progress&) const = default;
};

std::string Describe(const Progress& p) {
  std::ostringstream out;
  out << "level " << p.level << ", coins " << p.coins << ", cars [";
  for (int car : p.cars) out << car << " ";
  out << "] selected " << p.selectedCar << (p.noAds ? ", no ads" : ", ads") << (p.paid ? ", paid" : "");
  return out.str();
}

// The shipped assets with three one-car levels (a swipe finishes each) in place of the
// level database, and no tutorials.
std::string OneCarAssets() {
  const std::string dir = engine::testing::FreshDirectory("fault-assets");
  for (const auto& entry : std::filesystem::directory_iterator(UNPARK_DATA_ASSETS_DIR))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
  json levels = {{"movableObjects", {{{"name", "car_1x2"}, {"size", {1, 2}}, {"movablePrefab", json::array()}}}},
                 {"obstacles", json::array()},
                 {"levels", json::array()}};
  for (int skin = 0; skin < 8; ++skin) levels["movableObjects"][0]["movablePrefab"].push_back("Car_1x2_skin" + std::to_string(skin));
  for (int i = 0; i < 3; ++i)
    levels["levels"].push_back({{"name", "lane-" + std::to_string(i)}, {"size", {3, 5}}, {"par", 1},
                                {"movableObjects", {{{"movableObject", "car_1x2"}, {"position", {1, 2}}, {"angle", 0}}}},
                                {"obstacles", json::array()}});
  for (const char* name : {"/levels.json", "/tutorials.json"}) std::filesystem::remove(dir + name);
  engine::Files::WriteAtomic(dir + "/levels.json", levels.dump());
  engine::Files::WriteAtomic(dir + "/tutorials.json", R"({"tutorials": []})");
  return dir;
}

// The player's session: a level played to its end, the store's roulette, the purchase.
const char* const kSession = R"({"cmd":"wait","seconds":2.2}
{"cmd":"tap","x":540,"y":300}
{"cmd":"wait","seconds":1.2}
{"cmd":"swipe","car":0,"dir":"up"}
{"cmd":"wait","seconds":8}
{"cmd":"tap","x":540,"y":300}
{"cmd":"wait","seconds":2}
{"cmd":"press","name":"HudCanvas/Panel/Shop"}
{"cmd":"wait","seconds":0.8}
{"cmd":"press","name":"StoreCanvas/StorePanel/UnlockRandom"}
{"cmd":"wait","seconds":7}
{"cmd":"press","name":"StoreCanvas/SafeArea/CloseHolder/Close"}
{"cmd":"wait","seconds":1}
{"cmd":"press","name":"HudCanvas/Panel/SafeArea/Settings"}
{"cmd":"wait","seconds":1}
{"cmd":"press","name":"HudCanvas/Panel/SafeArea/SettingsColumn/NoAds"}
{"cmd":"wait","seconds":0.5}
{"cmd":"press","name":"PurchaseDialog/Dim/Panel/ConfirmButton"}
{"cmd":"wait","seconds":1}
{"cmd":"quit"}
)";

// The check after a relaunch: the state once the purchase service has delivered what the
// account holds, and the log of the launch.
const char* const kCheck = R"({"cmd":"wait","seconds":1}
{"cmd":"state"}
{"cmd":"log"}
{"cmd":"quit"}
)";

// One run of the session killed at a step, and the relaunch after it.
struct Trial {
  bool finished = false;  // the session ended before the step came
  Progress progress;
  std::string logged;  // the relaunch's errors and warnings
  std::string problem;  // a program that ended some other way, or a relaunch that did not answer
};

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    root = engine::testing::FreshDirectory("save-faults");
    assets = OneCarAssets();
    engine::Files::WriteAtomic(root + "/session.txt", kSession);
    engine::Files::WriteAtomic(root + "/check.txt", kCheck);
  }

  // Runs the program on `input` over `data`; true when it ended normally (exit 0), false
  // when the fault killed it; any other end is a problem.
  bool Run(const std::string& data, const std::string& input, long long killAt, bool hardLinks,
           const std::string& output, std::string& problem) const {
    std::string command = std::string(UNPARK_SIM_PROGRAM) + " --data " + data + " --assets " + assets +
                          " --seed 3 --clock 1700000000 --release off --hard-links " + (hardLinks ? "on" : "off");
    if (killAt > 0) command += " --kill-at-file-step " + std::to_string(killAt);
    command += " < " + input + " > " + output + " 2>&1";
    const int status = std::system(command.c_str());
    const bool killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                        (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);  // through the shell
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      problem += command + " ended with status " + std::to_string(status) + "\n";
    return !killed;
  }

  // A fresh player in folder `slot` (the consent answered, 1000 coins, nothing bought;
  // the purchase stand-in's account lives beside the data folder, in DATA-store), the
  // session killed at `step` (0: never), then a relaunch.
  Trial Play(long long step, bool hardLinks, int slot) const {
    const std::string data = root + "/data" + std::to_string(slot);
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(data + "-store");
    engine::Files::WriteAtomic(data + "/prefs.json", kStartPrefs);
    Trial t;
    t.finished = Run(data, root + "/session.txt", step, hardLinks, data + "-session.txt", t.problem);
    const std::string out = data + "-check.txt";
    if (!Run(data, root + "/check.txt", 0, true, out, t.problem)) t.problem += "the relaunch was killed\n";
    std::vector<json> replies;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) replies.push_back(json::parse(line, nullptr, false));
    if (replies.size() != 4 || !replies[1].value("ok", false)) {
      t.problem += "the relaunch did not answer\n";
      return t;
    }
    const json& s = replies[1];
    Progress& p = t.progress;
    p.level = s["currentLevelId"];
    p.coins = s["coins"];
    p.cars = s["store"]["unlocked"]["car"].get<std::vector<int>>();
    p.selectedCar = s["store"]["selected"]["car"];
    p.noAds = s["noAds"];
    for (const char* list : {"owned", "pending"})
      for (const json& id : s["purchases"][list]) p.paid |= id == "com.unpark.noads";
    for (const json& line : replies[2]["lines"])
      if (line["level"] != "info") t.logged += line["text"].get<std::string>() + "\n";
    return t;
  }

  std::string root, assets;
};

TEST_F(SaveFaults, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewProgressAndTheGameStarts) {
  // Without faults: the session reaches its end and a relaunch shows all of it.
  const Trial control = Play(0, true, 0);
  ASSERT_TRUE(control.finished && control.problem.empty()) << control.problem;
  EXPECT_EQ(control.logged, "");
  const Progress& done = control.progress;
  ASSERT_EQ(done.cars.size(), 2u) << Describe(done);
  const int won = done.cars[1];
  const int reward = done.coins - (kStartCoins - 300);
  ASSERT_GT(reward, 0) << Describe(done);
  ASSERT_EQ(done, (Progress{1, kStartCoins + reward - 300, won, {0, won}, true, true})) << Describe(done);

  // Every state the player passes through; a kill may leave any of them. The skin is on
  // disk before its coins go, so a kill between the two leaves it owned and not yet paid
  // (never paid and missing); its selection is saved with the store's next save. "Remove
  // ads" is granted whenever the account holds it.
  const std::vector<Progress> allowed = {
      {0, kStartCoins, 0, {0}, false, false},
      {1, kStartCoins + reward, 0, {0}, false, false},
      {1, kStartCoins + reward, 0, {0, won}, false, false},
      {1, kStartCoins + reward, won, {0, won}, false, false},
      {1, kStartCoins + reward - 300, 0, {0, won}, false, false},
      {1, kStartCoins + reward - 300, won, {0, won}, false, false},
      {1, kStartCoins + reward - 300, won, {0, won}, true, true},
  };
  constexpr int kParallel = 4;  // trials at a time, each in its own folder
  for (const bool hardLinks : {true, false}) {
    int kills = 0, fromBackup = 0;
    bool finished = false;
    long long first = 1;
    for (; !finished && first < 1000; first += kParallel) {
      std::vector<Trial> trials(kParallel);
      std::vector<std::thread> workers;
      for (int i = 0; i < kParallel; ++i)
        workers.emplace_back([&, i] { trials[i] = Play(first + i, hardLinks, i + 1); });
      for (std::thread& worker : workers) worker.join();
      for (int i = 0; i < kParallel && !finished; ++i) {
        const Trial& t = trials[i];
        const std::string where = std::string(hardLinks ? "with" : "without") + " hard links, killed at step " +
                                  std::to_string(first + i) + ": " + Describe(t.progress);
        EXPECT_EQ(t.problem, "") << where;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), t.progress), allowed.end()) << where;
        // A start from the backup says so in one warning; nothing else may be wrong.
        const bool backup = t.logged.find(".bak") != std::string::npos;
        fromBackup += backup ? 1 : 0;
        if (!backup) {
          EXPECT_EQ(t.logged, "") << where;
        }
        finished = t.finished;
        kills += t.finished ? 0 : 1;
      }
    }
    EXPECT_TRUE(finished) << "the session never ended";
    EXPECT_GT(kills, 30) << "a level, a skin and a purchase take many steps";
    if (hardLinks) {
      EXPECT_EQ(fromBackup, 0) << "with hard links the file itself is always whole";
    } else {
      EXPECT_GT(fromBackup, 0) << "a kill between the two renames starts from the backup";
    }
  }
}

}  // namespace
