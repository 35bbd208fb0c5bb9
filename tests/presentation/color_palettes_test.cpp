// The environments' colour palettes: the shipped asset, recolouring by each palette, and
// bad palette files reported with their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "presentation/color_entity.h"
#include "presentation/color_palettes.h"

namespace {

// The asset is located from this source's own path, not from the working directory. The "../.." is
// folded away as text, so tests/presentation/../../assets becomes assets.
std::string ShippedPalettes() {
  return (std::filesystem::path(__FILE__).parent_path() / "../../assets/color_palettes.json").lexically_normal().string();
}

using ColorPalettesTest = engine::testing::EngineTest;

TEST_F(ColorPalettesTest, EveryEnvironmentSkinHasItsOwnBuildingsPalette) {
  const ColorPalettes palettes = LoadColorPalettes(ShippedPalettes());
  // Take also empties the log, so the check at the end of the test sees only lines written by the
  // lookups, such as the one for falling back to another palette.
  for (const engine::LogLine& line : engine::Log::Take()) ADD_FAILURE() << line.text;
  const std::pair<int, const char*> expected[] = {{9, "city"}, {10, "seaside"}, {11, "snow"}, {12, "desert"}, {13, "park"}};
  ASSERT_EQ(palettes.environments.size(), std::size(expected));
  for (const auto& [id, name] : expected) {
    SCOPED_TRACE(name);
    // An unknown id gives the first palette and not null, so the name has to be compared as well
    // to show that this id has an entry of its own.
    const EnvironmentPalette* palette = palettes.ForEnvironment(id);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->name, name);
    const ColorController::ColorGroup* buildings = nullptr;
    // The loop keeps the last match, as the controller does when two groups share a tag.
    for (const auto& group : palette->groups)
      if (group.tag == "buildings") buildings = &group;
    ASSERT_NE(buildings, nullptr) << "the group the environment recolours";
    EXPECT_EQ(buildings->strategy, ColorController::ColorStrategy::RandomNoRepetitions);
    EXPECT_GE(buildings->colors.size(), 5u);
  }
  EXPECT_TRUE(engine::Log::Take().empty());
}

