// The mobile ad SDK as the game calls it, served by a simulated ad network inside the
// game: nothing leaves the machine. Banners, interstitials and rewarded videos load,
// show and close with the SDK's events; the network's fill rate, load delay, failure
// text and the viewer's behaviour are settings (SimulatedAdNetwork), deterministic
// under its seed, and every ad request is recorded with its marking.
//
// Events are raised on the main thread inside App::Frame (the modules' input step), one
// frame or more after the call that caused them, as a real SDK delivers them later.
// Timing runs on unscaled time, so a paused game still loads and closes ads.
// Full-screen ads shown while the viewer is the player appear as a house ad on a
// top-most canvas ("AdSdkHouseAd") whose buttons the player and the driver press.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"

namespace engine::mobile_ads {

class SdkState;
struct NetworkAccess;

enum class TagForUnderAgeOfConsent { Unspecified = -1, False = 0, True = 1 };
enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

// Applies to every request made after it is set.
struct RequestConfiguration {
  TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

// One ad request: test devices and key-value extras ("npa" = "1" asks for
// non-personalised ads).
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::pair<std::string, std::string>> extras;  // insertion order

  // The value of an extra, or an empty string.
  std::string Extra(std::string_view key) const;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string deviceId);
  Builder& AddExtra(std::string key, std::string value);
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

// Banner sizes in density-independent pixels (160 per inch); the smart banner spans the
// screen's width at a height chosen by the screen's height.
struct AdSize {
  int width = 320;
  int height = 50;
  bool fullWidth = false;

  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize IABBanner() { return {468, 60, false}; }
  static AdSize Leaderboard() { return {728, 90, false}; }
  static AdSize SmartBanner() { return {0, 0, true}; }
};

enum class AdPosition { Top = 0, Bottom = 1 };

struct Reward {
  std::string type;
  double amount = 0.0;
};

// Where a banner of `size` at `position` lies in a screen's safe area `safeArea` (pixels,
// origin bottom left) with `dpi` dots per inch: centred across it, against its top or
// bottom edge (below a notch, above a home bar). A smart banner is the safe area's width
// and 32, 50 or 90 dp high for safe areas up to 400, up to 720 and above 720 dp high.
Rect BannerFrame(const AdSize& size, AdPosition position, const Rect& safeArea, float dpi);

class MobileAds {
 public:
  // Recorded only; there is no background state to pause in the stand-in.
  static void SetAppPauseOnBackground(bool pause);
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  static const RequestConfiguration& GetRequestConfiguration();
  // Starts the SDK; `onComplete` runs once, initDelay seconds later (SimulatedAdNetwork).
  // Loads made before completion fail with "Mobile Ads SDK is not initialized".
  static void Initialize(std::function<void()> onComplete);
  static bool IsInitialized();
};

// Runs an action during the next frame on the main thread.
class AdsEventExecutor {
 public:
  static void ExecuteInUpdate(std::function<void()> action);
};

// What the three ad objects share: an ad-unit identifier and a place in the simulated
// network. Not used directly.
class AdObject {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;
  const std::string& adUnitId() const { return adUnitId_; }

  enum class Kind { Banner, Interstitial, Rewarded };
  enum class State { Idle, Loading, Loaded, Showing, Destroyed };

 protected:
  AdObject(Kind kind, std::string adUnitId);
  ~AdObject();
  void Load(const AdRequest& request);
  void Open();

  Kind kind_;
  std::string adUnitId_;
  State state_ = State::Idle;

 private:
  friend class SimulatedAdNetwork;
  friend class SdkState;
  friend struct NetworkAccess;
  std::uint32_t id_ = 0;
  std::uint32_t loadSerial_ = 0;  // a newer load supersedes an older one still in flight
};

class InterstitialAd final : public AdObject {
 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();

  Event<> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;  // the failure message
  Event<> OnAdOpening;
  Event<> OnAdClosed;
  Event<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad (otherwise nothing happens); it is used up by the showing.
  void Show();
  // Closes it if shown, without events; later calls do nothing.
  void Destroy();
};

// The SDK's one rewarded-video object (one per App).
class RewardedVideoAd final : public AdObject {
 public:
  static RewardedVideoAd& Instance();
  ~RewardedVideoAd();

  Event<> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<> OnAdStarted;
  Event<Reward> OnAdRewarded;  // always before OnAdClosed
  Event<> OnAdClosed;
  Event<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return state_ == State::Loaded; }
  void Show();

 private:
  friend struct NetworkAccess;
  RewardedVideoAd();
  std::optional<std::pair<AdRequest, std::string>> deferred_;  // load asked for while shown
};

class BannerView final : public AdObject {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();

  Event<> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<> OnAdClosed;
  Event<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  // The banner is on screen while it is loaded, shown and not destroyed.
  void Show();
  void Hide();
  void Destroy();

  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  bool IsVisible() const { return state_ == State::Loaded && shown_; }

 private:
  AdSize size_;
  AdPosition position_;
  bool shown_ = false;
};

// Who closes a full-screen ad: the player through the house ad's buttons, or a
// simulated viewer that watches rewarded videos to the end (reward, then close) or
// closes every ad early (no reward), viewTime seconds after it opened.
enum class AdViewer { Player = 0, WatchToEnd = 1, CloseEarly = 2 };

struct AdNetworkSettings {
  std::uint64_t seed = 1;
  float initDelay = 0.2f;       // seconds until Initialize completes
  float fillRate = 1.0f;        // chance that a load is filled, 0..1
  float loadDelay = 0.5f;       // seconds from a load to its loaded or failed event
  std::string failureMessage = "No fill";  // message of an unfilled load
  AdViewer viewer = AdViewer::Player;
  float viewTime = 1.0f;        // seconds a simulated viewer keeps an ad open
  float videoDuration = 5.0f;   // seconds of a rewarded video until its reward
};

// One ad request as the network received it.
struct AdRequestRecord {
  int serial = 0;
  std::string format;  // "banner", "interstitial" or "rewarded"
  std::string adUnitId;
  AdRequest request;
  RequestConfiguration configuration;  // in force when the request was made
  bool filled = false;
  std::string failure;  // the failure message when not filled
  double time = 0.0;    // the network's clock, seconds since the App started
};

// The simulated network. Settings and the request record belong to the process (they
// outlast an App, as a network outlasts a relaunch); the SDK state belongs to the App.
class SimulatedAdNetwork {
 public:
  static void Configure(const AdNetworkSettings& settings);  // also reseeds
  static const AdNetworkSettings& Settings();
  // Default settings, an empty record, the generator reseeded.
  static void Reset();

  static const std::vector<AdRequestRecord>& Requests();
  static void ClearRequests();
  static int InitializeCount();

  // The full-screen ad on screen now: "interstitial", "rewarded" or "" (none).
  static std::string ShownFormat();
  // Seconds left until a rewarded video on screen earns its reward (0 once earned).
  static float RewardCountdown();
  // What the house ad's buttons do, for the player and for tests without a screen:
  // close the ad on screen (a rewarded video closed before its reward earns none), or
  // leave the game through it. False when no full-screen ad is shown.
  static bool Close();
  static bool ClickThrough();
  // The player taps the banner on screen (it opens the advertiser's page).
  static bool ClickBanner();
  // Whether a banner is on screen, and where (screen pixels).
  static bool BannerVisible();
  static Rect BannerScreenRect();
};

}  // namespace engine::mobile_ads
