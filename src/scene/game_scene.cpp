// GameScene: loading the data assets, registering templates and building the scene.
#include "scene/game_scene.h"

#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "framework/audio/audio_controller.h"
#include "framework/audio/audio_settings.h"
#include "framework/bootstrap/initialiser.h"
#include "framework/widgets/off_screen_slide.h"
#include "framework/pool/pool_manager.h"
#include "game/game_controller.h"
#include "game/game_settings_keys.h"
#include "game/hint_controller.h"
#include "game/level_controller.h"
#include "game/undo_controller.h"
#include "level/game_configurations_loader.h"
#include "level/level_database_compact.h"
#include "level/level_database_loader.h"
#include "meta/reward_init_modules.h"
#include "meta/store_controller.h"
#include "meta/store_ui_controller.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/builtin_sprites.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/event_system.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/render_settings.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "presentation/camera_controller.h"
#include "presentation/color_palettes.h"
#include "scene/art/palette.h"
#include "scene/board_templates.h"
#include "scene/canvas_orders.h"
#include "scene/environment_templates.h"
#include "scene/game_wiring.h"
#include "scene/house_ads.h"
#include "scene/meta_game_builder.h"
#include "scene/scene_parts.h"
#include "scene/screens_builder.h"
#include "screens/game_ui_controller.h"
#include "screens/help_buttons.h"
#include "screens/main_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"
#include "services/gdpr_controller.h"
#include "services/services_registration.h"
#include "sound/game_audio_controller.h"

using engine::GameObject;
using engine::RectTransformDef;
using engine::TextAnchor;
using engine::Transform;
using Parts = ScenePartsBuilder;

