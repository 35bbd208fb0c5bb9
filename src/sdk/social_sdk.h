// The social SDK as the game calls it (start-up, app activation, custom app events, the
// SDK covering the game), served by a stand-in whose outgoing events are appended to
// events.jsonl (event_journal.h) with "sdk": "social".
//
// Init answers initDelay seconds later, on the main thread inside App::Frame. App events
// logged before the SDK has initialised are kept and sent once it has (as the SDK
// queues them), or dropped when its start failed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/event_journal.h"

namespace engine::social {

struct SocialSdkSettings {
  float initDelay = 0.1f;
  bool initFails = false;
};

class SocialSdk {
 public:
  using InitDelegate = std::function<void()>;
  // Called with false while the SDK's screens cover the game and true when it shows again.
  using HideUnityDelegate = std::function<void(bool isGameShown)>;

  static bool IsInitialized();
  static void Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity);
  // Reports that the app came to the foreground ("Activate App").
  static void ActivateApp();
  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                          const EventParameters& parameters = {});

  // The stand-in's controls (process-wide, like the device's network).
  static void Configure(const SocialSdkSettings& settings);
  static const SocialSdkSettings& Settings();
  // The SDK opens (covered = true) or closes one of its screens over the game.
  static bool SimulateCover(bool covered);
};

}  // namespace engine::social
