// The store screen in the game: the roulette (charged, decided and saved at once, then
// revealed), its edge cases, tile taps, tabs, closing, the preview change, the HUD's
// marker, and the opening and closing tracks.
#include <algorithm>

#include "framework/settings/game_settings_prefs.h"
#include "meta/meta_game_fixture.h"
#include "meta/store_ui_controller.h"
#include "platform/canvas.h"
#include "platform/text.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/time.h"

namespace meta_testing {
namespace {

using Korvane::UI::StoreController;
using Korvane::UI::StoreUIController;
using engine::Log;
using nlohmann::json;

using StoreScreenTest = MetaGameTest;

// Plays the store as a user would: launch, set the coins, open the screen, press buttons by name,
// let time pass. Results are then compared across the places that must agree: the JSON state of
// the store, the save file on disk and the skin the game has applied. Checks made straight after a
// press cover what must happen at once, and those after a wait cover what an animation or the
// roulette finishes later. Car ids come back in the order they were unlocked, which the roulette
// tests use to find the win.
std::vector<int> CarsUnlocked(const json& store) { return store["unlocked"]["car"].get<std::vector<int>>(); }

TEST_F(StoreScreenTest, TheRouletteChargesAndSavesItsResultAtOnceThenRevealsAndAppliesIt) {
  Launch();
  GameController::SetCoinsCount(1000);
  OpenStore();
  Press(kUnlock);

  // Paid and decided in the frame of the press: the won skin is on disk before the spin.
  json store = Store();
  // One car skin costs 300, so 1000 becomes 700 before the spin has shown anything.
  EXPECT_EQ(store["balance"], 700);
  EXPECT_TRUE(store["rouletteRunning"]);
  EXPECT_FALSE(store["canInteract"]);
  const std::vector<int> owned = CarsUnlocked(store);
  ASSERT_EQ(owned.size(), 2u);
  // The default car 0 was unlocked first, so the win is the second entry; the size check above
  // keeps this index valid.
  const int won = owned[1];
  EXPECT_GE(won, 1);
  EXPECT_LE(won, 5) << "a locked tile of the page shown";
  EXPECT_TRUE(OnDisk().IsProductUnlocked(won));
  EXPECT_EQ(store["selected"]["car"], 0) << "selected and applied only when the spin ends";
  EXPECT_EQ(GameController::CarsSkinId(), 0);

  // While it spins, nothing else reacts: a second unlock, closing, tabs, tiles.
  Press(kUnlock);
  Press(kClose);
  Press(kPlacesTab);
  store = Store();
  // A second charge would have left 400.
  EXPECT_EQ(store["balance"], 700);
  EXPECT_TRUE(store["open"]);
  EXPECT_EQ(store["tab"], "car");

  const float started = engine::Time::time();
  // The limit of 6 s is above the longest spin accepted below, 4.6 s, so a slow roulette fails on
  // its duration and a stuck one fails here.
  ASSERT_TRUE(WaitUntil([] { return !StoreUIController::IsRouletteRunning(); }, 6.0f));
  EXPECT_NEAR(engine::Time::time() - started, 4.0f, 0.6f) << "17 steps and a pause, about 4 s";
  store = Store();
  EXPECT_EQ(store["selected"]["car"], won);
  EXPECT_EQ(GameController::CarsSkinId(), won);
  EXPECT_EQ(OnDisk().selectedCharacterSkinId, won);
  // The tile is looked up by product id, so the test does not depend on the order of the tiles.
  const auto tile = std::find_if(store["tiles"].begin(), store["tiles"].end(),
                                 [won](const json& t) { return t["productId"] == won; });
  ASSERT_NE(tile, store["tiles"].end());
  EXPECT_TRUE((*tile)["unlocked"]);
  EXPECT_TRUE((*tile)["selected"]);
}

TEST_F(StoreScreenTest, AKillMidSpinKeepsBothTheChargeAndTheWonSkin) {
  Launch();
  GameController::SetCoinsCount(1000);
  OpenStore();
  Press(kUnlock);
  // The win is random, so it has to be noted before the relaunch in order to recognise it
  // afterwards.
  const int won = CarsUnlocked(Store())[1];
  // One second falls well inside the spin of about four, so the reveal has not run yet.
  Wait(1.0f);
  Cmd({{"cmd", "relaunch"}});
  const json store = Store();
  EXPECT_EQ(store["balance"], 700);
  EXPECT_EQ(CarsUnlocked(store), (std::vector<int>{0, won}));
  EXPECT_EQ(store["selected"]["car"], 0) << "the reveal never ran; a tap on the tile selects it";
  OpenStore();
  // The roulette draws from the page shown, which was the first, so the won tile is found on page
  // 1.
  Press(Tile(1, won));
  EXPECT_EQ(Store()["selected"]["car"], won);
  EXPECT_EQ(GameController::CarsSkinId(), won);
}

TEST_F(StoreScreenTest, WithOneLockedTileLeftTheUnlockIsImmediateAndThenTheButtonHides) {
  Launch();
  // Writing to the saved data unlocks without charging or selecting. Cars 1 to 4 join the default
  // 0, which leaves 5 as the one locked tile on page 1.
  for (int id : {1, 2, 3, 4}) StoreController::savedData().UnlockProduct(id);
  GameController::SetCoinsCount(300);
  OpenStore();
  ASSERT_TRUE(Listed(kUnlock));
  Press(kUnlock);
  // Two frames are far shorter than a spin, so a result that is already there cannot have come
  // from the roulette.
  sim->Step(2);
  json store = Store();
  EXPECT_FALSE(store["rouletteRunning"]) << "no roulette for a single candidate";
  EXPECT_EQ(store["balance"], 0);
  EXPECT_EQ(store["selected"]["car"], 5);
  // Page 2 still holds locked skins, but the button follows the page shown.
  EXPECT_FALSE(Listed(kUnlock));
}

TEST_F(StoreScreenTest, TooFewCoinsOrNoLockedTileOnThePageChangeNothing) {
  Launch();
  // One coin below the price of 300, which is where the "1 MORE" in the button text comes from.
  GameController::SetCoinsCount(299);
  OpenStore();
  // Too few coins: the button looks disabled, takes no tap and says what is missing.
  EXPECT_FALSE(Listed(kUnlock));
  EXPECT_EQ(StoreUIController::instance->unlockRandomPriceText->text(), "NEED 1 MORE");
  // Calls the handler directly, because a press cannot reach a disabled button; the handler has to
  // refuse by itself.
  StoreUIController::UnlockRandomButton();
  json store = Store();
  EXPECT_FALSE(store["rouletteRunning"]);
  EXPECT_EQ(store["balance"], 299);
  EXPECT_EQ(CarsUnlocked(store), (std::vector<int>{0}));

  // Everything owned: the button is gone, and a call to it does nothing either.
  for (int id : {1, 2, 3, 4, 5, 6, 7}) StoreController::savedData().UnlockProduct(id);
  // With 5000 coins the price is no obstacle, so a refusal can only come from having nothing left
  // to unlock.
  GameController::SetCoinsCount(5000);
  // Going to the other tab and back makes the screen look again at what is locked. Each wait lets
  // the preview change end, since input is ignored while it runs.
  Press(kPlacesTab);
  Wait(0.6f);
  Press(kCarsTab);
  Wait(0.6f);
  EXPECT_FALSE(Listed(kUnlock));
  StoreUIController::UnlockRandomButton();
  EXPECT_EQ(Store()["balance"], 5000);
}

TEST_F(StoreScreenTest, ATileTapSelectsAppliesAndSavesTheSkinAndTabsSwitchOnlyToAnotherTab) {
  Launch();
  // Unlocked but not selected, so the taps below are what changes the selection.
  StoreController::savedData().UnlockProduct(2);
  StoreController::savedData().UnlockProduct(11);
  OpenStore();

  Press(Tile(1, 3));  // locked: nothing
  EXPECT_EQ(Store()["selected"]["car"], 0);
  Press(Tile(1, 2));
  EXPECT_EQ(Store()["selected"]["car"], 2);
  EXPECT_EQ(GameController::CarsSkinId(), 2);
  EXPECT_EQ(OnDisk().selectedCharacterSkinId, 2) << "the choice survives a kill";
  EXPECT_FALSE(Store()["canInteract"]) << "the preview changes";
  Wait(0.6f);
  EXPECT_TRUE(Store()["canInteract"]);
  EXPECT_EQ(StoreUIController::PreviewImage()->sprite()->name, "store/car_retro_preview");

  // The selected tile again: applied again, no preview change.
  GameController::SetCarsSkinId(0);
  // The game's skin was just set back to 0 behind the store's back, so its return to 2 proves that
  // the tap applied the skin again.
  Press(Tile(1, 2));
  EXPECT_EQ(GameController::CarsSkinId(), 2);
  // Checked with no wait: a preview change would still be blocking input at this point.
  EXPECT_TRUE(Store()["canInteract"]);

  Press(kCarsTab);  // the tab shown: nothing
  EXPECT_TRUE(Store()["canInteract"]);
  Press(kPlacesTab);
  json store = Store();
  EXPECT_EQ(store["tab"], "environment");
  // Tiles of both pages are counted, not just those of the page on screen.
  EXPECT_EQ(store["tiles"].size(), 6u) << "city, seaside, snow; desert, park, coming soon";
  Wait(0.6f);
  Press(Tile(1, 11));
  EXPECT_EQ(Store()["selected"]["environment"], 11);
  EXPECT_EQ(GameController::EnvironmentSkinId(), 11);
  // Looks at the environment the game has loaded, not just at the stored id.
  EXPECT_EQ(State()["environment"]["name"], "Environment_11");
}

TEST_F(StoreScreenTest, AStoreOpenedOnTheSecondPageShowsItsDotAndItsTilesWithAComingSoonPlaceholder) {
  Launch();
  StoreController::savedData().UnlockProduct(6);
  // Skin 6 is on the second page, and the store opens on the page of the selected skin.
  StoreController::TryToSelectProduct(6);
  OpenStore();
  json store = Store();
  // The page index counts from zero, so 1 is the page that the tiles call "Page2".
  EXPECT_EQ(store["page"], 1);
  int onPage = 0, placeholders = 0;
  for (const json& t : store["tiles"]) {
    onPage += t["page"] == "Page2";
    placeholders += t["comingSoon"].get<bool>();
  }
  // Cars 6 and 7 plus placeholder 100.
  EXPECT_EQ(onPage, 3);
  EXPECT_EQ(placeholders, 1);
  EXPECT_TRUE(Listed(Tile(2, 7)));
  EXPECT_FALSE(Listed(Tile(1, 1))) << "the first page is off screen";
  Press(Tile(2, 100));  // the placeholder is never unlocked: nothing happens
  EXPECT_EQ(Store()["selected"]["car"], 6);
}

TEST_F(StoreScreenTest, ClosingReturnsToTheBoardWhenTheLongestClosingTrackEnds) {
  Launch();
  OpenStore();
  // Taken from the loaded asset, so retiming the closing tracks does not break the test.
  const float back = StoreUIController::instance->animationConfig->BackDuration();
  Press(kClose);
  // The two waits bracket the end: still open 0.15 s before it, closed 0.05 s after it. Closing on
  // a shorter track would fail the first check.
  Wait(back - 0.15f);
  EXPECT_TRUE(Store()["open"]);
  Wait(0.2f);
  EXPECT_FALSE(Store()["open"]);
  EXPECT_EQ(StoreUIController::instance->storeBackground->color(), engine::Color::White());
  EXPECT_TRUE(Listed(kShop));
}

TEST_F(StoreScreenTest, OpeningBloomsTheBackgroundIntoTheSelectedSkinsColour) {
  Launch();
  OpenStore();
  const engine::Color classic = StoreController::GetSelectedProduct(Korvane::UI::StoreProductType::CharacterSkin)
                                    ->StoreBackgroundColor();
  // These are the end values of the opening tracks: the skin's own colour, full scale and an
  // opaque preview.
  EXPECT_EQ(StoreUIController::instance->storeBackground->color(), classic);
  EXPECT_EQ(StoreUIController::instance->storeBackground->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(StoreUIController::instance->previewImage->color().a, 1.0f);
}

TEST_F(StoreScreenTest, AnUnlockRightAfterATapStopsTheRunningPreviewChangeAndShowsTheNewSkin) {
  Launch();
  // Leaves car 5 as the single candidate, so the purchase skips the roulette and its result is
  // known in advance.
  for (int id : {1, 2, 3, 4}) StoreController::savedData().UnlockProduct(id);
  GameController::SetCoinsCount(300);
  OpenStore();
  Press(Tile(1, 3));  // a preview change to the taxi starts
  Cmd({{"cmd", "press"}, {"name", kUnlock}});  // the single locked tile: bought at once
  ASSERT_TRUE(WaitUntil([] { return StoreUIController::CanInteract(); }, 2.0f));
  EXPECT_EQ(StoreUIController::PreviewImage()->sprite()->name, "store/car_police_preview");
  // The interrupted change may have left the image half faded, so the new one has to bring it back
  // to full opacity.
  EXPECT_EQ(StoreUIController::PreviewImage()->color().a, 1.0f);
  // The background must end on the colour of the bought skin 5, not on that of skin 3, whose
  // change was cut short.
  EXPECT_EQ(StoreUIController::instance->storeBackground->color(),
            StoreController::GetProduct(5)->StoreBackgroundColor());
}

TEST_F(StoreScreenTest, TheCoinsButtonPaysOnlyForAWatchedVideo) {
  Launch();
  OpenStore();
  Press(kGetCoins);  // no video loaded yet: nothing happens
  EXPECT_EQ(Store()["balance"], 0);
  LoadVideo();
  Press(kGetCoins);
  // The video was not watched to the end, so the balance stays at 0.
  EndVideo(false);
  EXPECT_EQ(Store()["balance"], 0);
  Press(kGetCoins);
  EndVideo(true);
  const json store = Store();
  EXPECT_EQ(store["balance"], 100);
  // The label has to follow the balance while the store stays open.
  EXPECT_EQ(StoreUIController::instance->coinsAmountText->text(), "100");
}

TEST_F(StoreScreenTest, TheShopMarkerComparesTheCoinsWithThePriceOfWhatIsLeftToUnlock) {
  Launch();
  struct Case {
    std::vector<int> owned;
    int coins;
    bool marker;
  };
  // Unlocks carry over from case to case, so each list repeats or extends the one before;
  // unlocking an id twice has no effect. The marker switches on exactly at the price, 300 while a
  // car is locked and 500 once only places are left.
  const Case cases[] = {
      {{}, 299, false},
      {{}, 300, true},                              // a car skin costs 300
      {{1, 2, 3, 4, 5, 6, 7}, 300, false},          // only places left: 500
      {{1, 2, 3, 4, 5, 6, 7}, 500, true},
      {{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}, 100000, false},  // nothing left
  };
  for (const Case& c : cases) {
    for (int id : c.owned) StoreController::savedData().UnlockProduct(id);
    // Starting from zero makes the collected amount the whole balance, whatever the case before
    // left behind.
    GameController::SetCoinsCount(0);
    GameController::CollectCoins(c.coins);
    EXPECT_EQ(State()["hud"]["shopMarker"], c.marker) << c.coins;
  }
}

}  // namespace
}  // namespace meta_testing
