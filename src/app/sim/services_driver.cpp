// The driver's view of the advertising and purchase services and its stand-in controls.
#include "app/sim/services_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <cstdio>
#include <map>
#include <type_traits>

#include "framework/settings/game_settings_prefs.h"
#include "framework/widgets/time_utils.h"
#include "platform/prefs.h"
#include "sdk/ad_sdk.h"
#include "sdk/purchase_service.h"
#include "sdk/social_sdk.h"
#include "services/ads_dummy_controller.h"
#include "services/ads_manager.h"
#include "services/dummy_handler.h"
#include "services/gdpr_controller.h"
#include "services/iap_manager.h"

namespace {

using Json = nlohmann::json;
namespace ads = engine::mobile_ads;
namespace purchasing = engine::purchasing;

// Reports the simulated ad network and store as JSON, and changes their settings and those of the
// social SDK from JSON. Each Configure method copies the current settings, lets Apply run the
// given fields through a static table of setters, and hands the copy back to its service only when
// every field passed. Most setters come from small factories that tie one struct field to one
// check. All setters follow the same convention: an empty answer means the value was accepted, any
// other text says what it must be.
Json Optional(const std::optional<bool>& value) { return value ? Json(*value) : Json(nullptr); }

// Setters by field name; each checks the value and writes into a copy. A setter answers
// what the value must be when it refuses it, else nothing.
template <class Settings>
using Setters = std::map<std::string, std::function<std::string(const Json&, Settings&)>, std::less<>>;

// All or nothing: either every field is taken over, or `settings` stays as it was and `error`
// describes the first field refused. An empty object is valid and changes nothing.
template <class Settings>
bool Apply(const Json& fields, Settings& settings, const Setters<Settings>& setters, std::string& error) {
  if (!fields.is_object()) {
    error = "expected an object of settings";
    return false;
  }
  // The setters write into this copy, so fields accepted before a bad one are dropped with it.
  Settings changed = settings;
  for (const auto& [key, value] : fields.items()) {
    const auto it = setters.find(key);
    if (it == setters.end()) {
      error = "unknown setting \"" + key + "\"";
      return false;
    }
    // The setter checks and writes in one call, and its answer becomes the middle of the message,
    // so it must read well after "must be".
    if (const std::string wanted = it->second(value, changed); !wanted.empty()) {
      error = "setting \"" + key + "\" must be " + wanted + ", not " + value.dump();
      return false;
    }
  }
  settings = changed;
  return true;
}

// A number within [min, max], checked before it is converted to the field's type (a
// whole one for an integer field).
template <class T>
std::string CheckNumber(const Json& v, double min, double max, T& out) {
  constexpr bool whole = std::is_integral_v<T>;
  // Reading a number from another JSON type would throw, so such a value becomes 0 here and is
  // refused by the type test below.
  const double value = v.is_number() ? v.get<double>() : 0.0;
  // An integer field also stays below 2^digits: `max` as a double may round up to it.
  const bool fits = !whole || value < std::ldexp(1.0, std::numeric_limits<T>::digits);
  // For integer fields a fraction such as 3.5 is refused, while 3.0 passes because it equals its
  // own floor.
  if (!v.is_number() || !std::isfinite(value) || value < min || value > max || !fits ||
      (whole && value != std::floor(value))) {
    char wanted[96];
    // %g keeps the bounds short: a limit of 86400 reads "a number from 0 to 86400".
    std::snprintf(wanted, sizeof wanted, "a %snumber from %g to %g", whole ? "whole " : "", min, max);
    return wanted;
  }
  // Integer fields read the JSON integer itself: a double cannot hold every 64-bit value.
  if constexpr (whole)
    out = v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>()) : static_cast<T>(value);
  else
    out = static_cast<T>(value);
  return {};
}

// Seconds a stand-in may wait or run: up to a day.
constexpr double kMaxSeconds = 86400.0;

// Binds a field and its range into a setter. It stores a pointer to the member, not to an object,
// so one setter works for any settings value passed to it.
template <class S, class T>
std::function<std::string(const Json&, S&)> Number(T S::*field, double min, double max) {
  return [field, min, max](const Json& v, S& s) { return CheckNumber(v, min, max, s.*field); };
}

// Gives every time setting the same range, 0 to kMaxSeconds, ends included.
template <class S>
std::function<std::string(const Json&, S&)> Seconds(float S::*field) {
  return Number(field, 0.0, kMaxSeconds);
}

