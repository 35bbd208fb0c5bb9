// The settings: the HUD's drop-down column (slides, taps during a slide, entries that take
// no room, the remove-ads purchase closing the gap), the sound and vibration switches and
// the channel switch with what they store, the service buttons, the consent panel, and the
// full-screen settings screen with its way to the consent scene and back.
#include <gtest/gtest.h>

#include "framework/settings/game_settings_prefs.h"
#include "framework/widgets/off_screen.h"
#include "game/game_fixture.h"
#include "platform/application.h"
#include "platform/canvas_group.h"
#include "platform/haptics.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "screens/audio_toggle_button.h"
#include "screens/sound_toggle_button.h"
#include "screens/sprite_toggle.h"
#include "screens/vibration_toggle_button.h"
#include "screens/purchase_notice.h"
#include "screens/settings_panel.h"
#include "screens/settings_ui_controller.h"
#include "screens/ui_controller.h"

namespace {

using game_testing::GameTest;
using Korvane::GameSettingsPrefs;
using nlohmann::json;

// Pressing this button opens the column and pressing it again closes it, so a test that needs the
// entries in reach presses it once and waits out the slide first.
constexpr const char* kCog = "HudCanvas/Panel/SafeArea/Settings";
// A std::string and not a plain pointer like kCog, so that kColumn + "Sound" joins up to a full
// path; the closing slash belongs to it.
const std::string kColumn = "HudCanvas/Panel/SafeArea/SettingsColumn/";

// The helpers ask the running game anew at each call, while a json kept in a local is a snapshot.
// That is why the tests fetch the column again after each Wait instead of reading the old copy.
class SettingsTest : public GameTest {
 protected:
  json Column() { return State()["settings"]["column"]; }
  // The column is held in a local because the loop walks a reference into it, which would dangle
  // on a temporary. A missing name is recorded with ADD_FAILURE, as ASSERT macros need a void
  // function. The null returned then makes get<float>() throw in X() and Y(), so the test ends
  // there.
  json Entry(const std::string& name) {
    const json column = Column();
    for (const json& entry : column["entries"])
      if (entry["name"] == name) return entry;
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
  float X(const std::string& name) { return Entry(name)["anchoredPosition"][0].get<float>(); }
  float Y(const std::string& name) { return Entry(name)["anchoredPosition"][1].get<float>(); }
  // Matches the whole path, not a prefix. An entry parked off the screen is not in the driver's
  // list, so false can mean "out of reach" as well as "does not exist".
  bool Listed(const std::string& path) {
    const json ui = Cmd({{"cmd", "ui"}});
    for (const json& b : ui["buttons"])
      if (b["name"] == path) return true;
    return false;
  }
  // Counts the click sounds still playing at this moment, not all clicks made. A comparison holds
  // only if both readings are taken with no waiting between them.
  int ButtonClicks() {
    int clicks = 0;
    const json s = State();
    for (const json& p : s["audio"]["playing"]) clicks += p["clip"] == "button.wav" ? 1 : 0;
    return clicks;
  }
  // Steps no frames of its own, so a test can look at a slide just after it starts; whoever needs
  // the end of an animation must wait for it.
  void Press(const std::string& path) { Cmd({{"cmd", "press"}, {"name", path}}); }
  // A missing image or sprite gives an empty name, so a comparison with an icon's name fails with
  // a message instead of crashing.
  static std::string SpriteOf(const engine::Image* image) {
    return image != nullptr && image->sprite() != nullptr ? image->sprite()->name : "";
  }
};

TEST_F(SettingsTest, TheColumnSlidesInTopToBottomAndOutBottomToTopAndIgnoresTapsWhileSliding) {
  // Parked: the pill's width and a margin off the left edge.
  const float parked = -430.0f - Korvane::kOffScreenMargin;
  Launch();
  Wait(2.2f);
  json column = Column();
  EXPECT_FALSE(column["open"]);
  ASSERT_EQ(column["entries"].size(), 6u);
  for (const json& entry : column["entries"]) EXPECT_FLOAT_EQ(entry["anchoredPosition"][0].get<float>(), parked);
  EXPECT_FALSE(Listed(kColumn + "Sound")) << "parked off screen";
  // An entry's slot is its place in the open column, reported even while the entry itself is
  // parked; only anchoredPosition moves during a slide.
  const float firstSlot = Entry("Sound")["slot"][1], lastSlot = Entry("Privacy")["slot"][1];
  EXPECT_FLOAT_EQ(Entry("Vibration")["slot"][1].get<float>(), firstSlot - 138.0f) << "height 120 and an 18 gap";

  Press(kCog);
  // Short on purpose: the entries start one after another, and the exact check on Privacy holds
  // only until its own turn comes.
  Wait(0.05f);
  column = Column();
  EXPECT_TRUE(column["open"]);
  EXPECT_TRUE(column["sliding"]);
  EXPECT_GT(X("Sound"), parked) << "the top button leads";
  EXPECT_FLOAT_EQ(X("Privacy"), parked) << "the bottom one waits its turn";
  SettingsPanel* panel = engine::GameObject::FindObjectOfType<SettingsPanel>();
  const int clicks = ButtonClicks();
  // Calls the handler directly, in the same moment as the first count, so the earlier click is
  // still playing and the sum rises by exactly one. Had the tap been obeyed, the column would
  // report itself closed.
  panel->SettingsButton();  // a second tap during the slide: only the click
  EXPECT_EQ(ButtonClicks(), clicks + 1);
  EXPECT_TRUE(Column()["open"]);
  Wait(0.7f);
  column = Column();
  EXPECT_FALSE(column["sliding"]);
  // Compares both coordinates exactly: a slide has to finish on the slot itself, not merely near
  // it.
  for (const json& entry : column["entries"]) EXPECT_EQ(entry["anchoredPosition"], entry["slot"]);
  EXPECT_FLOAT_EQ(Y("Privacy"), lastSlot);
  for (const char* name : {"Sound", "Vibration", "NoAds", "Restore", "RateUs", "Privacy"})
    EXPECT_TRUE(Listed(kColumn + name)) << name;

  Press(kCog);
  Wait(0.05f);
  EXPECT_FALSE(Column()["open"]);
  // 40 is the x of an open entry. On the way out the order is reversed, so Privacy has already
  // left that value while Sound still stands on it.
  EXPECT_LT(X("Privacy"), 40.0f) << "the bottom button leaves first";
  EXPECT_FLOAT_EQ(X("Sound"), 40.0f);
  Wait(0.7f);
  column = Column();
  for (const json& entry : column["entries"]) EXPECT_FLOAT_EQ(entry["anchoredPosition"][0].get<float>(), parked);
}

TEST_F(SettingsTest, AnEntrySwitchedOffTakesNoRoomAndBuyingNoAdsClosesTheGapForGood) {
  Launch();
  Wait(2.2f);
  SettingsPanel* panel = engine::GameObject::FindObjectOfType<SettingsPanel>();
  ASSERT_NE(panel, nullptr);
  const float noAdsSlot = Entry("NoAds")["slot"][1], restoreSlot = Entry("Restore")["slot"][1];
  // The index counts from zero in the column's order: Sound, Vibration, NoAds, Restore. Init is
  // run after each change of the flag, before the slots are read again.
  panel->settingsButtonsInfo[3].isEnabled = false;  // restore purchases
  panel->Init(false);
  EXPECT_FALSE(Entry("Restore")["shown"]);
  EXPECT_FLOAT_EQ(Entry("RateUs")["slot"][1].get<float>(), restoreSlot) << "the next one takes its place";
  panel->settingsButtonsInfo[3].isEnabled = true;
  panel->Init(false);
  EXPECT_FALSE(Entry("Restore")["shown"]) << "hidden once, hidden for good";
  // Puts the flag back in line with the hidden entry, so the purchase below starts from five
  // entries with RateUs directly under NoAds.
  panel->settingsButtonsInfo[3].isEnabled = false;
  panel->Init(false);

  Cmd({{"cmd", "store"}, {"set", {{"outcome", "succeed"}}}});
  Press(kCog);
  Wait(0.7f);
  Press(kColumn + "NoAds");
  ASSERT_TRUE(WaitUntil([] { return GameController::NoAds(); }, 2.0f));
  sim->Step(1);
  EXPECT_FALSE(Entry("NoAds")["shown"]);
  // The slot changes at once and the position follows. With Sound's slot at S and 138 between
  // slots, NoAds was at S - 276 and RateUs at S - 414. RateUs now climbs 138 to S - 276, and
  // Privacy goes from S - 552 to S - 414, which is noAdsSlot - 138.
  EXPECT_FLOAT_EQ(Entry("RateUs")["slot"][1].get<float>(), noAdsSlot);
  EXPECT_LT(Y("RateUs"), noAdsSlot) << "sliding up over half a second";
  Wait(0.55f);
  EXPECT_FLOAT_EQ(Y("RateUs"), noAdsSlot);
  EXPECT_FLOAT_EQ(Y("Privacy"), noAdsSlot - 138.0f);

  Cmd({{"cmd", "relaunch"}});
  Wait(0.1f);
  EXPECT_TRUE(State()["noAds"]);
  EXPECT_FALSE(Entry("NoAds")["shown"]) << "remove-ads buttons stay away after a relaunch";
  // The hiding of Restore lived only in the running panel, so a relaunch brings it back; the
  // purchase is stored and does not wear off.
  EXPECT_TRUE(Entry("Restore")["shown"]);
}

TEST_F(SettingsTest, TheSwitchesReadTheStoredValuesAndStoreWhatTheyShow) {
  // "sound" counts as on unless exactly 0; the channel switch only at exactly 1.
  const struct {
    // The text as it lies in the preferences: this float setting is kept as a string under
    // "settings_sound".
    const char* stored;
    bool soundSwitch, channelSwitch;
  } cases[] = {{"0", false, false}, {"0.5", true, false}, {"1", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The fixture is set up and torn down by hand, so each case launches from its own preferences.
    SetUp();
    // Has to be written before Launch. The GDPR entry stands for a consent answer already given,
    // so the panel does not come up over the game.
    engine::Files::WriteAtomic(options.dataDir + "/prefs.json",
                               std::string(R"({"int":{"GDPR":0},"float":{},"string":{"settings_sound":")") + c.stored +
                                   R"("}})");
    Launch();
    EXPECT_EQ(State()["settings"]["soundSwitch"], c.soundSwitch);
    // The test builds the channel switch on a bare object of its own; the column's Sound entry is
    // a SoundToggleButton.
    engine::GameObject* object = engine::GameObject::Create("ChannelSwitch");
    auto* channel = object->AddComponent<AudioToggleButton>();
    EXPECT_EQ(channel->IsActive(), c.channelSwitch);
    channel->OnClick();
    // The click reverses what the switch shows, not what the number suggests: at 0.5 the channel
    // switch is off, so the click stores 1, although the sound switch counts 0.5 as on.
    EXPECT_FLOAT_EQ(GameSettingsPrefs::Get<float>("sound"), c.channelSwitch ? 0.0f : 1.0f);
    TearDown();
  }
  // Follows the last case's TearDown, so that the one gtest runs at the end again has a fixture to
  // take down.
  SetUp();
  Launch();
  Wait(2.2f);
  Press(kCog);
  Wait(0.7f);
  const SoundToggleButton* sound = engine::GameObject::FindObjectOfType<SoundToggleButton>();
  Press(kColumn + "Sound");
  json s = State();
  EXPECT_FLOAT_EQ(s["settings"]["sound"].get<float>(), 0.0f);
  EXPECT_EQ(s["prefs"]["string"]["settings_sound"], "0");
  EXPECT_FALSE(s["settings"]["soundSwitch"]);
  EXPECT_EQ(SpriteOf(sound->imageRef), "icon/volume_off");
  EXPECT_EQ(s["audio"]["audible"], 0) << "the music is off too";
  Press(kColumn + "Sound");
  s = State();
  EXPECT_FLOAT_EQ(s["settings"]["sound"].get<float>(), 1.0f);
  EXPECT_EQ(SpriteOf(sound->imageRef), "icon/volume");

