// The attribution SDK stand-in: one session start per App, to the journal.
#include "sdk/attribution_sdk.h"

#include "platform/app.h"
#include "platform/log.h"
#include "sdk/event_journal.h"

namespace engine::attribution {

namespace {

// Starts the attribution session at most once per App, keeping the flag and the accepted
// configuration in a module that is created on first use. Start checks the flag, then the token,
// and only then stores the configuration and journals the session.
const char* EnvironmentName(Environment environment) {
  return environment == Environment::Production ? "production" : "sandbox";
}

class SdkState final : public AppModule {
 public:
  bool started = false;
  AttributionConfig config;
};

SdkState& Sdk() { return *App::current()->GetOrAddModule<SdkState>(); }

}  // namespace

void AttributionSdk::Start(const AttributionConfig& config) {
  SdkState& sdk = Sdk();
  if (sdk.started) return;
  // Leaves `started` false, so a later call with a token can still start the session.
  if (config.appToken.empty()) {
    Log::Error("[Attribution]: no app token; the SDK does not start");
    return;
  }
  sdk.started = true;
  sdk.config = config;
  EventJournal::Append("attribution", "Session Start",
                       {{"environment", std::string(EnvironmentName(config.environment))},
                        {"sendInBackground", config.sendInBackground ? 1 : 0}});
}

bool AttributionSdk::IsStarted() { return Sdk().started; }
const AttributionConfig& AttributionSdk::Config() { return Sdk().config; }

}  // namespace engine::attribution