template <class S>
std::function<std::string(const Json&, S&)> Flag(bool S::*field) {
  return [field](const Json& v, S& s) {
    // Only a JSON boolean passes; 0, 1 and "true" are refused. Both returns build a std::string
    // because a lambda's return type is deduced and must be the same for each.
    if (!v.is_boolean()) return std::string("true or false");
    s.*field = v.get<bool>();
    return std::string();
  };
}

template <class S>
std::function<std::string(const Json&, S&)> Text(std::string S::*field) {
  return [field](const Json& v, S& s) {
    if (!v.is_string()) return std::string("a string");
    s.*field = v.get<std::string>();
    return std::string();
  };
}

// Setter for an enum field given by name. The map is taken by value and moved into the lambda, so
// the setter owns its names and can outlive the caller's list.
template <class S, class E>
std::function<std::string(const Json&, S&)> Named(E S::*field, std::map<std::string, E, std::less<>> names) {
  return [field, names = std::move(names)](const Json& v, S& s) {
    // A value that is no string takes the same path as an unknown name, which also avoids a
    // throwing conversion.
    const auto it = v.is_string() ? names.find(v.get<std::string>()) : names.end();
    if (it == names.end()) {
      std::string wanted = "one of";
      // The map is sorted, so the names are listed alphabetically: the viewer setting offers
      // "closeEarly" "player" "watchToEnd".
      for (const auto& entry : names) wanted += " \"" + entry.first + "\"";
      return wanted;
    }
    s.*field = it->second;
    return std::string();
  };
}

const std::map<std::string, purchasing::PurchaseFailureReason, std::less<>>& FailureNames() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const auto names = [] {
    std::map<std::string, purchasing::PurchaseFailureReason, std::less<>> map;
    // Walks the enum by number, so it relies on the values running from 0 without gaps and on
    // Unknown being the last. A reason placed after Unknown would have no name here.
    for (int i = 0; i <= static_cast<int>(purchasing::PurchaseFailureReason::Unknown); ++i) {
      const auto reason = static_cast<purchasing::PurchaseFailureReason>(i);
      map.emplace(purchasing::ToString(reason), reason);
    }
    return map;
  }();
  return names;
}

Json Record(const ads::AdRequestRecord& r) {
  return {{"serial", r.serial},
          {"format", r.format},
          {"adUnitId", r.adUnitId},
          {"npa", r.request.Extra("npa")},
          {"testDevices", r.request.testDevices},
          {"underAgeOfConsent", static_cast<int>(r.configuration.tagForUnderAgeOfConsent)},
          {"filled", r.filled},
          {"failure", r.failure}};
}

}  // namespace

