// ScreensBuilder: tutorial canvas, settings column, pause button, level-complete and
// settings screens.
#include "scene/screens_builder.h"

#include <string>

#include "framework/widgets/aspect_layout.h"
#include "framework/widgets/off_screen_slide.h"
#include "level/level_database.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/text.h"
#include "scene/art/palette.h"
#include "scene/canvas_orders.h"
#include "scene/scene_parts.h"
#include "screens/game_ui_controller.h"
#include "screens/main_ui_controller.h"
#include "screens/no_ads_button.h"
#include "screens/pause_ui_controller.h"
#include "screens/purchase_notice.h"
#include "screens/settings_panel.h"
#include "screens/settings_ui_controller.h"
#include "screens/sound_toggle_button.h"
#include "screens/tutorial_controller.h"
#include "screens/tutorial_database.h"
#include "screens/ui_controller.h"
#include "screens/vibration_toggle_button.h"
#include "screens/win_ui_controller.h"
#include "services/iap_settings.h"

using engine::RectTransformDef;
using engine::TextAnchor;
using engine::Transform;
using Parts = ScenePartsBuilder;

namespace {

const engine::Color& Face() {
  static const engine::Color face = art::Hex("#F8F9FA");
  return face;
}
const engine::Color& Ink() {
  static const engine::Color ink = art::Hex("#22223B");
  return ink;
}

// A rectangle anchored and pivoted at its parent's top-left corner.
RectTransformDef TopLeft(engine::Vector2 position, engine::Vector2 size) {
  return {.anchorMin = {0.0f, 1.0f}, .anchorMax = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .anchoredPosition = position,
          .sizeDelta = size};
}

RectTransformDef Centered(engine::Vector2 position, engine::Vector2 size) {
  return {.anchoredPosition = position, .sizeDelta = size};
}

engine::Image* Icon(Transform* parent, const RectTransformDef& def, const char* sprite, const engine::Color& color) {
  engine::Image* icon = Parts::Image("Icon", parent, def, color);
  icon->SetSprite(sprite);
  icon->SetRaycastTarget(false);
  return icon;
}

// A round button with one icon.
engine::Button* RoundButton(const std::string& name, Transform* parent, const RectTransformDef& def, const char* icon) {
  engine::Image* face = Parts::Image(name, parent, def, Face());
  face->SetSprite("ui/button_circle");
  face->type = engine::Image::Type::Sliced;
  const float side = def.sizeDelta.y * 0.56f;
  Icon(face->transform(), Centered({0.0f, 0.0f}, {side, side}), icon, Ink());
  return face->gameObject()->AddComponent<engine::Button>();
}

// A pill: an icon on the left, a caption beside it. `iconOut` gets the icon's image.
engine::Button* PillButton(const std::string& name, Transform* parent, const RectTransformDef& def, const char* icon,
                           const std::string& label, const engine::Color& face, const engine::Color& ink,
                           engine::Image** iconOut = nullptr) {
  engine::Image* image = Parts::Image(name, parent, def, face);
  image->SetSprite("ui/button");
  image->type = engine::Image::Type::Sliced;
  const float h = def.sizeDelta.y;
  engine::Image* glyph = Icon(image->transform(),
                              {.anchorMin = {0.0f, 0.5f}, .anchorMax = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                               .anchoredPosition = {h * 0.22f, 0.0f}, .sizeDelta = {h * 0.6f, h * 0.6f}},
                              icon, ink);
  engine::Text* caption = Parts::Text("Label", image->transform(),
                                      {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .pivot = {0.0f, 0.5f},
                                       .anchoredPosition = {h * 0.95f, 0.0f}, .sizeDelta = {-h * 1.05f, 0.0f}},
                                      label, static_cast<int>(h * 0.3f), TextAnchor::MiddleLeft, ink);
  caption->fontStyle = engine::FontStyle::Bold;
  caption->SetRaycastTarget(false);
  if (iconOut != nullptr) *iconOut = glyph;
  return image->gameObject()->AddComponent<engine::Button>();
}

// Puts the switch `Switch` on `button`, its picture on `icon` ("icon/NAME" while on,
// "icon/NAME_off" while off); a click switches it.
template <class Switch>
void AddSwitch(engine::Button* button, engine::Image* icon, const std::string& sprite) {
  auto* toggle = button->gameObject()->AddComponent<Switch>();
  toggle->imageRef = icon;
  toggle->activeSprite = "icon/" + sprite;
  toggle->disableSprite = "icon/" + sprite + "_off";
  button->onClick.Add([toggle] { toggle->SwitchState(); });
}

// The pointer: a white hand over its own soft shadow, faded as one by its group. The
// pivot sits on the finger's tip, so the tip travels along the car.
void BuildTutorial(const TutorialDatabase* tutorials) {
  engine::CanvasScaler* scaler = nullptr;
  engine::Canvas* canvas = Parts::ScreenCanvas("TutorialCanvas", CanvasOrders::kTutorial, &scaler);
  engine::GameObject* object = canvas->gameObject();
  engine::RectTransform* pointer = engine::RectTransform::Create(
      "Pointer", canvas->transform(),
      {.anchorMin = {0.0f, 0.0f}, .anchorMax = {0.0f, 0.0f}, .pivot = {0.38f, 0.93f}, .sizeDelta = {210.0f, 210.0f}});
  auto* group = pointer->gameObject()->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.0f);
  group->SetBlocksRaycasts(false);
  Icon(pointer->transform(), {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .anchoredPosition = {8.0f, -10.0f},
                              .sizeDelta = {16.0f, 16.0f}},
       "icon/hand", art::Hex("#22223B99"))
      ->gameObject()
      ->SetName("Shadow");
  Icon(pointer->transform(), {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {0.0f, 0.0f}},
       "icon/hand", engine::Color::White())
      ->gameObject()
      ->SetName("Hand");
  engine::ConstructionScope scope;  // the references before Awake
  auto* tutorial = object->AddComponent<TutorialController>();
  tutorial->database = tutorials;
  tutorial->tutorialCanvas = canvas;
  tutorial->tutorialCanvasRect = engine::RectTransform::Of(object);
  tutorial->pointerImage = pointer;
  tutorial->pointerGroup = group;
  canvas->SetEnabled(false);
}

