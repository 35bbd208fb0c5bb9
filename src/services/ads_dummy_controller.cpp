// The fake ad network's screens: house creatives or test labels.
#include "services/ads_dummy_controller.h"

#include <cmath>

#include "platform/app.h"
#include "platform/application.h"
#include "platform/overlay_builder.h"
#include "platform/rect_transform.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "services/ads_manager.h"

namespace {

using engine::overlay::At;

// Builds and runs the screens of the fake ad network. BuildDummyCanvas creates the banner,
// interstitial and rewarded video under one canvas, wires their parts into the controller and
// hides all three. A Show call fills a screen with test labels or the next house creative and then
// activates it; the buttons report back through the stored callbacks and the AdsManager events.
// House content lives in a module of the running App, apart from the controller, so it can be set
// before the canvas exists. The template has to be registered before AdsManager starts, or no
// canvas can be made from it.
constexpr int kSortingOrder = 29000;  // above the game's screens, below the ad SDK's
const engine::Color kScreen{0x22 / 255.0f, 0x22 / 255.0f, 0x3B / 255.0f, 1.0f};
const engine::Color kLine{0.80f, 0.82f, 0.92f, 1.0f};

// What the game scene gave this App for its house creatives.
struct HouseContent final : engine::AppModule {
  // Receives the running number of the showing; when empty, Fill falls back to OwnCreative.
  std::function<HouseCreative(int)> source;
  std::function<void()> onBannerTap;
};

// Created on first use, so setting and reading the content work in either order.
HouseContent& Content() { return *engine::App::current()->GetOrAddModule<HouseContent>(); }

engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
  // Anchors at the parent's corners with a zero size delta give exactly the parent's size, also
  // after the parent is resized.
  return engine::RectTransform::Create(name, parent, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
}

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// A full-screen format's house content: a large picture, a headline and a line, placed
// for portrait or landscape by Place().
void BuildShowcase(engine::Transform* screen, engine::GameObject*& content, engine::Text*& headline, engine::Text*& line,
                   engine::Image*& picture) {
  // The showcase parts share one parent, so Fill can switch them on or off with a single object.
  engine::RectTransform* house = Stretched("House", screen);
  content = house->gameObject();
  // No placement is given here, because Place sets the anchors each time the screen is shown or
  // turned.
  picture = engine::RectTransform::Create("Picture", house->transform())->gameObject()->AddComponent<engine::Image>();
  picture->preserveAspect = true;
  picture->SetRaycastTarget(false);
  headline = engine::overlay::MakeLabel("Headline", house->transform(), {}, "", 84);
  line = engine::overlay::MakeLabel("Line", house->transform(), {}, "", 44);
  line->SetColor(kLine);
}

// Portrait: the picture above, texts and buttons below it. Landscape: the picture on
// the left half, texts and buttons in the right one.
void Place(engine::GameObject* screenObject, engine::Image* picture, engine::Text* headline, engine::Text* line,
           engine::Text* countdown) {
  // A square screen counts as portrait.
  const bool wide = engine::Screen::width() > engine::Screen::height();
  // The centre of the text column: 0.75 lies midway between 0.52 and 0.98, and 0.5 midway between
  // 0.04 and 0.96. Changing one side means changing the column too, or the buttons no longer sit
  // under the texts.
  const float column = wide ? 0.75f : 0.5f;
  // The texts span their column less a margin, so none runs past a narrow phone's edge.
  const float left = wide ? 0.52f : 0.04f, right = wide ? 0.98f : 0.96f;
  // Both anchors share one y, so the width follows the screen while the height is fixed. On a
  // portrait screen 1080 wide, the texts run from 43.2 to 1036.8.
  auto at = [left, right](engine::RectTransform* rect, float y, float height) {
    if (rect == nullptr) return;
    rect->SetAnchors({left, y}, {right, y});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, height});
  };
  if (auto* rect = engine::RectTransform::Of(picture->gameObject())) {
    // In portrait the picture ends at 0.47 of the height, just above the headline at 0.415; in
    // landscape it ends at 0.50 of the width, just left of the texts at 0.52.
    rect->SetAnchors(wide ? engine::Vector2{0.04f, 0.10f} : engine::Vector2{0.08f, 0.47f},
                     wide ? engine::Vector2{0.50f, 0.90f} : engine::Vector2{0.92f, 0.93f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
  }
  at(engine::RectTransform::Of(headline->gameObject()), wide ? 0.82f : 0.415f, 110);
  at(engine::RectTransform::Of(line->gameObject()), wide ? 0.72f : 0.365f, 70);
  // The interstitial has no countdown and passes null.
  if (countdown != nullptr) at(engine::RectTransform::Of(countdown->gameObject()), wide ? 0.61f : 0.31f, 80);
  // The buttons keep their height above the bottom edge and move with the column.
  for (int i = 0; i < screenObject->transform()->childCount(); ++i) {
    engine::GameObject* child = screenObject->transform()->GetChild(i)->gameObject();
    // Looks at direct children only, so a button moved into a nested group would no longer follow
    // the column.
    if (child->GetComponent<engine::Button>() == nullptr) continue;
    auto* rect = engine::RectTransform::Of(child);
    // Only the anchors change. The offset from BuildDummyCanvas stays, so Close remains 260 above
    // the bottom edge in both arrangements.
    rect->SetAnchors({column, 0}, {column, 0});
  }
}

}  // namespace