Json ServicesDriver::AdsState() {
  const AdsData* settings = AdsManager::Settings();
  // Takes a pointer to the format's field, so one lambda serves banner, interstitial and rewarded
  // video. Without settings each format reads as Disable.
  auto module = [settings](AdvertisingModules AdsData::*format) {
    return settings != nullptr ? ToString(settings->*format) : ToString(AdvertisingModules::Disable);
  };
  // Asks for a handler only when the format's module is active. Null therefore covers both missing
  // settings and an inactive module, and the uses below test for it.
  auto handler = [settings](AdvertisingModules AdsData::*format) -> AdvertisingHandler* {
    return settings != nullptr && AdsManager::IsModuleActive(settings->*format) ? AdsManager::GetHandler(settings->*format)
                                                                                : nullptr;
  };
  AdvertisingHandler* banner = handler(&AdsData::bannerType);
  AdvertisingHandler* interstitial = handler(&AdsData::interstitialType);
  AdvertisingHandler* rewarded = handler(&AdsData::rewardedVideoType);

  float countdown = 0.0f;
  if (rewarded != nullptr && rewarded->IsRewardedVideoShowing()) {
    // The countdown has two sources: the dummy handler's own controller if that handler is showing
    // the video, and the simulated network otherwise. It stays 0 while no rewarded video is
    // showing.
    if (auto* dummy = dynamic_cast<DummyHandler*>(rewarded); dummy != nullptr && dummy->DummyController() != nullptr)
      countdown = dummy->DummyController()->RewardCountdownLeft();
    else
      countdown = ads::SimulatedAdNetwork::RewardCountdown();
  }
  // Looked up by module rather than by format, so "creatives" is reported even when no ad format
  // uses the dummy.
  const auto* fake = dynamic_cast<DummyHandler*>(AdsManager::GetHandler(AdvertisingModules::Dummy));
  const AdsDummyController* screens = fake != nullptr ? fake->DummyController() : nullptr;
  // Seconds until the stored time: 1030 at a current time of 1000 gives 30. A time already past
  // gives a negative number, which the state reports as 0, as it does before initialization.
  const double readyIn = AdsManager::LastInterstitialTime() - Korvane::TimeUtils::GetCurrentUnixTimestamp();
  const AdsManager::CallbackRecord& calls = AdsManager::Callbacks();
  // May be empty, so the last request is read only after a test, and is null otherwise.
  const auto& requests = ads::SimulatedAdNetwork::Requests();

  return {{"initialized", AdsManager::IsInititalized()},
          {"waitingForConsent", AdsManager::IsWaitingForConsent()},
          {"consent", GDPRController::IsGDPRStateExist() ? Json(engine::Prefs::GetInt(GDPRController::PREFS_NAME)) : Json(nullptr)},
          {"bannerModule", module(&AdsData::bannerType)},
          {"interstitialModule", module(&AdsData::interstitialType)},
          {"rewardedVideoModule", module(&AdsData::rewardedVideoType)},
          {"bannerShown", banner != nullptr && banner->IsBannerShown()},
          {"interstitialLoaded", AdsManager::IsInterstitialLoaded()},
          {"interstitialShowing", interstitial != nullptr && interstitial->IsInterstitialShowing()},
          {"interstitialReadyIn", AdsManager::IsInititalized() && readyIn > 0.0 ? readyIn : 0.0},
          {"rewardedLoaded", AdsManager::IsRewardBasedVideoLoaded()},
          {"rewardedShowing", rewarded != nullptr && rewarded->IsRewardedVideoShowing()},
          {"rewardCountdown", countdown},
          {"lastInterstitialCallback", Optional(calls.lastInterstitial)},
          {"interstitialCallbacks", calls.interstitialCalls},
          {"lastRewardedCallback", Optional(calls.lastRewarded)},
          {"rewardedCallbacks", calls.rewardedCalls},
          {"creatives", screens != nullptr ? Json(ToString(screens->creatives)) : Json(nullptr)},
          {"network",
           {{"shown", ads::SimulatedAdNetwork::ShownFormat()},
            {"bannerVisible", ads::SimulatedAdNetwork::BannerVisible()},
            {"requests", requests.size()},
            {"lastRequest", requests.empty() ? Json(nullptr) : Record(requests.back())}}}};
}

Json ServicesDriver::PurchasesState() {
  Json products = Json::array();
  // Ownership comes from the simulated store, while the list of products comes from IAPManager. An
  // owned id that is not among the items appears only in the "owned" list.
  const auto owned = purchasing::SimulatedStore::OwnedProducts();
  for (const IAPItem& item : IAPManager::Items()) {
    const bool isOwned = std::find(owned.begin(), owned.end(), item.ID()) != owned.end();
    products.push_back({{"key", ToString(item.ProductKeyType())},
                        {"id", item.ID()},
                        {"type", static_cast<int>(item.ProductType())},
                        {"available", item.Product() != nullptr},
                        {"owned", isOwned}});
  }
  Json history = Json::array();
  for (const purchasing::StoreTransaction& t : purchasing::SimulatedStore::History())
    history.push_back({{"productId", t.productId}, {"kind", t.kind}, {"result", t.result}});
  // An empty name means that no purchase dialog is open, and is reported as null.
  const std::string dialog = purchasing::SimulatedStore::DialogProduct();
  return {{"initialized", IAPManager::IsInititalized()},
          {"products", products},
          {"accountDirectory", purchasing::SimulatedStore::AccountDirectory()},
          {"owned", owned},
          {"pending", purchasing::SimulatedStore::PendingProducts()},
          {"dialog", dialog.empty() ? Json(nullptr) : Json(dialog)},
          {"noAds", Korvane::GameSettingsPrefs::Get<bool>("no_ads")},
          {"history", history}};
}