// The settings button under the coins, its column of switches and service buttons, and
// the pause button beside it.
void BuildSettingsColumn(GameUIController* hud, GDPRController* consent) {
  Transform* safe = hud->safeAreaPanel != nullptr ? hud->safeAreaPanel->transform() : hud->mainPanel->transform();
  constexpr float kButton = 130.0f;
  engine::Button* cog = RoundButton("Settings", safe, TopLeft({40.0f, -170.0f}, {kButton, kButton}), "icon/cog");
  engine::Button* pause = RoundButton("Pause", safe, TopLeft({200.0f, -170.0f}, {kButton, kButton}), "icon/pause");
  pause->onClick.Add([hud] { hud->PauseButton(); });
  hud->topRow.push_back(engine::RectTransform::Of(cog->gameObject()));
  hud->topRow.push_back(engine::RectTransform::Of(pause->gameObject()));

  // The top row draws over the bottom buttons, so the open column covers the skip and
  // hint buttons where it reaches them (a phone on its side) instead of lying under them.
  safe->SetAsLastSibling();
  engine::RectTransform* column = engine::RectTransform::Create("SettingsColumn", safe, Parts::Stretch());
  engine::ConstructionScope scope;  // the panel and the switches wake with their fields set
  auto* panel = column->gameObject()->AddComponent<SettingsPanel>();
  panel->settingsButton = engine::RectTransform::Of(cog->gameObject());
  panel->topPanelPadding = 24.0f;
  panel->bottomElementPaddings = 18.0f;
  panel->elementDelay = 0.05f;
  panel->elementMovementDuration = 0.3f;
  panel->GDPR = consent;
  cog->onClick.Add([panel] { panel->SettingsButton(); });
  engine::Image* cover = Parts::Image("Cover", column->transform(), TopLeft({0.0f, 0.0f}, {0.0f, 0.0f}), engine::Color::Clear());
  cover->gameObject()->SetActive(false);
  panel->cover = cover->rectTransform();

  const engine::Vector2 size{430.0f, 120.0f};
  const auto entry = [&](const char* name, const char* icon, const char* label, engine::Image** iconOut = nullptr) {
    engine::Button* button = PillButton(name, column->transform(), TopLeft({-size.x, 0.0f}, size), icon, label,
                                        Face(), Ink(), iconOut);
    button->gameObject()->AddComponent<Korvane::OffScreenSlide>();
    SettingsPanel::SettingsButtonInfo info;
    info.buttonTransform = engine::RectTransform::Of(button->gameObject());
    panel->settingsButtonsInfo.push_back(std::move(info));
    return button;
  };
  engine::Image* soundIcon = nullptr;
  engine::Button* sound = entry("Sound", "icon/volume", "SOUND", &soundIcon);
  AddSwitch<SoundToggleButton>(sound, soundIcon, "volume");
  engine::Image* vibrationIcon = nullptr;
  engine::Button* vibration = entry("Vibration", "icon/vibration", "VIBRATION", &vibrationIcon);
  AddSwitch<VibrationToggleButton>(vibration, vibrationIcon, "vibration");

  engine::Button* noAds = entry("NoAds", "icon/no_ads", "NO ADS");
  noAds->gameObject()->AddComponent<NoAdsButton>();
  noAds->onClick.Add([panel] { panel->NoAdsSettingsButton(); });
  entry("Restore", "icon/refresh", "RESTORE")->onClick.Add([panel] { panel->RestorePurchasesButton(); });
  engine::Button* rateUs = entry("RateUs", "icon/star", "RATE US");
  rateUs->onClick.Add([panel] { panel->RateUsButton(); });
  // Without a store page (no store on this platform) there is nothing to rate.
  if (IAPSettings::Loaded().storePageLink.empty()) {
    panel->settingsButtonsInfo.back().isEnabled = false;
    rateUs->gameObject()->SetActive(false);
  }
  entry("Privacy", "icon/shield", "PRIVACY")->onClick.Add([panel] { panel->GDPRButton(); });
}