TEST_F(ColorPalettesTest, EachEnvironmentRecoloursItsBuildingsFromItsOwnPalette) {
  const ColorPalettes palettes = LoadColorPalettes(ShippedPalettes());
  for (const EnvironmentPalette& palette : palettes.environments) {
    SCOPED_TRACE(palette.name);
    auto* environment = engine::GameObject::Create(palette.name);
    ColorController* controller = nullptr;
    {
      // The inner block closes the scope before any part is created, so the controller has its
      // groups by the time the entities look for it.
      engine::ConstructionScope scope;
      controller = environment->AddComponent<ColorController>();
      controller->groups = palette.groups;
    }
    std::vector<ColorEntity*> houses, accents;
    for (int i = 0; i < 8; ++i) {
      // Both lists are filled in one pass, and the address of the current list decides the tag.
      // Only "buildings" is asked for later, so the accents act as the control.
      for (auto* list : {&houses, &accents}) {
        // Parenting each part to the environment means that destroying the environment at the end
        // of the round takes them all along.
        auto* object = engine::GameObject::Create("Part", environment->transform());
        auto* entity = object->AddComponent<ColorEntity>();
        entity->colorTag = list == &houses ? "buildings" : "accents";
        entity->shaderVariable = "_Color";
        entity->render = object->AddComponent<engine::MeshRenderer>();
        list->push_back(entity);
      }
    }
    Frames(1);
    controller->ResetColors({"buildings"});  // what the environment asks for
    // A reference into the controller's own group, valid only until the environment is destroyed
    // below.
    const auto& colors = controller->FindGroupByTag("buildings")->colors;
    std::vector<engine::Color> used;
    for (ColorEntity* house : houses) {
      const engine::Color c = house->Renderer()->propertyBlock().properties().GetColor(engine::Shader::PropertyToID("_Color"));
      EXPECT_NE(std::find(colors.begin(), colors.end(), c), colors.end());
      if (std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
    }
    // used holds distinct colours only. With five colours, eight houses take one full round of
    // five and three repeats, so it ends at 5. The check needs palettes of at most eight colours
    // with no colour listed twice.
    EXPECT_EQ(used.size(), colors.size()) << "eight houses show every colour of a palette of up to eight";
    for (ColorEntity* part : accents) EXPECT_FALSE(part->Renderer()->HasPropertyBlock()) << "not asked for";
    engine::Object::Destroy(environment);
    // The old controller has to be gone before the next round makes its own, as entities register
    // with a single shared instance.
    Frames(1);
  }
}

TEST_F(ColorPalettesTest, BadEntriesAreReportedWithTheirLineAndLeftOut) {
  const char* text = R"({
  "environments": [
    {"environmentSkinId": 9, "name": "city", "groups": [
      {"tag": "buildings", "strategy": "RandomNoRepetitions", "colors": ["#FF0000", "red", [0, 1, 0]]},
      {"tag": "roofs", "strategy": "Sometimes", "colors": ["#000000"]},
      {"tag": "", "colors": ["#000000"]},
      {"tag": "empty", "colors": []},
      {"tag": "buildings", "strategy": 0, "colors": ["#0000FF"]}
    ]},
    {"environmentSkinId": 9, "name": "again", "groups": []},
    {"environmentSkinId": -3, "groups": []},
    {"environmentSkinId": 10, "name": "seaside", "groups": [], "colour": 1}
  ]
})";
  const ColorPalettesLoad load = ParseColorPalettes(text, "palettes.json");
  // Bad entries do not make the load fail: parsed stays true and the faults are listed as issues.
  ASSERT_TRUE(load.parsed);
  std::vector<std::string> issues;
  for (const Korvane::DataIssue& issue : load.issues) issues.push_back(issue.Text());
  const std::vector<std::string> expected = {
      "palettes.json:4: environments[0].groups[0].colors[1]: expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1, found \"red\"",
      "palettes.json:5: environments[0].groups[1].strategy: expected \"RealRandom\" or \"RandomNoRepetitions\" (0 or 1), found \"Sometimes\" (group left out)",
      "palettes.json:6: environments[0].groups[2].tag: a group needs a tag (group left out)",
      "palettes.json:7: environments[0].groups[3].colors: group \"empty\" has no colour: its objects keep the colours they have",
      "palettes.json:8: environments[0].groups[4]: a second group tagged \"buildings\": only the later one is used",
      "palettes.json:10: environments[1].environmentSkinId: environment skin 9 has a palette already (left out)",
  };
  // The six full texts are compared in file order. The negative id and the unknown field follow as
  // issues 6 and 7 and are matched by a fragment only.
  ASSERT_GE(issues.size(), expected.size() + 2);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(issues[i], expected[i]);
  EXPECT_NE(issues[6].find("environments[2].environmentSkinId"), std::string::npos) << issues[6];
  EXPECT_NE(issues[7].find("colour"), std::string::npos) << "unknown fields are warned about: " << issues[7];

  // Of four environments the repeated 9 and the -3 are dropped. The one with the unknown field
  // stays, since that is only a warning.
  ASSERT_EQ(load.palettes.environments.size(), 2u);
  const EnvironmentPalette& city = load.palettes.environments[0];
  // Five groups less the one with the unknown strategy and the one without a tag leaves three: the
  // first "buildings", "empty" and the second "buildings". The doubled tag is reported, but both
  // groups stay in the list.
  ASSERT_EQ(city.groups.size(), 3u);
  // Only the bad entry "red" is left out, so the group keeps its other two colours, one written as
  // hex and one as an array without alpha.
  EXPECT_EQ(city.groups[0].colors, (std::vector<engine::Color>{{1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(city.groups[2].colors, (std::vector<engine::Color>{{0, 0, 1}}));
}

TEST_F(ColorPalettesTest, AnUnknownSkinFallsBackToTheFirstPaletteAndABrokenFileStays) {
  ColorPalettes palettes = LoadColorPalettes(ShippedPalettes());
  // Drops whatever the load logged, so the search below can only find the line from the lookup.
  engine::Log::Take();
  EXPECT_EQ(palettes.ForEnvironment(42)->environmentSkinId, 9);
  EXPECT_TRUE(engine::Log::Contains("[ColorPalettes]: no palette for environment skin 42; using city (9)"));
  // With no palettes there is no first one to fall back to, so callers have to expect null.
  EXPECT_EQ(ColorPalettes{}.ForEnvironment(9), nullptr);

  const std::string path = dataDir + "/palettes.json";
  // The doubled comma breaks the JSON syntax itself, so here the whole load comes back empty,
  // unlike a bad entry in a readable file.
  ASSERT_TRUE(engine::Files::WriteAtomic(path, "{\"environments\": [\n  {\"environmentSkinId\": 9,,}\n]}"));
  EXPECT_TRUE(LoadColorPalettes(path).environments.empty());
  EXPECT_TRUE(engine::Files::Exists(path)) << "a shipped asset is never moved";
}

}  // namespace