bool ServicesDriver::ConfigureAdNetwork(const Json& fields, std::string& error) {
  using S = ads::AdNetworkSettings;
  // The fake network's countdown and creatives are fields of its live controller, not
  // of the network.
  Json networkFields = fields;
  // Both values wait in these optionals until the network's fields have passed too. If a later
  // field is refused, neither has been applied.
  std::optional<float> countdown;
  std::optional<DummyCreatives> creatives;
  // The object test lets any other JSON type fall through to Apply, which refuses it with its own
  // message.
  if (fields.is_object() && fields.contains("dummyRewardCountdown")) {
    float seconds = 0.0f;
    if (const std::string wanted = CheckNumber(fields["dummyRewardCountdown"], 0.0, kMaxSeconds, seconds); !wanted.empty()) {
      error = "setting \"dummyRewardCountdown\" must be " + wanted;
      return false;
    }
    countdown = seconds;
    // Must be removed, since the setter table does not know this key and Apply would refuse it as
    // an unknown setting.
    networkFields.erase("dummyRewardCountdown");
  }
  if (fields.is_object() && fields.contains("dummyCreatives")) {
    const Json& value = fields["dummyCreatives"];
    // Comparing the JSON value directly also turns away numbers, null and other types without a
    // conversion.
    if (value != "house" && value != "test") {
      error = "setting \"dummyCreatives\" takes \"house\" or \"test\"";
      return false;
    }
    creatives = value == "house" ? DummyCreatives::House : DummyCreatives::Test;
    networkFields.erase("dummyCreatives");
  }
  // Built once and shared by later calls, which works because the setters hold member pointers and
  // limits but nothing from the current call.
  static const Setters<S> setters = {
      {"seed", Number(&S::seed, 0.0, 18446744073709551615.0)},
      {"initDelay", Seconds(&S::initDelay)},
      {"fillRate", Number(&S::fillRate, 0.0, 1.0)},
      {"loadDelay", Seconds(&S::loadDelay)},
      {"failureMessage", Text(&S::failureMessage)},
      {"viewer", Named(&S::viewer, {{"player", ads::AdViewer::Player},
                                    {"watchToEnd", ads::AdViewer::WatchToEnd},
                                    {"closeEarly", ads::AdViewer::CloseEarly}})},
      {"viewTime", Seconds(&S::viewTime)},
      {"videoDuration", Seconds(&S::videoDuration)},
  };
  // Starting from the current settings means that fields left out of the request keep their
  // values.
  S settings = ads::SimulatedAdNetwork::Settings();
  if (!Apply(networkFields, settings, setters, error)) return false;
  ads::SimulatedAdNetwork::Configure(settings);
  auto* dummy = dynamic_cast<DummyHandler*>(AdsManager::GetHandler(AdvertisingModules::Dummy));
  // The two dummy values are written only to a live controller, and each only when the request
  // named it.
  if (AdsDummyController* screens = dummy != nullptr ? dummy->DummyController() : nullptr) {
    if (countdown) screens->rewardCountdown = *countdown;
    if (creatives) screens->creatives = *creatives;
  }
  return true;
}

// Works like the ad network's method but without fields held elsewhere: the store's settings
// change as a whole or, when false is returned, not at all.
bool ServicesDriver::ConfigureStore(const Json& fields, std::string& error) {
  using S = purchasing::StoreSettings;
  static const Setters<S> setters = {
      {"initDelay", Seconds(&S::initDelay)},
      {"initFails", Flag(&S::initFails)},
      {"outcome", Named(&S::outcome, {{"ask", purchasing::PurchaseOutcome::Ask},
                                      {"succeed", purchasing::PurchaseOutcome::Succeed},
                                      {"fail", purchasing::PurchaseOutcome::Fail},
                                      {"cancel", purchasing::PurchaseOutcome::Cancel}})},
      {"failReason", Named(&S::failReason, FailureNames())},
      {"purchaseDelay", Seconds(&S::purchaseDelay)},
      {"restoreFails", Flag(&S::restoreFails)},
      {"unavailableProducts",
       [](const Json& v, S& s) {
         // Collected in a local list first, so an entry that is no string leaves the setting
         // untouched. An accepted list replaces the old one, and an empty array clears it.
         std::vector<std::string> ids;
         // Anything but an array is swapped for a list holding one null, which fails the string
         // test below. One error path thus serves both a wrong type and a wrong entry.
         for (const Json& id : v.is_array() ? v : Json::array({nullptr})) {
           if (!id.is_string()) return std::string("a list of product ids");
           ids.push_back(id.get<std::string>());
         }
         s.unavailableProducts = std::move(ids);
         return std::string();
       }},
      {"accountDirectory", Text(&S::accountDirectory)},
  };
  S settings = purchasing::SimulatedStore::Settings();
  if (!Apply(fields, settings, setters, error)) return false;
  purchasing::SimulatedStore::Configure(settings);
  return true;
}

// Accepts only the start-up delay and the start-up failure switch; any other key is refused by
// Apply as unknown.
bool ServicesDriver::ConfigureSocialSdk(const Json& fields, std::string& error) {
  using S = engine::social::SocialSdkSettings;
  static const Setters<S> setters = {{"initDelay", Seconds(&S::initDelay)}, {"initFails", Flag(&S::initFails)}};
  S settings = engine::social::SocialSdk::Settings();
  if (!Apply(fields, settings, setters, error)) return false;
  engine::social::SocialSdk::Configure(settings);
  return true;
}