// How a purchase or a restore ended: a dark pill in the middle of the HUD, over the board
// and the open column, taking no taps.
void BuildPurchaseNotice(GameUIController* hud) {
  engine::Image* pill = Parts::Image("PurchaseNotice", hud->mainPanel->transform(), Centered({0.0f, 0.0f}, {900.0f, 140.0f}),
                                     art::Hex("#22223BE6"));
  pill->SetSprite("ui/button");
  pill->type = engine::Image::Type::Sliced;
  pill->SetRaycastTarget(false);
  engine::Text* line = Parts::Text("Label", pill->transform(), Parts::Stretch(), "", 50, TextAnchor::MiddleCenter, Face());
  line->fontStyle = engine::FontStyle::Bold;
  line->SetRaycastTarget(false);
  engine::ConstructionScope scope;
  auto* notice = pill->gameObject()->AddComponent<PurchaseNotice>();
  notice->text = line;
  notice->group = pill->gameObject()->AddComponent<engine::CanvasGroup>();
  notice->group->SetBlocksRaycasts(false);
}

// The level-complete screen: a dim backdrop that continues on a tap, and the content
// block (title, the pending coins, the ten-fold video button, the pulsing label) that
// slides up into the middle.
void BuildWinScreen(UIController* hub) {
  engine::CanvasScaler* scaler = nullptr;
  // Its least control is the video button (140 units): kept 7 mm tall, the 980-unit card
  // still fits a short landscape phone.
  engine::Canvas* canvas = Parts::ScreenCanvas("WinCanvas", CanvasOrders::kLevelComplete, &scaler, 140.0f);
  // The panel grows from nothing; this unscaled cover keeps taps off the board meanwhile,
  // or a tap in the win stage would move on under the screen with its reward uncredited.
  Parts::Image("Cover", canvas->transform(), Parts::Stretch(), engine::Color::Clear());
  engine::RectTransform* panel = engine::RectTransform::Create("Panel", canvas->transform(), Parts::Stretch());
  panel->transform()->SetLocalScale(engine::vec3::zero);
  engine::Image* backdrop = Parts::Image("Backdrop", panel->transform(), Parts::Stretch(), art::Hex("#0D0D1AB3"));
  auto* continueButton = backdrop->gameObject()->AddComponent<engine::Button>();

  engine::RectTransform* holder = engine::RectTransform::Create(
      "Holder", panel->transform(), Centered({0.0f, WinUIController::kHiddenHolderY}, {860.0f, 980.0f}));
  auto* group = holder->gameObject()->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.0f);
  Transform* h = holder->transform();
  engine::Image* card = Parts::Image("Card", h, Parts::Stretch(), art::Hex("#22223B"));
  card->SetSprite("ui/rounded_large");
  card->type = engine::Image::Type::Sliced;
  card->SetRaycastTarget(false);
  engine::Text* title = Parts::Text("Title", h, Centered({0.0f, 360.0f}, {800.0f, 130.0f}), WinUIController::kCompleteTitle,
                                    82, TextAnchor::MiddleCenter);
  title->fontStyle = engine::FontStyle::Bold;
  title->shadowOffset = {0.0f, -5.0f};
  title->SetRaycastTarget(false);
  engine::RectTransform* reward = engine::RectTransform::Create("Reward", h, Centered({0.0f, 0.0f}, {800.0f, 560.0f}));
  Transform* r = reward->transform();
  Icon(r, Centered({0.0f, 190.0f}, {160.0f, 160.0f}), "icon/trophy", art::Hex("#FFC300"))->gameObject()->SetName("Trophy");
  engine::Image* coin = Parts::Image("Coin", r, Centered({-120.0f, 10.0f}, {120.0f, 120.0f}), engine::Color::White());
  coin->SetSprite("ui/coin");
  coin->SetRaycastTarget(false);
  engine::Text* amount = Parts::Text("Coins", r, Centered({180.0f, 10.0f}, {420.0f, 130.0f}), "+0", 96,
                                     TextAnchor::MiddleLeft, art::Hex("#FFC300"));
  amount->fontStyle = engine::FontStyle::Bold;
  amount->shadowOffset = {0.0f, -5.0f};
  amount->SetRaycastTarget(false);
  engine::Button* x10 = PillButton("X10Button", r, Centered({0.0f, -180.0f}, {520.0f, 140.0f}), "icon/video", "x10 COINS",
                                   art::Hex("#2EC4B6"), engine::Color::White());
  // Without a pending reward (the pause menu) a play sign stands in the middle.
  engine::Image* resume = Icon(h, Centered({0.0f, 20.0f}, {260.0f, 260.0f}), "icon/play", art::Hex("#2EC4B6"));
  resume->gameObject()->SetName("Resume");

  engine::Text* tap = Parts::Text("TapToContinue", h, Centered({0.0f, -380.0f}, {800.0f, 90.0f}), "TAP TO CONTINUE", 54,
                                  TextAnchor::MiddleCenter);
  tap->SetRaycastTarget(false);

  engine::ConstructionScope scope;
  auto* screen = canvas->gameObject()->AddComponent<WinUIController>();
  screen->mainCanvas = canvas;
  screen->mainCanvasScaler = scaler;
  screen->mainPanel = panel;
  screen->coinsAmountText = amount;
  screen->tapToContinueText = tap->rectTransform();
  screen->holderCanvasGroup = group;
  screen->holderTransform = holder;
  screen->titleText = title;
  screen->rewardBlock = reward->gameObject();
  screen->pauseBlock = resume->gameObject();
  continueButton->onClick.Add([screen] { screen->TapToContinue(); });
  x10->onClick.Add([screen] { screen->GetX10Button(); });
  hub->winUI = screen;
}