// The two empty sprite names make Fill hide the picture, leaving only the texts.
HouseCreative AdsDummyController::OwnCreative() { return {"Unpark", "Clear the jam, one swipe at a time", "", ""}; }

const char* ToString(DummyCreatives creatives) { return creatives == DummyCreatives::House ? "house" : "test"; }

void BuildDummyCanvas(engine::GameObject& root) {
  engine::overlay::AddCanvas(root, kSortingOrder);
  auto* controller = root.AddComponent<AdsDummyController>();
  engine::Transform* parent = root.transform();

  // The banner: a button over the whole strip.
  engine::Button* bannerButton = engine::overlay::MakeButton(
      "Banner", parent, At({0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 150.0f}), "", kScreen);
  // The handlers keep a plain pointer to the controller, which sits on the root that also holds
  // the buttons.
  bannerButton->onClick.Add([controller] { controller->BannerButton(); });
  engine::Transform* banner = bannerButton->transform();
  controller->bannerObject = banner->gameObject();
  engine::Text* testLabel = engine::overlay::MakeLabel(
      "Test", banner, At({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 120.0f}), "Test banner", 44);
  // Test labels and house content are separate groups on each screen, and Fill shows one of the
  // two.
  controller->banner.testContent = testLabel->gameObject();
  engine::RectTransform* house = Stretched("House", banner);
  controller->banner.houseContent = house->gameObject();
  controller->banner.picture =
      engine::overlay::MakePanel("Picture", house->transform(), At({0.0f, 0.5f}, {95.0f, 0.0f}, {130.0f, 130.0f}),
                                 engine::Color::White())
          ->gameObject()
          ->GetComponent<engine::Image>();
  controller->banner.picture->preserveAspect = true;
  // Taps on the picture are left to the button beneath it, so the whole strip stays one target.
  controller->banner.picture->SetRaycastTarget(false);
  controller->banner.headline = engine::overlay::MakeLabel(
      "Headline", house->transform(),
      {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .anchoredPosition = {80, 24}, .sizeDelta = {-220, 64}}, "", 46,
      engine::TextAnchor::MiddleLeft);
  controller->banner.line = engine::overlay::MakeLabel(
      "Line", house->transform(),
      {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .anchoredPosition = {80, -32}, .sizeDelta = {-220, 48}}, "", 32,
      engine::TextAnchor::MiddleLeft);
  controller->banner.line->SetColor(kLine);

  engine::RectTransform* interstitial = engine::overlay::MakeFill("Interstitial", parent, kScreen);
  engine::RectTransform* interstitialTest = Stretched("Test", interstitial->transform());
  engine::overlay::MakeLabel("Title", interstitialTest->transform(), At({0.5f, 0.5f}, {0.0f, 300.0f}, {1000.0f, 140.0f}),
                             "Interstitial", 80);
  engine::overlay::MakeLabel("Body", interstitialTest->transform(), At({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 200.0f}),
                             "Fake advertisement\nfor testing without a network", 44);
  controller->interstitial.testContent = interstitialTest->gameObject();
  BuildShowcase(interstitial->transform(), controller->interstitial.houseContent, controller->interstitial.headline,
                controller->interstitial.line, controller->interstitial.picture);
  // A child of the screen itself and not of either content group, so it can be pressed with house
  // and test content alike, and Place finds it.
  engine::overlay::MakeButton("CloseInterstitialButton", interstitial->transform(),
                              At({0.5f, 0.0f}, {0.0f, 260.0f}, {600.0f, 160.0f}), "Close", engine::overlay::kConfirm)
      ->onClick.Add([controller] { controller->CloseInterstitialButton(); });
  controller->interstitialObject = interstitial->gameObject();

  engine::RectTransform* video = engine::overlay::MakeFill("RewardedVideo", parent, kScreen);
  engine::RectTransform* videoTest = Stretched("Test", video->transform());
  engine::overlay::MakeLabel("Title", videoTest->transform(), At({0.5f, 0.5f}, {0.0f, 300.0f}, {1000.0f, 140.0f}),
                             "Rewarded video", 80);
  controller->video.testContent = videoTest->gameObject();
  BuildShowcase(video->transform(), controller->video.houseContent, controller->video.headline, controller->video.line,
                controller->video.picture);
  // Also outside both groups, since the countdown is needed whichever content is shown.
  controller->rewardCountdownText = engine::overlay::MakeLabel(
      "Countdown", video->transform(), At({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 120.0f}), "", 56);
  // Placed 200 above the Close button; with both 160 high, a gap of 40 remains between them.
  controller->rewardButton = engine::overlay::MakeButton("GetRewardButton", video->transform(),
                                                         At({0.5f, 0.0f}, {0.0f, 460.0f}, {600.0f, 160.0f}),
                                                         "Get reward", engine::overlay::kConfirm);
  controller->rewardButton->onClick.Add([controller] { controller->GetRewardButton(); });
  engine::overlay::MakeButton("CloseRewardedVideoButton", video->transform(),
                              At({0.5f, 0.0f}, {0.0f, 260.0f}, {600.0f, 160.0f}), "Close", engine::overlay::kNeutral)
      ->onClick.Add([controller] { controller->CloseRewardedVideoButton(); });
  controller->rewardedVideoObject = video->gameObject();

  // Starting hidden matters for the banner: ShowBanner fills it only when it finds it inactive.
  banner->gameObject()->SetActive(false);
  interstitial->gameObject()->SetActive(false);
  video->gameObject()->SetActive(false);
}