namespace {

using Content = GameScene::Content;

// A round-cornered button with a drop shadow: an icon of the icon font over a short
// caption, both in `ink` on a `face` of its own colour.
engine::Button* HudButton(const std::string& name, Transform* parent, const RectTransformDef& def,
                          const std::string& label, const char* icon, const engine::Color& face, const engine::Color& ink) {
  // Every inner measure is a share of the button's height, so one layout serves all sizes. At 180
  // units the icon is 93.6 high and starts 21.6 below the top, the caption strip is 46.8 high and
  // starts 14.4 above the bottom, which leaves 3.6 between them, and the caption's font size is
  // 30.6 cut to 30.
  engine::Image* image = Parts::Image(name, parent, def, face);
  image->SetSprite("ui/button");
  image->type = engine::Image::Type::Sliced;
  engine::Image* glyph = Parts::Image("Icon", image->transform(),
                                      {.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                       .anchoredPosition = {0.0f, -def.sizeDelta.y * 0.12f},
                                       .sizeDelta = {def.sizeDelta.y * 0.52f, def.sizeDelta.y * 0.52f}},
                                      ink);
  // The icon lets presses through, so they land on the button's own image beneath it.
  glyph->SetSprite(icon);
  glyph->SetRaycastTarget(false);
  Parts::Text("Label", image->transform(),
              {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .pivot = {0.5f, 0.0f},
               .anchoredPosition = {0.0f, def.sizeDelta.y * 0.08f}, .sizeDelta = {0.0f, def.sizeDelta.y * 0.26f}},
              label, static_cast<int>(def.sizeDelta.y * 0.17f), TextAnchor::MiddleCenter, ink)
      ->fontStyle = engine::FontStyle::Bold;
  // The Button joins the face image's object, so a caller can parent further parts to the button's
  // transform and they move with it.
  return image->gameObject()->AddComponent<engine::Button>();
}

// Makes `button` one that slides between `shown` and a place wholly off the screen.
engine::Button* Sliding(engine::Button* button, engine::Vector2 shown, bool startShown) {
  // Returns the same button so that the call can wrap HudButton in one expression. Callers give
  // the same constant as the layout's anchored position and as `shown`; change both together, or
  // the place laid out and the place slid to will differ.
  auto* slide = button->gameObject()->AddComponent<Korvane::OffScreenSlide>();
  slide->shownPlace = shown;
  slide->startShown = startShown;
  return button;
}

// The hint button under the skip button, the undo button under the replay button, and
// the hint's arrow.
void BuildHelpButtons(engine::Canvas* canvas, Transform* panel, const engine::Color& face, const engine::Color& ink) {
  // The component sits on the canvas object rather than on the panel, and it is filled in field by
  // field as the parts are made.
  auto* help = canvas->gameObject()->AddComponent<HelpButtons>();
  help->canvas = canvas;
  // `side` sets the anchors and the pivot at once: 0 pins a button by its own bottom left corner
  // to the panel's, 1 does the same on the right. The position is therefore the gap to that
  // corner, and on the right a negative x moves the button inwards.
  const auto corner = [](float side, engine::Vector2 position) {
    return RectTransformDef{.anchorMin = {side, 0.0f}, .anchorMax = {side, 0.0f}, .pivot = {side, 0.0f},
                            .anchoredPosition = position, .sizeDelta = {150.0f, 150.0f}};
  };
  help->hintButton = Sliding(HudButton("Hint", panel, corner(0.0f, HelpButtons::kHintShown), "HINT", "icon/lightbulb", face, ink),
                             HelpButtons::kHintShown, false);
  help->undoButton = Sliding(HudButton("Undo", panel, corner(1.0f, HelpButtons::kUndoShown), "UNDO", "icon/undo", face, ink),
                             HelpButtons::kUndoShown, false);
  // The handlers hold a bare pointer to the component, so it has to live as long as the buttons
  // do. Both belong to the HUD canvas.
  help->hintButton->onClick.Add([help] { help->HintButton(); });
  help->undoButton->onClick.Add([help] { help->UndoButton(); });
  // The arrow is anchored to the panel's bottom left corner, so an anchored position given to it
  // later counts from there; none is set here. It ignores presses, which keeps it from blocking
  // whatever it points at.
  help->hintArrow = Parts::Image("HintArrow", panel,
                                 {.anchorMin = {0.0f, 0.0f}, .anchorMax = {0.0f, 0.0f}, .sizeDelta = {150.0f, 150.0f}},
                                 art::Hex("#FFE66D"));
  help->hintArrow->SetSprite("icon/chevron_right");
  help->hintArrow->SetRaycastTarget(false);
}

// Builds the HUD from the canvas down, storing each part the controller works with in one of its
// fields, and hands the finished controller to the hub as the last step.
void BuildHud(UIController* hub) {
  engine::CanvasScaler* scaler = nullptr;
  // The settings column's pills (120 units) are the HUD's smallest controls.
  engine::Canvas* canvas = Parts::ScreenCanvas("HudCanvas", CanvasOrders::kHud, &scaler, 120.0f);
  auto* hud = canvas->gameObject()->AddComponent<GameUIController>();
  // Gives the price of what the store could still sell: a character skin while one is locked, an
  // environment skin only when no character skin is left, and -1 when both kinds are used up. A
  // caller must test for -1 before treating the result as a price. The store is asked on each
  // call, so the answer follows unlocks made during play.
  hud->offeredSkinPrice = [] {
    using Korvane::UI::StoreController;
    using Korvane::UI::StoreProductType;
    if (StoreController::GetRandomLockedProduct(StoreProductType::CharacterSkin) != nullptr)
      return StoreController::CharacterSkinPrice();
    if (StoreController::GetRandomLockedProduct(StoreProductType::EnvironmentSkin) != nullptr)
      return StoreController::EnvironmentSkinPrice();
    return -1;
  };
  hud->openStore = [] { Korvane::UI::StoreUIController::OpenStore(); };
  hud->mainCanvas = canvas;
  hud->mainCanvasScaler = scaler;
  // The panel covers the whole canvas and carries the buttons, which are pinned to the screen's
  // corners. The texts, the coin and the keys go into the strip created next.
  hud->mainPanel = engine::RectTransform::Create("Panel", canvas->transform(), Parts::Stretch());
  Transform* panel = hud->mainPanel->transform();
  // Anchored across the top with no extra width, the strip is as wide as the panel and 320 units
  // high. Its children measure down from its top edge; the lowest text, the swipes, ends at 250 +
  // 56 = 306 and so still fits.
  hud->safeAreaPanel = engine::RectTransform::Create(
      "SafeArea", panel, {.anchorMin = {0.0f, 1.0f}, .anchorMax = {1.0f, 1.0f}, .pivot = {0.5f, 1.0f}, .sizeDelta = {0.0f, 320.0f}});
  Transform* safe = hud->safeAreaPanel->transform();
  hud->levelText = Parts::Text("Level", safe, {.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                               .anchoredPosition = {0.0f, -50.0f}, .sizeDelta = {700.0f, 110.0f}},
                               "LEVEL 1", 84, TextAnchor::MiddleCenter);
  hud->levelText->fontStyle = engine::FontStyle::Bold;
  hud->levelText->shadowOffset = {0.0f, -5.0f};
  // The coins: a gold coin and the count, top left.
  engine::Image* coinIcon = Parts::Image("CoinIcon", safe,
                                         {.anchorMin = {0.0f, 1.0f}, .anchorMax = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f},
                                          .anchoredPosition = {48.0f, -62.0f}, .sizeDelta = {84.0f, 84.0f}},
                                         engine::Color::White());
  coinIcon->SetSprite("ui/coin");
  coinIcon->SetRaycastTarget(false);
  // Starts at x 148, which is the icon's left edge at 48 plus its width of 84 and a gap of 16. The
  // count is read through a static call, because the scene's GameController component is only
  // added after the HUD is built.
  hud->coinsAmountText = Parts::Text("Coins", safe,
                                     {.anchorMin = {0.0f, 1.0f}, .anchorMax = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f},
                                      .anchoredPosition = {148.0f, -62.0f}, .sizeDelta = {260.0f, 84.0f}},
                                     std::to_string(GameController::CoinsCount()), 62, TextAnchor::MiddleLeft,
                                     art::Hex("#FFC300"));
  hud->coinsAmountText->fontStyle = engine::FontStyle::Bold;
  hud->coinsAmountText->shadowOffset = {0.0f, -4.0f};
  // The factor i - 1 centres the row: the keys land at x -110, 0 and 110, and at 80 units wide
  // they stand 30 apart.
  for (int i = 0; i < 3; ++i) {
    engine::Image* key = Parts::Image("Key" + std::to_string(i), safe,
                                      {.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f},
                                       .anchoredPosition = {110.0f * static_cast<float>(i - 1), -210.0f},
                                       .sizeDelta = {80.0f, 80.0f}},
                                      hud->inactiveKeyColor);
    key->SetSprite("icon/key");
    key->SetRaycastTarget(false);
    // A zero scale hides the key while its object stays active, so it appears as soon as its scale
    // is raised.
    key->transform()->SetLocalScale(engine::vec3::zero);
    hud->keys[i] = key;
    hud->topRow.push_back(key->rectTransform());
  }
  // The row now holds six rectangles: three keys, the level text, the coin icon and the coin
  // count. The coin icon has no field of its own in this builder, so a part added to the top row
  // has to be listed here too. The swipes text is left out.
  hud->topRow.insert(hud->topRow.end(), {hud->levelText->rectTransform(), coinIcon->rectTransform(),
                                         hud->coinsAmountText->rectTransform()});
  // The swipes against par (and the best result once there is one): right-aligned under
  // the shop button, clear of the settings and pause buttons on the left.
  hud->swipesText = Parts::Text("Swipes", safe, {.anchorMin = {1.0f, 1.0f}, .anchorMax = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f},
                                                 .anchoredPosition = {-40.0f, -250.0f}, .sizeDelta = {640.0f, 56.0f}},
                                "", 40, TextAnchor::MiddleRight);
  hud->swipesText->fontStyle = engine::FontStyle::Bold;
  hud->swipesText->shadowOffset = {0.0f, -3.0f};
  hud->swipesText->SetRaycastTarget(false);
  // Light faces with deep blue ink stand out over the dark roads.
  const engine::Color face = art::Hex("#F8F9FA"), ink = art::Hex("#22223B");
  // Replay and skip share a size and mirror each other in the bottom corners. Both begin off the
  // screen, since the last argument is false.
  hud->replayButton = Sliding(HudButton("Replay", panel,
                                        {.anchorMin = {1.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .pivot = {1.0f, 0.0f},
                                         .anchoredPosition = GameUIController::kReplayShown, .sizeDelta = {180.0f, 180.0f}},
                                        "REPLAY", "icon/refresh", face, ink),
                              GameUIController::kReplayShown, false);
  hud->skipButton = Sliding(HudButton("Skip", panel,
                                      {.anchorMin = {0.0f, 0.0f}, .anchorMax = {0.0f, 0.0f}, .pivot = {0.0f, 0.0f},
                                       .anchoredPosition = GameUIController::kSkipShown, .sizeDelta = {180.0f, 180.0f}},
                                      "SKIP", "icon/forward", face, ink),
                            GameUIController::kSkipShown, false);
  // Unlike the buttons above, the shop button starts in its shown place.
  hud->shopButton = Sliding(HudButton("Shop", panel,
                                      {.anchorMin = {1.0f, 1.0f}, .anchorMax = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f},
                                       .anchoredPosition = GameUIController::kShopShown, .sizeDelta = {144.0f, 144.0f}},
                                      "SHOP", "icon/cart", art::Hex("#FFC300"), art::Hex("#22223B")),
                            GameUIController::kShopShown, true);
  // As a child of the shop button the marker slides along with it. It ignores presses, so a tap on
  // the circle still reaches the button, and it stays inactive until something switches it on.
  engine::Image* marker = Parts::Image("RedCircle", hud->shopButton->transform(),
                                       {.anchorMin = {0.0f, 1.0f}, .anchorMax = {0.0f, 1.0f}, .anchoredPosition = {10.0f, -10.0f},
                                        .sizeDelta = {44.0f, 44.0f}},
                                       art::Hex("#E63946"));
  marker->SetSprite("ui/circle");
  marker->SetRaycastTarget(false);
  hud->shopRedCircle = marker->gameObject();
  hud->shopRedCircle->SetActive(false);
  hud->replayButton->onClick.Add([hud] { hud->ReplayButton(); });
  hud->skipButton->onClick.Add([hud] { hud->SkipButton(); });
  hud->shopButton->onClick.Add([hud] { hud->ShopButton(); });
  // The help buttons use the same panel and colours as replay and skip, so they have to be built
  // after both are defined.
  BuildHelpButtons(canvas, panel, face, ink);
  hub->gameUI = hud;
}

