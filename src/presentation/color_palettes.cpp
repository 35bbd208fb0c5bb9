// JSON to the environments' colour groups.
#include "presentation/color_palettes.h"

#include <set>

#include "level/json_reader.h"
#include "platform/log.h"

using nlohmann::json;

namespace {

// "RealRandom" / "RandomNoRepetitions", or their numbers 0 / 1; RealRandom when absent.
bool ReadStrategy(JsonReader& r, const json& group, const JsonPath& at, ColorController::ColorStrategy& out) {
  const auto it = group.find("strategy");
  if (it == group.end()) return true;
  if (*it == "RealRandom" || *it == 0) {
    out = ColorController::ColorStrategy::RealRandom;
    return true;
  }
  if (*it == "RandomNoRepetitions" || *it == 1) {
    out = ColorController::ColorStrategy::RandomNoRepetitions;
    return true;
  }
  r.Error(JsonReader::Child(at, "strategy"),
          "expected \"RealRandom\" or \"RandomNoRepetitions\" (0 or 1), found " + it->dump() + " (group left out)");
  return false;
}

bool ReadGroup(JsonReader& r, const json& v, const JsonPath& at, ColorController::ColorGroup& group) {
  if (!r.IsObject(v, at)) return false;
  r.WarnUnknownKeys(v, at, {"tag", "strategy", "colors"});
  if (!r.String(v, at, "tag", group.tag, true)) return false;
  if (group.tag.empty()) {
    r.Error(JsonReader::Child(at, "tag"), "a group needs a tag (group left out)");
    return false;
  }
  if (!ReadStrategy(r, v, at, group.strategy)) return false;
  const json* colors = r.Array(v, at, "colors", true);
  if (colors == nullptr) return false;
  const JsonPath colorsAt = JsonReader::Child(at, "colors");
  for (int i = 0; i < static_cast<int>(colors->size()); ++i) {
    engine::Color color;
    if (r.Color((*colors)[static_cast<std::size_t>(i)], JsonReader::Child(colorsAt, i), color))
      group.colors.push_back(color);
  }
  if (group.colors.empty())
    r.Warning(colorsAt, "group \"" + group.tag + "\" has no colour: its objects keep the colours they have");
  return true;
}

void ReadEnvironment(JsonReader& r, const json& v, const JsonPath& at, std::set<int>& ids, ColorPalettes& out) {
  if (!r.IsObject(v, at)) return;
  r.WarnUnknownKeys(v, at, {"environmentSkinId", "name", "groups"});
  EnvironmentPalette palette;
  if (!r.Int(v, at, "environmentSkinId", palette.environmentSkinId, true, 0)) return;
  r.String(v, at, "name", palette.name, false);
  if (!ids.insert(palette.environmentSkinId).second) {
    r.Error(JsonReader::Child(at, "environmentSkinId"),
            "environment skin " + std::to_string(palette.environmentSkinId) + " has a palette already (left out)");
    return;
  }
  const json* groups = r.Array(v, at, "groups", true);
  if (groups == nullptr) return;
  const JsonPath groupsAt = JsonReader::Child(at, "groups");
  std::set<std::string> tags;
  for (int i = 0; i < static_cast<int>(groups->size()); ++i) {
    const JsonPath groupAt = JsonReader::Child(groupsAt, i);
    ColorController::ColorGroup group;
    if (!ReadGroup(r, (*groups)[static_cast<std::size_t>(i)], groupAt, group)) continue;
    if (!tags.insert(group.tag).second)
      r.Warning(groupAt, "a second group tagged \"" + group.tag + "\": only the later one is used");
    palette.groups.push_back(std::move(group));
  }
  out.environments.push_back(std::move(palette));
}

}  // namespace

const EnvironmentPalette* ColorPalettes::ForEnvironment(int environmentSkinId) const {
  for (const EnvironmentPalette& palette : environments)
    if (palette.environmentSkinId == environmentSkinId) return &palette;
  if (environments.empty()) return nullptr;
  const EnvironmentPalette& fallback = environments.front();
  engine::Log::Warning("[ColorPalettes]: no palette for environment skin " + std::to_string(environmentSkinId) +
                       "; using " + fallback.name + " (" + std::to_string(fallback.environmentSkinId) + ")");
  return &fallback;
}

ColorPalettesLoad ParseColorPalettes(std::string_view text, const std::string& fileName) {
  ColorPalettesLoad load;
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    r.WarnUnknownKeys(root, {}, {"environments"});
    if (const json* environments = r.Array(root, {}, "environments", true)) {
      std::set<int> ids;
      for (int i = 0; i < static_cast<int>(environments->size()); ++i)
        ReadEnvironment(r, (*environments)[static_cast<std::size_t>(i)], JsonReader::Child({{"environments"}}, i), ids,
                        load.palettes);
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

ColorPalettes LoadColorPalettes(const std::string& path) {
  return LoadAssetFile<ColorPalettesLoad>("ColorPalettes", path, ParseColorPalettes).palettes;
}