void AdsDummyController::RegisterTemplate() { engine::Templates::Register(kTemplate, BuildDummyCanvas); }

void AdsDummyController::SetHouseContent(std::function<HouseCreative(int)> source, std::function<void()> onBannerTap) {
  // Both functions are replaced together. A creative already on screen stays until the next Fill.
  HouseContent& content = Content();
  content.source = std::move(source);
  content.onBannerTap = std::move(onBannerTap);
}

void AdsDummyController::Awake() {
  // PlaceBanner does nothing until this is set, so Awake has to run before Init can place the
  // banner.
  if (bannerObject != nullptr) bannerRectTransform = engine::RectTransform::Of(bannerObject);
  // The subscription captures this controller, so OnDestroy must take it back with the token.
  sizeToken_ = engine::Screen::sizeChanged().Add([this] { PlaceScreens(); });
}

void AdsDummyController::PlaceScreens() {
  // The banner is placed even while hidden, because ShowBanner does not place it.
  PlaceBanner();
  // A full-screen format showing while the phone turns takes the new arrangement at once:
  // placed only when shown, a turned one kept the old and ran off the screen's side.
  if (IsInterstitialShown() && interstitial.picture != nullptr)
    Place(interstitialObject, interstitial.picture, interstitial.headline, interstitial.line, nullptr);
  if (IsRewardedVideoShown() && video.picture != nullptr)
    Place(rewardedVideoObject, video.picture, video.headline, video.line, rewardCountdownText);
}

