// The consent panel: when it shows, what an answer stores and starts, the privacy link,
// and the consent scene that always leads back to the game.
#include <gtest/gtest.h>

#include <string>

#include "framework/bootstrap/bootstrap_fixture.h"
#include "framework/bootstrap/scene_loader.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "services/gdpr_controller.h"
#include "services_fixture.h"

namespace services::testing {
namespace {

namespace ads = engine::mobile_ads;

// Drives the consent panel by pressing its buttons through their scene paths, then checks the
// stored answer, the start of advertising and the tags on the ad requests. The fixture hands the
// address of one adsData object to the ads module, so settings are adjusted before StartAds, and
// each test starts the ads manager before it builds the panel. The last test goes through the
// scene loader instead, from the game to the consent scene and back.
constexpr const char* kNonPersonalised = "GDPRCanvas/Panel/Window/NonPersonalisedButton";
constexpr const char* kPersonalised = "GDPRCanvas/Panel/Window/PersonalisedButton";
constexpr const char* kPrivacy = "GDPRCanvas/Panel/Window/PrivacyButton";

class GDPRControllerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    UseNetwork(AdvertisingModules::AdMob);
    adsData.gdprContainer.enableGDPR = true;
    adsData.gdprContainer.privacyLink = "https://unpark.example/privacy";
  }
};

TEST_F(GDPRControllerTest, FirstStartAsksAndTheAnswerStartsAdvertising) {
  StartAds();
  GDPRController* panel = GDPRController::Build();
  Wait(1.0f);
  EXPECT_TRUE(panel->IsPanelOpened());
  EXPECT_TRUE(AdsManager::IsWaitingForConsent());
  EXPECT_FALSE(AdsManager::IsModuleActive(AdvertisingModules::AdMob));
  EXPECT_FALSE(AdsManager::ShowRewardBasedVideo(nullptr));
  EXPECT_EQ(ads::SimulatedAdNetwork::InitializeCount(), 0) << "no network starts before the answer";

  ASSERT_TRUE(Press(kNonPersonalised));
  // The stored value is 1 for non-personalised ads and 0 for personalised; the default of -1 makes
  // a missing entry fail the check instead of passing for an answer.
  EXPECT_EQ(engine::Prefs::GetInt(GDPRController::PREFS_NAME, -1), 1);
  EXPECT_TRUE(GDPRController::GetGDPRState());
  EXPECT_FALSE(panel->IsPanelOpened());
  EXPECT_TRUE(AdsManager::IsInititalized());
  Wait(0.5f);
  // UseNetwork gave the banner, the interstitial and the rewarded video the same network, so three
  // first requests are expected, one for each kind.
  ASSERT_EQ(ads::SimulatedAdNetwork::Requests().size(), 3u);
  for (const auto& r : ads::SimulatedAdNetwork::Requests()) {
    EXPECT_EQ(r.request.Extra("npa"), "1") << "the first requests already carry the answer";
    EXPECT_EQ(r.configuration.tagForUnderAgeOfConsent, ads::TagForUnderAgeOfConsent::True);
  }

  // Relaunch without deleteData keeps the data directory, so the stored answer survives and
  // advertising starts without a press.
  Relaunch();
  StartAds();
  EXPECT_FALSE(GDPRController::Build()->IsPanelOpened()) << "answered once: not asked again";
  EXPECT_TRUE(AdsManager::IsInititalized());
}

TEST_F(GDPRControllerTest, ReopenedPanelChangesTheAnswerAtOnce) {
  // An answer stored before StartAds stands for an earlier run, so the panel stays closed until
  // Open is called.
  engine::Prefs::SetInt(GDPRController::PREFS_NAME, 1);
  StartAds();
  GDPRController* panel = GDPRController::Build();
  Wait(0.5f);
  EXPECT_FALSE(panel->IsPanelOpened());
  panel->Open();
  Frames(1);
  ASSERT_TRUE(Press(kPersonalised));
  EXPECT_EQ(engine::Prefs::GetInt(GDPRController::PREFS_NAME, -1), 0);
  Wait(0.6f);
  // Ads loaded before the press were requested under the old answer. Closing the shown
  // interstitial triggers a new request, and that one must carry "0".
  ShowAndCloseNetworkInterstitial();
  EXPECT_EQ(ads::SimulatedAdNetwork::Requests().back().request.Extra("npa"), "0") << "the reload after the show";
  EXPECT_EQ(ads::SimulatedAdNetwork::Requests().back().configuration.tagForUnderAgeOfConsent,
            ads::TagForUnderAgeOfConsent::False);
}

TEST_F(GDPRControllerTest, WithoutConsentInTheSettingsThePanelNeverShowsItself) {
  adsData.gdprContainer.enableGDPR = false;
  StartAds();
  EXPECT_FALSE(GDPRController::Build()->IsPanelOpened());
  EXPECT_TRUE(AdsManager::IsInititalized());
  EXPECT_FALSE(GDPRController::GetGDPRState());
  // GetGDPRState is false both with no answer and with a stored 0, so IsGDPRStateExist is what
  // tells the two apart.
  EXPECT_FALSE(GDPRController::IsGDPRStateExist());
  engine::Prefs::SetInt(GDPRController::PREFS_NAME, 0);
  EXPECT_FALSE(GDPRController::GetGDPRState());
  EXPECT_TRUE(GDPRController::IsGDPRStateExist());
}

TEST_F(GDPRControllerTest, PrivacyLinkOpensOnlyAsAWebAddress) {
  StartAds();
  GDPRController::Build();
  Frames(1);
  ASSERT_TRUE(Press(kPrivacy));
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://unpark.example/privacy");
  adsData.gdprContainer.privacyLink = "file:///etc/passwd";
  ASSERT_TRUE(Press(kPrivacy));
  // A refused link leaves lastOpenedURL at the address opened by the first press.
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://unpark.example/privacy") << "refused";
}

// Built on the bootstrap fixture for the scene loader, so the screen size and the service
// registration that ServicesTest does in Launch are done in the test body.
class ConsentSceneTest : public Korvane::testing::BootstrapTest {};

TEST_F(ConsentSceneTest, AnsweringInTheConsentSceneReturnsToTheGame) {
  engine::Screen::SetSize(1080, 1920);
  RegisterServices();
  auto settings = Korvane::ProjectInitSettings::Defaults();
  RegisterGameScene(settings.get());
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Game"));
  Frames(1);
  Korvane::SceneLoader::LoadScene(GDPRController::kSceneName);
  Frames(45);  // the fade in, the load, the fade out
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GDPR");
  ASSERT_NE(engine::GameObject::Find("GDPRCanvas"), nullptr);
  ASSERT_TRUE(engine::UI::PressButton(kPersonalised));
  Frames(70);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
  EXPECT_EQ(Korvane::SceneLoader::CurrentScene(), "Game");
  EXPECT_EQ(engine::Prefs::GetInt(GDPRController::PREFS_NAME, -1), 0);
  // Finding the board shows that the scene's content was built again, not merely that the active
  // name changed.
  EXPECT_NE(engine::GameObject::Find("Board"), nullptr);
}

}  // namespace
}  // namespace services::testing
