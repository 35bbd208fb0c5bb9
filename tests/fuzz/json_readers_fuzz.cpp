// libFuzzer target of the JSON readers: the prefs file and the data assets (level
// database, tutorials, game configuration, colour palettes, chest room, store catalogue,
// store animation, daily reward, lucky wheel, and the settings: bootstrap module list,
// audio, ads, purchases) and the headless driver's command lines.
// UNPARK_FUZZ_READER picks the reader, so each runs as its own CTest case from its own
// seeds. Any exception that escapes, sanitizer report or abort is a finding: every
// input must end as values or as reported issues.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "level/game_configurations_loader.h"
#include "level/level_database_loader.h"
#include "app/sim/sim_command.h"
#include "framework/audio/audio_settings.h"
#include "framework/bootstrap/init_module_entry.h"
#include "framework/bootstrap/framework_init_modules.h"
#include "framework/bootstrap/project_init_settings.h"
#include "framework/tween/tween.h"
#include "game/game_controller.h"
#include "meta/chest_room_settings.h"
#include "meta/daily_reward_settings.h"
#include "meta/lucky_wheel_settings.h"
#include "meta/store_animation_config_loader.h"
#include "meta/store_controller.h"
#include "meta/store_database_loader.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/random.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/templates.h"
#include "presentation/color_palettes.h"
#include "screens/tutorial_database.h"
#include "services/ads_data.h"
#include "services/iap_settings.h"

namespace {

enum class Reader {
  Prefs, Levels, Tutorials, Configurations, Palettes, Chest, Store, StoreAnimation, DailyReward, LuckyWheel,
  Bootstrap, Audio, Ads, Purchases, Driver
};

Reader Chosen() {
  const char* name = std::getenv("UNPARK_FUZZ_READER");
  const std::string_view n = name != nullptr ? name : "";
  if (n == "levels") return Reader::Levels;
  if (n == "tutorials") return Reader::Tutorials;
  if (n == "configurations") return Reader::Configurations;
  if (n == "palettes") return Reader::Palettes;
  if (n == "chest") return Reader::Chest;
  if (n == "store") return Reader::Store;
  if (n == "store_animation") return Reader::StoreAnimation;
  if (n == "daily_reward") return Reader::DailyReward;
  if (n == "lucky_wheel") return Reader::LuckyWheel;
  if (n == "bootstrap") return Reader::Bootstrap;
  if (n == "audio") return Reader::Audio;
  if (n == "ads") return Reader::Ads;
  if (n == "purchases") return Reader::Purchases;
  if (n == "driver") return Reader::Driver;
  return Reader::Prefs;
}

// A private, empty folder per process.
std::string EmptyFolder(const char* name) {
  std::string dir = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);  // an earlier process of the same number may have left one
  std::filesystem::create_directories(dir);
  return dir;
}

// The prefs are read from a file, as the game reads them: a private folder per process,
// emptied after each input (a damaged file is moved aside there).
const std::string& PrefsFolder() {
  static const std::string folder = EmptyFolder("unpark-prefs-fuzz-");
  return folder;
}

// The services' modules name their settings asset, as the game registers them
// (services_registration.cpp), without the services behind them: the module list, the
// registry and the asset-name fields are what the bootstrap reader reaches.
template <class Asset>
struct AssetModule final : Korvane::InitModule {
  Asset* settings = nullptr;
  void CreateComponent(Korvane::Initialiser*) override { std::abort(); }
};
template <class Asset>
void RegisterAssetModule(const char* module, const char* asset) {
  using M = AssetModule<Asset>;
  static Asset loaded;
  static const Korvane::DataField<M> fields[] = {{"settings", Korvane::AssetNamed<&M::settings>}};
  Korvane::InitModuleRegistry::RegisterAsset(asset, [] { return &loaded; });
  Korvane::InitModuleRegistry::Register(module, [](const Korvane::InitModuleEntry& e) { return e.Make<M>(fields); });
}

void ReadBootstrap(std::string_view text) {
  static const bool registered = [] {
    RegisterAssetModule<AdsData>("AdsManagerInitModule", "AdsData");
    RegisterAssetModule<IAPSettings>("IAPManagerInitModule", "IAPSettings");
    return true;
  }();
  (void)registered;
  const auto load = Korvane::ProjectInitSettings::Parse(text, Korvane::ProjectInitSettings::kFileName);
  for (const auto& module : load.settings->initModules)
    if (!module) std::abort();  // every listed module is built or reported, never left empty
}