// The pause screen: a dim over everything that keeps taps off the game, and a card with
// the title and the three pills (Resume, Replay level, Settings).
void BuildPauseScreen(UIController* hub) {
  engine::CanvasScaler* scaler = nullptr;
  constexpr float kPill = 150.0f;
  engine::Canvas* canvas = Parts::ScreenCanvas("PauseCanvas", CanvasOrders::kPause, &scaler, kPill);
  engine::RectTransform* panel = engine::RectTransform::Create("Panel", canvas->transform(), Parts::Stretch());
  Parts::Image("Dim", panel->transform(), Parts::Stretch(), art::Hex("#0D0D1AB3"));
  engine::Image* card = Parts::Image("Card", panel->transform(), Centered({0.0f, 0.0f}, {760.0f, 860.0f}), art::Hex("#22223B"));
  card->SetSprite("ui/rounded_large");
  card->type = engine::Image::Type::Sliced;
  card->SetRaycastTarget(false);
  Transform* c = card->transform();
  engine::Text* title = Parts::Text("Title", c, Centered({0.0f, 300.0f}, {700.0f, 130.0f}), "PAUSED", 90, TextAnchor::MiddleCenter);
  title->fontStyle = engine::FontStyle::Bold;
  title->shadowOffset = {0.0f, -5.0f};
  title->SetRaycastTarget(false);
  const engine::Vector2 pill{600.0f, kPill};
  engine::Button* resume = PillButton("Resume", c, Centered({0.0f, 110.0f}, pill), "icon/play", "RESUME",
                                      art::Hex("#2EC4B6"), engine::Color::White());
  engine::Button* replay = PillButton("Replay", c, Centered({0.0f, -70.0f}, pill), "icon/refresh", "REPLAY LEVEL", Face(), Ink());
  engine::Button* settings = PillButton("Settings", c, Centered({0.0f, -250.0f}, pill), "icon/cog", "SETTINGS", Face(), Ink());

  engine::ConstructionScope scope;
  auto* screen = canvas->gameObject()->AddComponent<PauseUIController>();
  screen->mainCanvas = canvas;
  screen->mainCanvasScaler = scaler;
  screen->mainPanel = panel;
  screen->resumeButton = resume;
  screen->replayButton = replay;
  screen->settingsButton = settings;
  screen->card = card->rectTransform();
  resume->onClick.Add([screen] { screen->ResumeButton(); });
  replay->onClick.Add([screen] { screen->ReplayButton(); });
  settings->onClick.Add([screen] { screen->SettingsButton(); });
  hub->pauseUI = screen;
}