void AdsDummyController::OnDestroy() { engine::Screen::sizeChanged().Remove(sizeToken_); }

void AdsDummyController::Init(const AdsData* settings) {
  // Without settings the banner keeps its place at the bottom.
  if (settings == nullptr) return;
  bannerAtTop_ = settings->dummyContainer.bannerPosition == BannerPosition::Top;
  PlaceBanner();
}

void AdsDummyController::PlaceBanner() {
  // Inside the safe area, as a real network places it: across its width, on its top or
  // bottom edge (above a phone's home indicator, below its notch).
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // Guards the divisions below against a screen that has no size yet.
  if (bannerRectTransform == nullptr || w <= 0.0f || h <= 0.0f) return;
  const engine::Rect safe = engine::Screen::safeArea();
  // Turns the safe edge from pixels into a fraction of the height: with a height of 2000 and a
  // safe area from 68 to 1900, the bottom edge is 0.034 and the top edge 0.95.
  const float edge = (bannerAtTop_ ? safe.yMax() : safe.yMin()) / h;
  // The pivot lies on the edge, so the strip grows inward from it: down from the top or up from
  // the bottom.
  bannerRectTransform->SetPivot({0.5f, bannerAtTop_ ? 1.0f : 0.0f});
  bannerRectTransform->SetAnchors({safe.xMin() / w, edge}, {safe.xMax() / w, edge});
  bannerRectTransform->SetAnchoredPosition({0.0f, 0.0f});
}

void AdsDummyController::Fill(Format& screen, bool isBanner) {
  const bool house = creatives == DummyCreatives::House;
  SetShown(screen.testContent, !house);
  SetShown(screen.houseContent, house);
  if (!house) return;
  const HouseContent& content = Content();
  // One counter serves all formats: a banner, an interstitial and a video shown in turn ask for
  // creatives 0, 1 and 2. Test content returns earlier, so it neither advances the counter nor
  // changes the current creative.
  current = content.source ? content.source(showings) : OwnCreative();
  ++showings;
  if (screen.headline != nullptr) screen.headline->SetText(current.headline);
  if (screen.line != nullptr) screen.line->SetText(current.line);
  if (screen.picture != nullptr) {
    const std::string& sprite = isBanner ? current.icon : current.picture;
    screen.picture->SetSprite(sprite);
    // An empty name hides the image object, which would otherwise stay up without a sprite.
    screen.picture->gameObject()->SetActive(!sprite.empty());
  }
}

void AdsDummyController::ShowBanner() {
  if (bannerObject == nullptr) return;
  // A banner already up keeps its creative.
  if (!bannerObject->activeSelf()) Fill(banner, true);
  bannerObject->SetActive(true);
}

void AdsDummyController::HideBanner() {
  if (bannerObject != nullptr) bannerObject->SetActive(false);
}

void AdsDummyController::BannerButton() {
  if (!IsBannerShown()) return;
  // The click event goes out for both kinds of content, but the game's own action runs only for
  // house creatives.
  AdsManager::OnBannerAdClickedEvent().Invoke();
  if (creatives == DummyCreatives::House && Content().onBannerTap) Content().onBannerTap();
}

