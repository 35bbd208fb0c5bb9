// libFuzzer target of the JSON readers: the prefs file and the data assets whose readers
// stand alone (level database, tutorials, game configuration, colour palettes, chest
// room). UNPARK_FUZZ_READER picks the reader, so each runs as its own CTest case from its
// own seeds. Any exception that escapes, sanitizer report or abort is a finding: every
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
#include "meta/chest_room_settings.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/templates.h"
#include "presentation/color_palettes.h"
#include "screens/tutorial_database.h"

namespace {

enum class Reader { Prefs, Levels, Tutorials, Configurations, Palettes, Chest };

Reader Chosen() {
  const char* name = std::getenv("UNPARK_FUZZ_READER");
  const std::string_view n = name != nullptr ? name : "";
  if (n == "levels") return Reader::Levels;
  if (n == "tutorials") return Reader::Tutorials;
  if (n == "configurations") return Reader::Configurations;
  if (n == "palettes") return Reader::Palettes;
  if (n == "chest") return Reader::Chest;
  return Reader::Prefs;
}

// The prefs are read from a file, as the game reads them: a private folder per process,
// emptied after each input (a damaged file is moved aside there).
const std::string& PrefsFolder() {
  static const std::string folder = [] {
    std::string dir = std::filesystem::temp_directory_path() / ("unpark-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  return folder;
}

}  // namespace

// The level loader's template check (UnregisteredTemplates) is not fuzzed; the engine's
// template registry, with the whole object model behind it, stays out of this program.
bool engine::Templates::Has(std::string_view) { return false; }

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
  }
  engine::Log::Take();
  return 0;
}