void BuildScreens(UIController* hub) {
  // A fully transparent image over the whole screen gives the touch handler an area to receive
  // presses. Its raycast target is left on, unlike that of the decorative images.
  engine::Canvas* touch = Parts::ScreenCanvas("TouchCanvas", CanvasOrders::kTouch);
  engine::Image* surface = Parts::Image("TouchSurface", touch->transform(), Parts::Stretch(), engine::Color::Clear());
  surface->gameObject()->AddComponent<UITouchHandler>();

  BuildHud(hub);

  // The start screen is built in full even though its canvas is switched off below, so the hub's
  // pointer to it and the controller's fields are set.
  engine::CanvasScaler* scaler = nullptr;
  engine::Canvas* main = Parts::ScreenCanvas("MainCanvas", CanvasOrders::kStart, &scaler);
  auto* start = main->gameObject()->AddComponent<MainUIController>();
  start->mainCanvas = main;
  start->mainCanvasScaler = scaler;
  start->mainPanel = engine::RectTransform::Create("Panel", main->transform(), Parts::Stretch());
  // The field keeps the text's rectangle, not the text itself, hence the call at the end of the
  // chain.
  start->tapToPlayText = Parts::Text("TapToPlay", start->mainPanel->transform(),
                                     {.anchorMin = {0.5f, 0.3f}, .anchorMax = {0.5f, 0.3f}, .sizeDelta = {800.0f, 120.0f}},
                                     "TAP TO PLAY", 70, TextAnchor::MiddleCenter)
                             ->rectTransform();
  main->SetEnabled(false);  // the board's own start panel greets the player
  hub->mainUI = start;

  engine::Canvas* fade = Parts::ScreenCanvas("FadeCanvas", CanvasOrders::kBlackFade);
  hub->blackFadeCanvas = fade;
  hub->blackFadePanel = Parts::Image("BlackFade", fade->transform(), Parts::Stretch(), engine::Color::Black());
}

