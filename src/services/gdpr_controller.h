// GDPRController: the privacy consent panel. On creation it shows itself when AdsData
// asks for consent and no answer is stored. The answer is stored in the preferences
// under "GDPR" (1: only non-personalised ads, 0: personalised ads allowed) and handed to
// the advertising manager, which starts its networks only after an answer when consent
// is required. The settings column reopens it with Open(), which hides the banner until
// the answer.
//
// Build() makes the panel on its own canvas "GDPRCanvas" (above the game's screens).
// Button paths, for the driver:
//   GDPRCanvas/Panel/Window/NonPersonalisedButton   SetGDPRState(true)
//   GDPRCanvas/Panel/Window/PersonalisedButton      SetGDPRState(false)
//   GDPRCanvas/Panel/Window/PrivacyButton           OpenPrivacyLink()
// The consent scene "GDPR" (RegisterScene) shows the same panel and, once answered,
// returns to the scene it was opened from.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/game_object.h"

namespace engine {
class RectTransform;
}

class GDPRController final : public engine::Behaviour {
 public:
  static constexpr const char* PREFS_NAME = "GDPR";
  static constexpr const char* kSceneName = "GDPR";
  // Where the consent scene returns when it does not know where it came from.
  static constexpr const char* kDefaultReturnScene = "Game";

  engine::GameObject* panelObject = nullptr;
  // The consent scene: the panel shows whatever is stored, and an answer loads this
  // scene (with the fade). Empty in the game scene.
  std::string returnScene;

  bool IsPanelOpened() const { return panelObject != nullptr && panelObject->activeInHierarchy(); }
  void Open();
  void Close();
  // Stores the answer, passes it to the advertising manager, closes the panel.
  void SetGDPRState(bool state);
  // Opens AdsData's privacy link (http and https addresses only).
  void OpenPrivacyLink();

  static bool GetGDPRState();
  static bool IsGDPRStateExist();

  // The panel with its controls on a new canvas, under `parent` when given.
  static GDPRController* Build(engine::Transform* parent = nullptr);
  // Registers the consent scene "GDPR" with the engine.
  static void RegisterScene();

  void Awake() override;
  void OnDestroy() override;

 private:
  // Shrinks the window where the screen is too short or narrow for it (a turned phone),
  // so its title and buttons stay on screen; again on every screen change.
  void FitWindow();
  engine::RectTransform* window_ = nullptr;
  bool hidBanner_ = false;  // Open() took the banner away; Close() brings it back
  engine::EventToken sizeToken_ = 0;
};