// The full-screen settings screen: the two switches, the privacy button (the consent
// scene) and a close button (the hub's CloseSettings).
void BuildSettingsScreen(UIController* hub) {
  engine::CanvasScaler* scaler = nullptr;
  constexpr float kTarget = 132.0f;  // the close button, the least control
  engine::Canvas* canvas = Parts::ScreenCanvas("SettingsCanvas", CanvasOrders::kSettings, &scaler, kTarget);
  engine::RectTransform* panel = engine::RectTransform::Create("Panel", canvas->transform(), Parts::Stretch());
  // Opaque: the pause card's pills under it read through as more entries otherwise.
  Parts::Image("Background", panel->transform(), Parts::Stretch(), art::Hex("#22223B"));
  Transform* p = panel->transform();
  const RectTransformDef titlePlace{.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                    .anchoredPosition = {0.0f, -140.0f}, .sizeDelta = {800.0f, 130.0f}};
  engine::Text* title = Parts::Text("Title", p, titlePlace, "SETTINGS", 84, TextAnchor::MiddleCenter);
  title->fontStyle = engine::FontStyle::Bold;
  const engine::Vector2 row{640.0f, 150.0f};
  engine::Image* soundIcon = nullptr;
  engine::Button* sound = PillButton("Sound", p, Centered({0.0f, 300.0f}, row), "icon/volume", "SOUND", Face(), Ink(),
                                     &soundIcon);
  engine::Image* vibrationIcon = nullptr;
  engine::Button* vibration = PillButton("Vibration", p, Centered({0.0f, 100.0f}, row), "icon/vibration", "VIBRATION",
                                         Face(), Ink(), &vibrationIcon);
  engine::Button* privacy = PillButton("Privacy", p, Centered({0.0f, -100.0f}, row), "icon/shield", "PRIVACY", Face(), Ink());
  const RectTransformDef closePlace{.anchorMin = {1.0f, 1.0f}, .anchorMax = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f},
                                    .anchoredPosition = {-50.0f, -140.0f}, .sizeDelta = {kTarget, kTarget}};
  engine::Button* close = RoundButton("Close", p, closePlace, "icon/close");
  // Inside the safe area; on its side the screen is short and the three pills close up
  // under the title.
  auto* layout = canvas->gameObject()->AddComponent<Korvane::AspectLayout>();
  layout->Add(title->rectTransform(), titlePlace, titlePlace, true);
  layout->Add(engine::RectTransform::Of(close->gameObject()), closePlace, closePlace, true);
  const float upright[] = {300.0f, 100.0f, -100.0f};
  engine::Button* pills[] = {sound, vibration, privacy};
  for (int i = 0; i < 3; ++i)
    layout->Add(engine::RectTransform::Of(pills[i]->gameObject()), Centered({0.0f, upright[i]}, row),
                Centered({0.0f, 170.0f * static_cast<float>(1 - i) - 40.0f}, row), true);

  engine::ConstructionScope scope;
  AddSwitch<SoundToggleButton>(sound, soundIcon, "volume");
  AddSwitch<VibrationToggleButton>(vibration, vibrationIcon, "vibration");
  auto* screen = canvas->gameObject()->AddComponent<SettingsUIController>();
  screen->mainCanvas = canvas;
  screen->mainCanvasScaler = scaler;
  screen->mainPanel = panel;
  privacy->onClick.Add([screen] { screen->PrivacyButton(); });
  close->onClick.Add([hub] { hub->CloseSettings(); });
  hub->settingsUI = screen;
}

}  // namespace

std::shared_ptr<const TutorialDatabase> ScreensBuilder::LoadTutorials(const LevelDatabase& levels) {
  return TutorialDatabase::ReadFile(
      engine::Files::Join(engine::Application::dataAssetsPath(), TutorialDatabase::kFileName), &levels);
}

void ScreensBuilder::Build(UIController* hub, GDPRController* consent, const TutorialDatabase* tutorials) {
  BuildTutorial(tutorials);
  if (GameUIController* hud = hub->gameUI) {
    BuildSettingsColumn(hud, consent);
    BuildPurchaseNotice(hud);
  }
  BuildSettingsScreen(hub);
  BuildWinScreen(hub);
  BuildPauseScreen(hub);
  // The start screen (shown when the full-screen settings close) goes away on a tap: a
  // light dim under its label catches it.
  if (MainUIController* start = hub->mainUI; start != nullptr && start->mainPanel != nullptr) {
    engine::Image* zone = Parts::Image("TapZone", start->mainPanel->transform(), Parts::Stretch(), art::Hex("#22223B59"));
    zone->transform()->SetSiblingIndex(0);
    zone->gameObject()->AddComponent<engine::Button>()->onClick.Add([start] { start->TapToPlay(); });
  }
}