  // Vibration off survives a relaunch, shows its off picture and switches back on.
  Press(kColumn + "Vibration");
  EXPECT_FALSE(State()["settings"]["vibration"]);
  // Preferences reach the disk at the end of a frame; relaunching without this step would lose the
  // switch just made.
  sim->Step(1);
  Cmd({{"cmd", "relaunch"}});
  StartPlaying();
  // Empties the record of vibrations, so the next Take holds only what the swipe caused.
  engine::Haptics::Take();
  Swipe(0, "up");
  EXPECT_TRUE(engine::Haptics::Take().empty()) << "no vibration on the swipe";
  // Looked up after the relaunch, since a pointer taken before it would belong to the previous
  // run's objects.
  const VibrationToggleButton* vibration = engine::GameObject::FindObjectOfType<VibrationToggleButton>();
  EXPECT_FALSE(State()["settings"]["vibrationSwitch"]);
  EXPECT_EQ(SpriteOf(vibration->imageRef), "icon/vibration_off");
  Press(kCog);
  Wait(0.7f);
  Press(kColumn + "Vibration");
  EXPECT_TRUE(State()["settings"]["vibration"]);
  EXPECT_EQ(SpriteOf(vibration->imageRef), "icon/vibration");
}

// The column's switches and the full-screen settings' are two switches of each setting:
// whichever the player taps, both show what is stored (the full-screen ones kept the
// state of the scene's start, "on" over a muted game).
TEST_F(SettingsTest, BothSwitchesOfASettingShowWhatIsStored) {
  Launch();
  Wait(2.2f);
  Press(kCog);
  Wait(0.7f);
  Press(kColumn + "Sound");
  Press(kColumn + "Vibration");
  ASSERT_FLOAT_EQ(State()["settings"]["sound"].get<float>(), 0.0f);
  ASSERT_FALSE(State()["settings"]["vibration"]);
  // If the button or its switch is missing, the result names the path, which matches no icon and
  // so explains the failure.
  const auto iconOf = [](const std::string& path) {
    const engine::GameObject* button = engine::GameObject::Find(path);
    const SpriteToggle* toggle = button != nullptr ? button->GetComponent<SpriteToggle>() : nullptr;
    return toggle != nullptr ? SpriteOf(toggle->imageRef) : std::string("no switch at ") + path;
  };
  // Shown through the screen itself, because UIController::ShowSettings does nothing. The switches
  // were tapped before this, so the screen must pick up the stored values.
  UIController::SettingsUI()->Show();
  Wait(0.35f);
  EXPECT_EQ(iconOf("SettingsCanvas/Panel/Sound"), "icon/volume_off");
  EXPECT_EQ(iconOf("SettingsCanvas/Panel/Vibration"), "icon/vibration_off");
  Press("SettingsCanvas/Panel/Sound");
  Press("SettingsCanvas/Panel/Vibration");
  const json s = State();
  EXPECT_FLOAT_EQ(s["settings"]["sound"].get<float>(), 1.0f) << "one tap switches the sound back on";
  EXPECT_TRUE(s["settings"]["vibration"]);
  for (const std::string& path : {kColumn, std::string("SettingsCanvas/Panel/")}) {
    EXPECT_EQ(iconOf(path + "Sound"), "icon/volume") << path;
    EXPECT_EQ(iconOf(path + "Vibration"), "icon/vibration") << path;
  }
}

TEST_F(SettingsTest, RateUsOpensTheStorePageRestoreBringsNoAdsBackAndPrivacyOpensTheConsentPanel) {
  // Ads were removed on this store account before (another device, a reinstall).
  engine::Files::WriteAtomic(options.dataDir + "-store/purchases.json", R"({"owned": ["com.unpark.noads"], "pending": []})");
  Launch();
  Wait(2.2f);
  Press(kCog);
  Wait(0.7f);
  Press(kColumn + "RateUs");
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://unpark.example/store") << "the settings' store page";

  // Owning the product on the store account is not enough: ads stay until the player restores.
  ASSERT_FALSE(State()["noAds"]);
  Press(kColumn + "Restore");
  ASSERT_TRUE(WaitUntil([] { return GameController::NoAds(); }, 2.0f));
  sim->Step(1);
  EXPECT_FALSE(Entry("NoAds")["shown"]) << "a restored purchase removes the remove-ads buttons too";
  EXPECT_EQ(State()["purchases"]["history"].back()["kind"], "restore");

  Press(kColumn + "Privacy");
  ASSERT_TRUE(Listed("GDPRCanvas/Panel/Window/NonPersonalisedButton")) << "the consent panel covers the game";
  Press("GDPRCanvas/Panel/Window/NonPersonalisedButton");
  const json s = State();
  // The non-personalised answer is stored as 1 and the personalised one as 0.
  EXPECT_EQ(s["prefs"]["int"]["GDPR"], 1);
  EXPECT_EQ(s["ads"]["consent"], 1);
  EXPECT_FALSE(Listed("GDPRCanvas/Panel/Window/NonPersonalisedButton"));
  EXPECT_TRUE(Listed(kCog)) << "back in the game";
}

// How a restore or a purchase ended shows as a line over the game for a while: before,
// a restore changed nothing a player could see, whether it worked or not. A purchase the
// player cancelled says nothing.
TEST_F(SettingsTest, RestoresAndFailedPurchasesSayHowTheyEnded) {
  Launch();
  Wait(2.2f);
  const PurchaseNotice* notice = engine::GameObject::FindObjectOfType<PurchaseNotice>();
  ASSERT_NE(notice, nullptr);
  // Gives the message only once the notice is fully faded in; a line that is hidden or still
  // fading counts as none, which is what the cancelled purchase expects.
  const auto shown = [notice] { return notice->group->alpha() > 0.99f ? notice->Message() : std::string(); };
  Press(kCog);
  Wait(0.7f);
  // The cases share one launch and run in order. None of them may remove the ads, or the NoAds
  // entry pressed by the last two would be gone.
  const struct {
    const char* what;
    json store;  // the purchase service's stand-in
    const char* entry;
    const char* message;
  } cases[] = {
      {"a restore", {{"restoreFails", false}}, "Restore", PurchaseNotice::kRestored},
      {"a failed restore", {{"restoreFails", true}}, "Restore", PurchaseNotice::kRestoreFailed},
      {"a declined payment", {{"outcome", "fail"}}, "NoAds", PurchaseNotice::kPurchaseFailed},
      {"a cancelled purchase", {{"outcome", "cancel"}}, "NoAds", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Cmd({{"cmd", "store"}, {"set", c.store}});
    Press(kColumn + c.entry);
    Wait(1.0f);
    EXPECT_EQ(shown(), c.message);
    // Covers the showing time and both fades, so the next case cannot read this one's message.
    Wait(PurchaseNotice::kShownSeconds + 2.0f * PurchaseNotice::kFadeSeconds);
    EXPECT_EQ(notice->group->alpha(), 0.0f) << "gone after a while";
    EXPECT_EQ(notice->Message(), "");
  }
  EXPECT_FALSE(State()["noAds"]);
}

// A build whose settings name no store page (or one that is no https address) has no
// "Rate us"; the column closes up around it.
TEST_F(SettingsTest, WithoutAStorePageThereIsNoRateUs) {
  for (const char* link : {"", "market://details?id=com.unpark"}) {
    SCOPED_TRACE(link);
    // Copies every asset into a fresh directory and changes only the store link in
    // iap_settings.json, leaving the shared assets untouched.
    const std::string dir = engine::testing::FreshDirectory("assets");
    for (const auto& file : std::filesystem::directory_iterator(UNPARK_DATA_ASSETS_DIR)) {
      std::string text;
      engine::Files::Read(file.path().string(), text);
      if (file.path().filename() == "iap_settings.json") {
        json settings = json::parse(text);
        settings["storePageLink"] = link;
        text = settings.dump();
      }
      engine::Files::WriteAtomic(dir + "/" + file.path().filename().string(), text);
    }
    options.assetsDir = dir;
    Launch();
    Wait(2.2f);
    Press(kCog);
    Wait(0.7f);
    EXPECT_FALSE(Listed(kColumn + "RateUs"));
    EXPECT_TRUE(Listed(kColumn + "Privacy"));
    // One step of 138 below Restore; with RateUs between them it would be two steps, 276.
    EXPECT_FLOAT_EQ(Entry("Privacy")["slot"][1].get<float>(), Entry("Restore")["slot"][1].get<float>() - 138.0f)
        << "no gap where it would be";
  }
}

TEST_F(SettingsTest, TheFullScreenSettingsWorkWhenShownAndItsPrivacyButtonComesBackToTheGame) {
  Launch();
  Wait(2.2f);
  UIController::ShowSettings();
  sim->Step(1);
  EXPECT_EQ(State()["screens"].dump().find("SettingsUI"), std::string::npos) << "the hub's ShowSettings does nothing";
  SettingsUIController* screen = UIController::SettingsUI();
  ASSERT_NE(screen, nullptr);
  screen->Show();
  sim->Step(1);
  // After a single frame the panel is still far to the right, which proves that it slides in and
  // does not simply appear.
  EXPECT_GT(screen->Panel()->anchoredPosition().x, 900.0f) << "in from the right";
  Wait(0.35f);
  EXPECT_FLOAT_EQ(screen->Panel()->anchoredPosition().x, 0.0f);
  Press("SettingsCanvas/Panel/Sound");
  EXPECT_FLOAT_EQ(State()["settings"]["sound"].get<float>(), 0.0f);
  Press("SettingsCanvas/Panel/Close");
  Wait(0.4f);
  json s = State();
  EXPECT_EQ(s["screens"].dump().find("SettingsUI"), std::string::npos);
  EXPECT_NE(s["screens"].dump().find("MainUI"), std::string::npos) << "closing shows the start screen";
  Press("MainCanvas/Panel/TapZone");
  Wait(0.7f);
  EXPECT_EQ(State()["screens"].dump().find("MainUI"), std::string::npos) << "which goes on a tap";

  screen->Show();
  Wait(0.35f);
  Press("SettingsCanvas/Panel/Privacy");
  // From this screen Privacy loads a scene of its own, unlike the column's entry, which opens the
  // panel over the running game. The game scene is loaded anew after the answer, so `screen` is
  // not used past this point.
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::GetActiveScene().name == "GDPR"; }, 3.0f));
  Wait(1.0f);
  Press("GDPRCanvas/Panel/Window/PersonalisedButton");
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::GetActiveScene().name == "Game"; }, 3.0f));
  Wait(2.5f);
  s = State();
  EXPECT_EQ(s["level"]["name"], "first-drive");
  EXPECT_TRUE(s["startStage"]);
  EXPECT_EQ(s["prefs"]["int"]["GDPR"], 0);
  StartPlaying();
  Swipe(0, "up");
  EXPECT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 6.0f)) << "the game plays on after the consent scene";
}

}  // namespace
