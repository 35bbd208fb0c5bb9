// What the headless driver reads and sets of the advertising and purchase services:
// the "ads" and "purchases" parts of its state, and commands that configure the
// stand-ins of the outside services. The field names are documented in docs/services.md.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

class ServicesDriver {
 public:
  // state.ads: initialised or waiting for consent, the modules of the formats, banner
  // shown, interstitial and rewarded video loaded and showing, the time gate, the last
  // callbacks and their counts, the stored consent, and the simulated network's record.
  static nlohmann::json AdsState();
  // state.purchases: the service's start, the registered products, the account's owned
  // and pending products, the dialog, the no-ads setting and the store's last answers.
  static nlohmann::json PurchasesState();

  // Apply the given fields to a stand-in's settings (fields left out keep their value).
  // An unknown field or a value of the wrong kind leaves everything unchanged and
  // returns false with `error` set.
  static bool ConfigureAdNetwork(const nlohmann::json& fields, std::string& error);
  static bool ConfigureStore(const nlohmann::json& fields, std::string& error);
  static bool ConfigureSocialSdk(const nlohmann::json& fields, std::string& error);
};
