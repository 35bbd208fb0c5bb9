// The consent panel and the consent scene.
#include "services/gdpr_controller.h"

#include "framework/bootstrap/scene_loader.h"
#include "platform/application.h"
#include "platform/canvas_scaler.h"
#include "platform/event_system.h"
#include "platform/overlay_builder.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "services/ads_manager.h"

namespace {

using engine::overlay::At;

// Asks the player for advertising consent, stores the answer and passes it on. Build wires a
// canvas whose buttons call SetGDPRState, and Awake decides whether the panel starts visible. An
// answer runs through the preferences, the advertising manager and Close, then leaves the scene if
// returnScene is set. Open and Close share hidBanner_, so a banner comes back only if Open took it
// away.
constexpr int kSortingOrder = 28000;  // above the game's screens, below the advertisements

}  // namespace

bool GDPRController::IsGDPRStateExist() { return engine::Prefs::HasKey(PREFS_NAME); }
// False means either personalised ads or no answer yet; a caller that must tell them apart asks
// IsGDPRStateExist as well.
bool GDPRController::GetGDPRState() { return IsGDPRStateExist() && engine::Prefs::GetInt(PREFS_NAME, 0) == 1; }

void GDPRController::Awake() {
  FitWindow();
  // Subscribed before the early return below, so the token OnDestroy removes is set even when
  // there is no panel.
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { FitWindow(); });
  if (panelObject == nullptr) return;
  const AdsData* settings = AdsManager::Settings();
  // Without settings the player is not asked. A stored answer of either value, 0 or 1, also stops
  // the question.
  const bool ask = settings != nullptr && settings->gdprContainer.enableGDPR && !IsGDPRStateExist();
  // Shown directly rather than through Open, so hidBanner_ stays false and a later Close leaves
  // the banner alone.
  panelObject->SetActive(ask || !returnScene.empty());
}

void GDPRController::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

void GDPRController::FitWindow() {
  const auto* scaler = GetComponent<engine::CanvasScaler>();
  // Awake and every size change can call this before a window or canvas scaler exists; a zero
  // height would also divide by zero in the centre below.
  if (window_ == nullptr || scaler == nullptr || engine::Screen::height() <= 0) return;
  // In the middle of the safe area, shrunk to fit it (clear of a notch and a home bar).
  const engine::Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  const engine::Rect safe = engine::Screen::safeArea();
  // The safe area is in pixels and the window in canvas units, so it is divided by the scale
  // factor before the two are compared.
  const engine::Vector2 units = safe.size() / scaler->ScaleFactorFor(screen);
  const engine::Vector2 size = window_->sizeDelta();
  constexpr float kRoom = 0.96f;  // of the safe area, a margin round the window
  // The tighter axis decides, and 1 caps it so the window never grows. With 1920 x 1000 units and
  // the 940 x 1200 window, the width allows 1.96 and the height 960 / 1200 = 0.8, so the scale is
  // 0.8.
  const float scale = engine::Mathf::Min(1.0f, engine::Mathf::Min(units.x * kRoom / size.x, units.y * kRoom / size.y));
  window_->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
  // Anchors are fractions of the screen. A safe area from 120 to 2400 on a screen 2400 wide has
  // its centre at 1260, which gives 0.525 and moves the window off the notch side.
  const engine::Vector2 centre{safe.center().x / screen.x, safe.center().y / screen.y};
  window_->SetAnchors(centre, centre);
}

void GDPRController::Open() {
  if (panelObject == nullptr) return;
  panelObject->SetActive(true);
  // The question covers the game as the store does: without the banner, which draws above
  // the panel and lay over the window's last button on a phone on its side. It comes back
  // with the answer.
  const engine::Rect banner = AdsManager::BannerScreenRect();
  // An empty rectangle means there is no banner on screen to hide. The flag is only ever set here,
  // so a second Open with the banner already gone does not lose the debt to bring it back.
  if (banner.width > 0.0f && banner.height > 0.0f) {
    hidBanner_ = true;
    AdsManager::HideBanner();
  }
}

void GDPRController::Close() {
  if (panelObject != nullptr) panelObject->SetActive(false);
  if (!hidBanner_) return;
  // Cleared before the banner returns, so a repeated Close does not show it again.
  hidBanner_ = false;
  AdsManager::ShowBanner();
}