// The backdrop is created first so that the message is drawn over it.
void BuildNoLevelsMessage() {
  engine::Canvas* canvas = Parts::ScreenCanvas("NoLevelsCanvas", CanvasOrders::kNoLevels);
  Parts::Image("Backdrop", canvas->transform(), Parts::Stretch(), art::Hex("#22223BE6"));
  Parts::Text("Message", canvas->transform(), Parts::Stretch(), GameScene::NO_LEVELS_MESSAGE, 56, TextAnchor::MiddleCenter);
}

void BuildScene(const Content& content) {
  GameWiring::Connect();
  // The bootstrap object comes first: its services (tween runner, scene loader) run
  // before everything else in every phase.
  GameObject* bootstrap = GameObject::Create("Bootstrap");
  engine::RectTransform* system = engine::RectTransform::Create("SystemCanvas", bootstrap->transform());
  system->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = CanvasOrders::kSystem;
  auto* initialiser = bootstrap->AddComponent<Korvane::Initialiser>();
  // Only the address is kept, so the settings object has to outlive the initialiser.
  initialiser->initSettings = &Korvane::ProjectInitSettings::Loaded();
  initialiser->systemCanvas = system->transform();
  GameObject* audio = GameObject::Create("Audio", bootstrap->transform());
  audio->AddComponent<Korvane::AudioController>()->audioSettings = Korvane::AudioSettings::LoadDefault();

  // The consent panel shows itself when the advertising settings ask and nobody answered.
  GDPRController* consent = GDPRController::Build();

  GameObject* events = GameObject::Create("EventSystem");
  auto* eventSystem = events->AddComponent<engine::EventSystem>();

  GameObject* pools = GameObject::Create("PoolManager");
  auto* manager = pools->AddComponent<Korvane::Core::PoolManager>();
  // Both pools name templates that BoardTemplates registers. RegisterLoaded does that before it
  // registers the scene, so the names are known by the time this runs.
  manager->poolsList.push_back(std::make_unique<Korvane::Core::Pool>(
      Korvane::Core::PoolSettings("Key", BoardTemplates::KEY_TEMPLATE, 1, true)));
  manager->poolsList.push_back(std::make_unique<Korvane::Core::Pool>(
      Korvane::Core::PoolSettings("coins", BoardTemplates::COIN_TEMPLATE, 30, true)));
  // The store model before the game controller (its launch asks the store), with the
  // store screen and the chest room.
  MetaGameBuilder::Build();
  HouseAds::Install();

  // The camera hangs under a rig of its own. The 58 degree downward tilt is on the camera, so the
  // rig stays unrotated and moving it shifts the view along the world's axes.
  GameObject* rig = GameObject::Create("CameraRig");
  GameObject* cameraObject = GameObject::Create("MainCamera", rig->transform());
  cameraObject->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // Starts from the controller's own constant, so the first view agrees with the zoomed state that
  // the controller defines.
  camera->SetFieldOfView(CameraController::kZoomedFieldOfView);
  camera->SetFarClipPlane(400.0f);
  cameraObject->transform()->SetEulerAngles({58.0f, 0.0f, 0.0f});
  cameraObject->AddComponent<CameraController>();
  // `light` is a reference to the current settings, so these assignments take effect on them
  // directly. The direction is the way the light travels: to the right, down and slightly forward,
  // which puts the sun about 50 degrees above the horizon.
  engine::RenderSettings& light = engine::RenderSettings::Current();
  // A warm sun from the left, a little in front (faces towards the camera catch it), a
  // cool sky, a gentle haze far away.
  light.sunDirection = {0.6f, -0.75f, 0.2f};
  light.fog = true;

  GameObject* gameAudio = GameObject::Create("GameAudio");
  auto* music = gameAudio->AddComponent<engine::AudioSource>();
  // Keeps the source silent when the scene starts; the audio controller is given the source to
  // play.
  music->SetPlayOnAwake(false);
  gameAudio->AddComponent<GameAudioController>()->backgroundMusic = music;

  GameObject* hubObject = GameObject::Create("UIController");
  // The hub comes before its screens because each builder writes its results into it.
  // ScreensBuilder also needs the consent panel made earlier, and it gets a bare pointer to the
  // tutorials, which stay alive through the content held by the scene's registration.
  auto* hub = hubObject->AddComponent<UIController>();
  BuildScreens(hub);
  ScreensBuilder::Build(hub, consent, content.tutorials.get());

  Transform* environmentRoot = GameObject::Create("EnvironmentRoot")->transform();
  GameObject* game = GameObject::Create("GameController");
  auto* controller = game->AddComponent<GameController>();
  // The controller shares the loaded data instead of copying it, so building the scene again reads
  // no level or configuration files.
  controller->levelDatabase = content.database;
  controller->gameConfigurations = content.configurations;
  controller->eventSystem = eventSystem;
  controller->isRelease = content.release;
  // These components share the GameController's object, and they are added after the controller's
  // own fields have been filled in.
  game->AddComponent<LevelController>()->environmentRoot = environmentRoot;
  game->AddComponent<LevelPoolHandler>();
  game->AddComponent<LevelObjectsSpawner>();
  game->AddComponent<UndoController>();
  game->AddComponent<HintController>();

  // An empty database does not stop the build: the whole scene is there, and the message is added
  // as one more canvas.
  if (content.database->LevelsCount() == 0) BuildNoLevelsMessage();
}

}  // namespace