bool AdsDummyController::IsBannerShown() const { return bannerObject != nullptr && bannerObject->activeSelf(); }
engine::Rect AdsDummyController::BannerScreenRect() const {
  // Being switched on is not enough: with the canvas above it inactive the banner is not visible,
  // so the rectangle is empty.
  if (!IsBannerShown() || bannerRectTransform == nullptr || !bannerObject->activeInHierarchy()) return {};
  engine::Vector3 corners[4];
  bannerRectTransform->GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite: (0, 68) and (1080, 218) give x 0, y 68, width 1080
  // and height 150.
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool AdsDummyController::IsInterstitialShown() const {
  return interstitialObject != nullptr && interstitialObject->activeSelf();
}
bool AdsDummyController::IsRewardedVideoShown() const {
  return rewardedVideoObject != nullptr && rewardedVideoObject->activeSelf();
}

void AdsDummyController::ShowInterstitial(AdvertisingHandler::InterstitialCallback callback) {
  // A new showing replaces the stored callback.
  interstitialCallback = std::move(callback);
  if (interstitialObject == nullptr) return;
  // Content and placement are set before the screen is activated, so it does not appear with the
  // previous creative.
  Fill(interstitial, false);
  if (interstitial.picture != nullptr)
    Place(interstitialObject, interstitial.picture, interstitial.headline, interstitial.line, nullptr);
  interstitialObject->SetActive(true);
}

void AdsDummyController::CloseInterstitialButton() {
  if (!IsInterstitialShown()) return;
  // The callback runs while the screen is still up, so IsShowingFullScreen is true inside it; the
  // hidden event follows once the screen is gone. That event also moves AdsManager's interstitial
  // gate on.
  CallOnce(interstitialCallback, true);
  interstitialObject->SetActive(false);
  AdsManager::OnInterstitialHiddenEvent().Invoke();
}

void AdsDummyController::ShowRewardedVideo(AdvertisingHandler::RewardedVideoCallback callback) {
  rewardedVideoCallback = std::move(callback);
  countdownLeft = rewardCountdown;
  // No countdown shows -1, so the refresh below always writes the text, even if the last video
  // ended on the same number.
  shownSeconds = -1;
  if (rewardedVideoObject != nullptr) {
    Fill(video, false);
    if (video.picture != nullptr) Place(rewardedVideoObject, video.picture, video.headline, video.line, rewardCountdownText);
    rewardedVideoObject->SetActive(true);
  }
  // Locks the reward button at once instead of waiting for the first Update.
  RefreshCountdown();
}

void AdsDummyController::GetRewardButton() {
  // Checks the countdown itself, so a call made directly, without the button, cannot take the
  // reward early either.
  if (IsRewardedVideoShown() && countdownLeft <= 0.0f) FinishRewardedVideo(true);
}

void AdsDummyController::CloseRewardedVideoButton() {
  // Closing gives no reward, even after the countdown has ended.
  if (IsRewardedVideoShown()) FinishRewardedVideo(false);
}

void AdsDummyController::FinishRewardedVideo(bool hasReward) {
  // Both callers have checked that the video is shown, so its object exists here. The order is the
  // same as for the interstitial: callback, hide, event.
  CallOnce(rewardedVideoCallback, hasReward);
  rewardedVideoObject->SetActive(false);
  AdsManager::OnRewardedAdHiddenEvent().Invoke();
}

void AdsDummyController::Update() {
  // Stops once the countdown is over; the frame that crosses zero still refreshes, which opens the
  // button.
  if (!IsRewardedVideoShown() || countdownLeft <= 0.0f) return;
  countdownLeft -= engine::Time::unscaledDeltaTime();
  RefreshCountdown();
}

void AdsDummyController::RefreshCountdown() {
  const bool ready = countdownLeft <= 0.0f;
  // Set before the early return below, so the button also opens when there is no text or the text
  // is unchanged.
  if (rewardButton != nullptr) rewardButton->interactable = ready;
  // Rounds up, so 2.4 seconds show as 3 and 0.2 as 1, and 0 appears only when the reward is ready.
  // With the default of 3 seconds the text is written about four times, not every frame.
  const int seconds = ready ? 0 : static_cast<int>(std::ceil(countdownLeft));
  if (rewardCountdownText == nullptr || seconds == shownSeconds) return;
  shownSeconds = seconds;
  rewardCountdownText->SetText(ready ? "Reward ready" : "Reward in " + std::to_string(seconds) + " s");
}
