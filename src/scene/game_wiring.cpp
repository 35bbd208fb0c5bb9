// The game's connections between its layers, held by one App module.
#include "scene/game_wiring.h"

#include "board/board_context.h"
#include "game/game_controller.h"
#include "game/game_events.h"
#include "game/level_controller.h"
#include "game/swipe_counter.h"
#include "game/undo_controller.h"
#include "meta/chest_room_controller.h"
#include "meta/store_controller.h"
#include "platform/app.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "presentation/presentation_context.h"
#include "screens/tutorial_controller.h"
#include "screens/ui_controller.h"

namespace {

using engine::Transform;
using engine::Vector3;

// Connects the game's layers by storing query functions in the board, presentation and game
// contexts and adding handlers to their events. Queries such as the level database or the car skin
// are kept as functions, so a lower layer gets the answer that holds when it asks, not the one at
// connection time. Events go the other way, from the board and the presentation to the
// controllers, and from the game to the screens. One App module runs all three groups in its
// constructor, so each handler is added once per App; a second set would credit every reward
// twice.
void ConnectBoard() {
  BoardContext& board = BoardContext::Current();
  board.database = &GameController::LevelDatabase;
  board.configurations = &GameController::GameConfigurations;
  board.carSkinId = &GameController::CarsSkinId;
  board.environmentSkinId = &GameController::EnvironmentSkinId;
  // Looks the environment up on each call, so no pointer to an earlier one is kept; without one
  // the answer is nullptr.
  board.roadBeyond = [](const Vector3& position, engine::Vector2Int size) -> const Transform* {
    const EnvironmentController* environment = LevelController::Environment();
    return environment != nullptr ? environment->RoadBeyond(position, size) : nullptr;
  };
  board.finishPosition = &LevelController::GetFinishPosition;
  // Gives no target while the environment or its win panel is absent, so the caller must handle an
  // empty optional.
  board.coinTarget = []() -> std::optional<Vector3> {
    const EnvironmentController* environment = LevelController::Environment();
    if (environment == nullptr || environment->EnvironmentWinPanel() == nullptr) return std::nullopt;
    return environment->EnvironmentWinPanel()->CoinGatherPoint();
  };
  board.CarFinished.Add([](MovableController* car) { LevelController::MovableFinished(car); });
  board.KeyPicked.Add([] { GameController::CollectKey(); });
  // A coin that arrives when there is no environment is dropped.
  board.CoinArrived.Add([] {
    if (EnvironmentController* environment = LevelController::Environment()) environment->CollectCoin();
  });
  // The undo history is cleared even without a current level; the swipe count begins only with
  // one.
  board.CarsPlaced.Add([] {
    UndoController::Clear();
    if (const Level* level = LevelController::CurrentLevel()) SwipeCounter::Begin(*level);
  });
}

void ConnectPresentation() {
  PresentationContext& presentation = PresentationContext::Current();
  presentation.RewardCredited.Add([](int coins) { GameController::CollectCoins(coins); });
  // With a stored count of 2, an unwatched video makes it 3 and a watched one makes it 0.
  presentation.RewardVideoAnswered.Add([](bool watched) {
    // The interstitial gate counts the levels since the last reward video.
    if (watched)
      GameController::SetTurnsAfterRewardVideo(0);
    else
      GameController::SetTurnsAfterRewardVideo(GameController::TurnsAfterRewardVideo() + 1);
  });
  presentation.WinContinued.Add([] { GameController::NextLevel(true); });
}

void ConnectGame() {
  GameEvents& game = GameEvents::Current();
  game.CoinsChanged.Add([](int coins) { UIController::SetCoins(coins); });
  game.KeysChanged.Add([](int keys) { UIController::SetKeys(keys); });
  game.LevelChanged.Add([](int level) { UIController::SetLevel(level); });
  game.ShopOfferChanged.Add([] { UIController::CheckShop(); });
  game.ReplayButtonShown.Add([](bool shown) { UIController::SetReplayButtonVisibility(shown); });
  game.SkipButtonShown.Add([](bool shown) { UIController::SetSkipButtonVisibility(shown); });
  game.ShopButtonShown.Add([](bool shown) {
    if (shown)
      UIController::ShowShopButton();
    else
      UIController::HideShopButton();
  });
  game.LevelReady.Add([](const Level& level) { TutorialController::Init(level); });
  // A single slot rather than an event, because the game needs the returned answer.
  game.tutorialExpected = [](const Level& level) { return TutorialController::Expect(level); };
  game.chestRoomAvailable = [] { return Korvane::UI::ChestRoomController::instance != nullptr; };
  // The prize is drawn before the room opens because the room takes it as an argument; `closed` is
  // moved on to the room.
  game.openChestRoom = [](int coins, std::function<void()> closed) {
    Korvane::UI::StoreProduct* prize = Korvane::UI::ChestRoomController::DrawGrandPrize();
    Korvane::UI::ChestRoomController::OpenChestRoom(coins, prize, std::move(closed));
  };
}

// Made once per App: its constructor connects everything.
class Connections final : public engine::AppModule {
 public:
  // The handlers capture nothing, so none of them holds a pointer to this module.
  Connections() {
    ConnectBoard();
    ConnectPresentation();
    ConnectGame();
  }
};

}  // namespace

// Needs a current App, since the pointer is used unchecked.
void GameWiring::Connect() { engine::App::current()->GetOrAddModule<Connections>(); }
