// JSON to the environments' colour groups.
#include "presentation/color_palettes.h"

#include <set>

#include "framework/data/data_reader.h"
#include "platform/log.h"

using Korvane::DataField;
using Korvane::DataReader;
using Korvane::Json;
using Korvane::JsonPath;

namespace {

// A group or a palette as it is read: the first problem that leaves it out stops the rest.
template <class T>
struct Read {
  T value;
  // Outlasts the field that set it: later fields check it to stay quiet, and the caller checks it
  // before keeping the value.
  bool leftOut = false;
  // Borrowed from the reader of "environments" and set only for palettes; it stays null for
  // groups, whose fields do not touch it.
  std::set<int>* ids = nullptr;  // the palettes' skin ids so far
};
using GroupRead = Read<ColorController::ColorGroup>;
using PaletteRead = Read<EnvironmentPalette>;

template <class T>
bool LeaveOut(Read<T>& read) {
  read.leftOut = true;
  return false;
}

const DataField<GroupRead> kGroupFields[] = {
    {"tag",
     [](DataReader& r, const Json& v, const JsonPath& at, GroupRead& g) {
       if (!r.String(v, at, g.value.tag)) return LeaveOut(g);
       // An empty tag is refused even though it is a valid string, since entities find their group
       // by tag.
       if (!g.value.tag.empty()) return true;
       r.Error(at, "a group needs a tag (group left out)");
       return LeaveOut(g);
     },
     true},
    // "RealRandom" / "RandomNoRepetitions", or their numbers 0 / 1; RealRandom when absent.
    {"strategy",
     [](DataReader& r, const Json& v, const JsonPath& at, GroupRead& g) {
       // True here means no further complaint, not success: the group is already lost and one
       // message about it is enough.
       if (g.leftOut) return true;
       if (v == "RealRandom" || v == 0) {
         g.value.strategy = ColorController::ColorStrategy::RealRandom;
         return true;
       }
       if (v == "RandomNoRepetitions" || v == 1) {
         g.value.strategy = ColorController::ColorStrategy::RandomNoRepetitions;
         return true;
       }
       r.Error(at, "expected \"RealRandom\" or \"RandomNoRepetitions\" (0 or 1), found " + v.dump() +
                       " (group left out)");
       return LeaveOut(g);
     }},
    {"colors",
     [](DataReader& r, const Json& v, const JsonPath& at, GroupRead& g) {
       if (g.leftOut) return true;
       const bool list = r.Elements(v, at, [&](const Json& value, const JsonPath& colorAt) {
         engine::Color color;
         // A colour that cannot be read is skipped alone; the rest of the palette still counts.
         if (r.Color(value, colorAt, color)) g.value.colors.push_back(color);
       });
       // Something other than a list costs the whole group, while an empty list only earns the
       // warning below. ColorController::ResetColors then leaves that group's objects as they are.
       if (!list) return LeaveOut(g);
       if (g.value.colors.empty())
         r.Warning(at, "group \"" + g.value.tag + "\" has no colour: its objects keep the colours they have");
       return true;
     },
     true},
};

const DataField<PaletteRead> kPaletteFields[] = {
    {"environmentSkinId",
     [](DataReader& r, const Json& v, const JsonPath& at, PaletteRead& p) {
       if (!r.Int(v, at, p.value.environmentSkinId, 0)) return LeaveOut(p);
       // insert reports whether the id was new, so the first palette to claim an id keeps it: of
       // ids 1, 2, 1 the third palette is left out.
       if (p.ids->insert(p.value.environmentSkinId).second) return true;
       r.Error(at, "environment skin " + std::to_string(p.value.environmentSkinId) + " has a palette already (left out)");
       return LeaveOut(p);
     },
     true},
    {"name", [](DataReader& r, const Json& v, const JsonPath& at, PaletteRead& p) { return r.String(v, at, p.value.name); }},
    {"groups",
     [](DataReader& r, const Json& v, const JsonPath& at, PaletteRead& p) {
       if (p.leftOut) return true;
       // Tags need to be unique only within one palette, so the set starts empty for each.
       std::set<std::string> tags;
       const bool list = r.Elements(v, at, [&](const Json& value, const JsonPath& groupAt) {
         GroupRead group;
         r.Fields<GroupRead>(value, groupAt, kGroupFields, group);
         // The outcome of Fields is not consulted; these two tests decide. A value that is no
         // object could otherwise be added as a group with an empty tag.
         if (!value.is_object() || group.leftOut) return;
         if (!tags.insert(group.value.tag).second)
           r.Warning(groupAt, "a second group tagged \"" + group.value.tag + "\": only the later one is used");
         // A repeated tag is still added after the warning. Order matters, because FindGroupByTag
         // picks the last match.
         p.value.groups.push_back(std::move(group.value));
       });
       if (!list) return LeaveOut(p);
       return true;
     },
     true},
};

const DataField<ColorPalettes> kFields[] = {
    {"environments",
     [](DataReader& r, const Json& v, const JsonPath& at, ColorPalettes& out) {
       // One set per parse, shared by all palettes through their `ids` pointer. It must live until
       // Elements has gone through the list.
       std::set<int> ids;
       return r.Elements(v, at, [&](const Json& value, const JsonPath& paletteAt) {
         PaletteRead palette;
         palette.ids = &ids;
         r.Fields<PaletteRead>(value, paletteAt, kPaletteFields, palette);
         // A palette that fails is dropped alone, and the others stay in file order, which also
         // decides the fallback in ForEnvironment.
         if (value.is_object() && !palette.leftOut) out.environments.push_back(std::move(palette.value));
       });
     },
     true},
};

}  // namespace

// Falls back to the first palette for an unknown id, so null comes back only when there are no
// palettes at all. The pointer leads into `environments` and holds only while that list is
// unchanged.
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
  // Fills palettes and issues in place and keeps the parse result beside them, so a caller can
  // look at all three.
  load.parsed = Korvane::ParseDataObject<ColorPalettes>(text, fileName, kFields, load.palettes, load.issues);
  return load;
}

ColorPalettes LoadColorPalettes(const std::string& path) {
  // Only the palettes are passed on; a caller that needs the issues or the parse result has to use
  // ParseColorPalettes itself.
  return Korvane::LoadDataFile<ColorPalettesLoad>("ColorPalettes", path, ParseColorPalettes).palettes;
}