// A driver command line: what the reader accepts is what the driver acts on, so every
// number in it must be in its range (the conversions themselves run under UBSan).
void ReadDriverCommand(std::string_view text) {
  SimCommand c;
  std::string error;
  if (!ReadSimCommand(std::string(text), 1.0f / 60.0f, c, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return;
  }
  const bool sized = c.cmd == "screen" || (c.cmd == "restart" && c.sized);
  if (c.frames < 0 || c.frames > 1000000 || c.car < 0 || c.car > 1000000 || !(c.pixels >= 1.0 && c.pixels <= 10000.0) ||
      (sized && (c.width < 1 || c.width > 16384 || c.height < 1 || c.height > 16384)))
    std::abort();
}

}  // namespace

// The level loader's template check (UnregisteredTemplates) is not fuzzed; the engine's
// template registry, with the whole object model behind it, stays out of this program.
bool engine::Templates::Has(std::string_view) { return false; }

// The store's products and the settings assets carry game behaviour (selecting a skin,
// the App's copy of an asset) that parsing never runs; the game and the App stay out of
// this program, and what those objects refer to ends the run if it is ever reached.
namespace {
[[noreturn]] void NotParsing() { std::abort(); }
}  // namespace
engine::App* engine::App::current_ = nullptr;
const std::string& engine::Application::dataAssetsPath() { NotParsing(); }
int engine::Random::Range(int, int) { NotParsing(); }
int engine::Pcg32::Range(int, int) { NotParsing(); }
bool Korvane::UI::StoreController::IsProductUnlocked(int) { NotParsing(); }
Korvane::UI::StoreProduct* Korvane::UI::StoreController::GetProduct(int) { NotParsing(); }
Korvane::TweenCase* Korvane::Tween::NextFrame(TweenCallback, int, bool, TweenType) { NotParsing(); }
// The framework's own bootstrap modules build components when they run, which brings the
// whole object model; the registry starts here without them (their entries are reported
// as not part of this build), and the services' stand-ins above take their place.
void Korvane::RegisterFrameworkInitModules(std::map<std::string, InitModuleRegistry::Factory, std::less<>>&) {}
void Korvane::TweenInitModule::CreateComponent(Initialiser*) { NotParsing(); }
void Korvane::SceneLoaderInitModule::CreateComponent(Initialiser*) { NotParsing(); }
// The clips the audio settings name: decoding sound files is not this reader's work, so
// every well-formed name ends as a clip that could not be read (reported, left out).
const std::string& engine::Application::streamingAssetsPath() {
  static const std::string folder = "fuzz-sounds";
  return folder;
}
std::shared_ptr<engine::AudioClip> engine::AudioClip::Load(const std::string& path, std::string* error) {
  if (error != nullptr) *error = path + ": no such file";
  return nullptr;
}
void GameController::SetCarSkin(int) { NotParsing(); }
void GameController::SetEnvironmentSkin(int) { NotParsing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Reader reader = Chosen();
  engine::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  switch (reader) {
    case Reader::Prefs: {
      const std::string& dir = PrefsFolder();
      std::ofstream(engine::Files::Join(dir, engine::Prefs::kFileName), std::ios::binary) << text;
      engine::Prefs::Load(dir);
      (void)engine::Prefs::ToJson();
      for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
      break;
    }
    case Reader::Levels: ParseLevelDatabase(text, "levels.json"); break;
    case Reader::Tutorials: TutorialDatabase::Parse(text, "tutorials.json", nullptr); break;
    case Reader::Configurations: ParseGameConfigurations(text, "game_configurations.json"); break;
    case Reader::Palettes: ParseColorPalettes(text, "color_palettes.json"); break;
    case Reader::Chest: Korvane::UI::ParseChestRoomSettings(text, "chest_room.json"); break;
    case Reader::Store: Korvane::UI::ParseStoreDatabase(text, "store_database.json"); break;
    case Reader::StoreAnimation: Korvane::UI::ParseStoreAnimationConfig(text, "store_animation_config.json"); break;
    case Reader::DailyReward: Korvane::DailyRewardSettings::Parse(text, Korvane::DailyRewardSettings::kFileName); break;
    case Reader::LuckyWheel: Korvane::LuckyWheelSettings::Parse(text, Korvane::LuckyWheelSettings::kFileName); break;
    case Reader::Bootstrap: ReadBootstrap(text); break;
    case Reader::Audio: Korvane::AudioSettings::Parse(text, Korvane::AudioSettings::kFileName); break;
    case Reader::Ads: AdsData::Parse(text, AdsData::kFileName); break;
    case Reader::Purchases: IAPSettings::Parse(text, IAPSettings::kFileName); break;
    case Reader::Driver: ReadDriverCommand(text); break;
  }
  engine::Log::Take();
  return 0;
}