// The folder is fixed at build time by a macro. LoadData falls back on it only when no path has
// been set.
std::string GameScene::DefaultDataAssetsPath() { return UNPARK_DATA_ASSETS_DIR; }

// Loading and registering are separate steps: LoadData reads the levels and configurations into a
// Content, and RegisterLoaded turns that into templates and a scene that can be loaded by name.
void GameScene::Register(bool release) { RegisterLoaded(LoadData(release)); }

GameScene::Content GameScene::LoadData(bool release) {
  // A path set beforehand wins. This has to come before any file name is joined below, since those
  // all start from this folder.
  if (engine::Application::dataAssetsPath().empty()) engine::Application::SetDataAssetsPath(DefaultDataAssetsPath());
  GameSettingsKeys::Declare();
  const std::string& assets = engine::Application::dataAssetsPath();
  Content content;
  content.release = release;
  // The loader gets two places, the level file among the data assets and the compact one among the
  // streaming assets. The result is shared as const, so the board templates, the controller and
  // the scene can all hold it and none can change it.
  content.database =
      std::make_shared<const LevelDatabase>(LoadLevels(engine::Files::Join(assets, LEVELS_FILE),
                                                       engine::Files::Join(engine::Application::streamingAssetsPath(),
                                                                           LEVELS_COMPACT_FILE)));
  content.configurations = std::make_shared<const GameConfigurations>(
      LoadGameConfigurations(engine::Files::Join(assets, CONFIGURATIONS_FILE)));
  return content;
}