void GDPRController::SetGDPRState(bool state) {
  // Stored first: the networks read the stored answer when they start or rebuild their
  // requests.
  engine::Prefs::SetInt(PREFS_NAME, state ? 1 : 0);
  // The networks get the answer before Close, because Close may show the banner again and that
  // should happen under the new choice.
  AdsManager::SetGDPR(state);
  Close();
  if (!returnScene.empty()) Korvane::SceneLoader::LoadScene(returnScene, Korvane::SceneLoader::SceneTransition::Fade);
}

void GDPRController::OpenPrivacyLink() {
  const AdsData* settings = AdsManager::Settings();
  engine::Application::OpenURL(settings != nullptr ? settings->gdprContainer.privacyLink : std::string());
}

GDPRController* GDPRController::Build(engine::Transform* parent) {
  // Awake needs window_ and panelObject, which are assigned only at the end of this function.
  // Without the scope it would run at AddComponent, find both null and neither fit nor show the
  // panel.
  engine::ConstructionScope scope;  // the controller wakes with its panel wired
  engine::Canvas* canvas = engine::overlay::MakeCanvas("GDPRCanvas", kSortingOrder);
  if (parent != nullptr) canvas->transform()->SetParent(parent, false);
  auto* controller = canvas->gameObject()->AddComponent<GDPRController>();

  // The controller sits on the canvas and only this child is switched on and off, so it keeps
  // following screen changes while the panel is hidden.
  engine::RectTransform* panel = engine::overlay::MakeFill("Panel", canvas->transform(), engine::overlay::kDim);
  engine::RectTransform* window = engine::overlay::MakePanel(
      "Window", panel->transform(), At({0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 1200.0f}), engine::overlay::kModalPanel);
  engine::Transform* w = window->transform();
  engine::overlay::MakeLabel("Title", w, At({0.5f, 1.0f}, {0.0f, -120.0f}, {860.0f, 120.0f}), "Your privacy", 64);
  engine::overlay::MakeLabel("Body", w, At({0.5f, 0.5f}, {0.0f, 220.0f}, {860.0f, 360.0f}),
                             "Unpark is free thanks to advertising.\nMay our ad partners use your data to show\n"
                             "ads that suit you? You can change this\nany time in the settings.",
                             38);
  // The three buttons are 150 high at offsets 560, 380 and 190 from the bottom edge, which leaves
  // gaps of 30 and 40 between them. The state means non-personalised only, hence false for this
  // button and true for the next.
  engine::overlay::MakeButton("PersonalisedButton", w, At({0.5f, 0.0f}, {0.0f, 560.0f}, {760.0f, 150.0f}),
                              "Allow personalised ads", engine::overlay::kConfirm)
      ->onClick.Add([controller] { controller->SetGDPRState(false); });
  engine::overlay::MakeButton("NonPersonalisedButton", w, At({0.5f, 0.0f}, {0.0f, 380.0f}, {760.0f, 150.0f}),
                              "Only non-personalised ads", engine::overlay::kNeutral)
      ->onClick.Add([controller] { controller->SetGDPRState(true); });
  engine::overlay::MakeButton("PrivacyButton", w, At({0.5f, 0.0f}, {0.0f, 190.0f}, {560.0f, 150.0f}),
                              "Privacy policy", engine::overlay::kNeutral)
      ->onClick.Add([controller] { controller->OpenPrivacyLink(); });
  controller->panelObject = panel->gameObject();
  controller->window_ = window;
  return controller;
}

void GDPRController::RegisterScene() {
  engine::SceneManager::RegisterScene(kSceneName, [] {
    // The scene can be loaded where no event system exists, and the buttons need one to receive
    // input; an existing one is kept.
    if (engine::EventSystem::current() == nullptr)
      engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GDPRController* controller = Build();
    const std::string& from = Korvane::SceneLoader::PrevScene();
    // With no previous scene, or with this scene as the previous one, the default is used;
    // otherwise an answer would load the consent scene again.
    controller->returnScene = !from.empty() && from != kSceneName ? from : kDefaultReturnScene;
  });
}