// Content is taken by value because it is completed here before being stored. The data assets path
// must already be set, as the palettes are read from it; LoadData sees to that.
void GameScene::RegisterLoaded(Content content) {
  const std::string& assets = engine::Application::dataAssetsPath();
  engine::BuiltinSprites::Register();
  BoardTemplates::Register(content.database);
  EnvironmentTemplates::Register(
      std::make_shared<const ColorPalettes>(LoadColorPalettes(engine::Files::Join(assets, PALETTES_FILE))));
  MetaGameBuilder::Register();
  // The services' and rewards' bootstrap modules, data assets, screens and scenes.
  RegisterServices();
  Korvane::RegisterRewardInitModules();
  // Needs the loaded database, and must come before the scene is registered: the registration
  // copies `content`, so tutorials set later would be missing from that copy and the screens would
  // be given null.
  content.tutorials = ScreensBuilder::LoadTutorials(*content.database);
  // Runs after the registrations above, since a template added later would be reported as missing.
  // A gap is only logged, and the launch goes on.
  for (const std::string& missing : UnregisteredTemplates(*content.database))
    engine::Log::Error("[GameScene]: no template is built for \"" + missing + "\"");
  // Nothing is built yet. The function owns its copy of the content, which keeps the data alive
  // and lets the scene be loaded more than once from the same data.
  engine::SceneManager::RegisterScene(SCENE_NAME, [content] { BuildScene(content); });
}

// The order matters: the scene can be loaded by name only once Register has made that name known.
void GameScene::Launch(bool release) {
  Register(release);
  engine::SceneManager::LoadSceneImmediate(SCENE_NAME);
}
