// Colour groups: registration by tag, the later of two groups with one tag, both drawing
// strategies, the colour write into the override block, and groups swapped at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/engine_fixture.h"
#include "platform/log.h"
#include "platform/random.h"
#include "presentation/color_controller.h"
#include "presentation/color_entity.h"

namespace {

using engine::Color;
using Strategy = ColorController::ColorStrategy;

// Each channel is 0 or 1, so a colour read back can be compared with plain equality instead of a
// tolerance.
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite{1, 1, 1};

// The tests read results back in two ways: ColorOf looks at the renderer's override block,
// Registered at the controller's database. The controller has to exist before the entities, since
// one made later does not pick up entities already in the scene.
class ColorGroupsTest : public engine::testing::EngineTest {
 protected:
  // The scope is still open when the groups are moved in and closes only on return, so the
  // controller's Awake cannot run on an empty list.
  ColorController* MakeController(std::vector<ColorController::ColorGroup> groups) {
    auto* object = engine::GameObject::Create("Colors");
    engine::ConstructionScope scope;  // groups are set before Awake, as in a scene
    auto* controller = object->AddComponent<ColorController>();
    controller->groups = std::move(groups);
    return controller;
  }
  // The fields are filled in after AddComponent has returned and outside any ConstructionScope, so
  // code that runs inside AddComponent does not see the tag yet. A caller that uses this directly
  // has to run a frame, so that Start finds the final values.
  ColorEntity* MakeEntity(const std::string& tag) {
    auto* object = engine::GameObject::Create("House");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    auto* entity = object->AddComponent<ColorEntity>();
    entity->colorTag = tag;
    entity->shaderVariable = "_Color";
    entity->render = renderer;
    return entity;
  }
  // The returned order is the creation order, which the round-by-round checks index into. One
  // frame serves the whole batch.
  std::vector<ColorEntity*> MakeEntities(const std::string& tag, int count) {
    std::vector<ColorEntity*> made;
    for (int i = 0; i < count; ++i) made.push_back(MakeEntity(tag));
    Frames(1);  // their Start registers them again: still one entry each
    return made;
  }
  // Reads "_Color" whatever the entity's shaderVariable says, so it suits only entities that keep
  // the name MakeEntity gave them. Tests that expect no colour ask HasPropertyBlock instead.
  static Color ColorOf(const ColorEntity* entity) {
    return entity->Renderer()->propertyBlock().properties().GetColor(engine::Shader::PropertyToID("_Color"));
  }
  // The database is keyed by the group's address, not by its tag. An unknown tag gives a null
  // group, which is turned into end(), so "no such group" and "a group with nobody registered"
  // both count as 0.
  static std::size_t Registered(const ColorController& controller, const std::string& tag) {
    const auto* group = controller.FindGroupByTag(tag);
    const auto it = group != nullptr ? controller.database.find(group) : controller.database.end();
    return it == controller.database.end() ? 0 : it->second.size();
  }
};

TEST_F(ColorGroupsTest, EntitiesRegisterOnceWhileEnabledAndOnlyUnderAGroupOfTheirTag) {
  ColorController* controller = MakeController({{"buildings", {kRed}, Strategy::RealRandom}});
  std::vector<ColorEntity*> houses = MakeEntities("buildings", 2);
  ColorEntity* stranger = MakeEntity("Buildings");  // tags compare exactly
  Frames(1);
  EXPECT_EQ(Registered(*controller, "buildings"), 2u);

  // Disabling takes the entry out at once, with no frame in between, and enabling puts it back.
  houses[0]->SetEnabled(false);
  EXPECT_EQ(Registered(*controller, "buildings"), 1u);
  houses[0]->SetEnabled(true);
  // An explicit second registration of an entity that enabling has just registered: the count must
  // stay at 2, not go to 3.
  houses[0]->AddColorDatabase();
  EXPECT_EQ(Registered(*controller, "buildings"), 2u);

  // Two of the three tags have no group; they must be passed over without keeping "buildings" from
  // being recoloured.
  controller->ResetColors({"buildings", "Buildings", "no such group"});
  EXPECT_EQ(ColorOf(houses[0]), kRed);
  EXPECT_EQ(ColorOf(houses[1]), kRed);
  EXPECT_FALSE(stranger->Renderer()->HasPropertyBlock()) << "an entity without a group is never recoloured";

  // Without a controller nothing registers and nothing fails.
  engine::Object::Destroy(controller->gameObject());
  // The frame lets the destruction finish before the static instance is checked.
  Frames(1);
  EXPECT_EQ(ColorController::instance, nullptr);
  MakeEntities("buildings", 1);
  // This house was registered with the controller that is now gone, so leaving the database has to
  // cope with a null instance.
  houses[1]->SetEnabled(false);
  // A later controller starts with nothing registered: no entity of the one before.
  ColorController* next = MakeController({{"buildings", {kRed}, Strategy::RealRandom}});
  // houses[0] and the house made without a controller are still enabled here. A frame passes, and
  // the new controller must still count 0, because an entity registers from its own Start or
  // enabling and not by being searched for.
  Frames(1);
  EXPECT_EQ(Registered(*next, "buildings"), 0u);
}

TEST_F(ColorGroupsTest, OfTwoGroupsWithOneTagOnlyTheLaterIsUsed) {
  ColorController* controller = MakeController(
      {{"buildings", {kRed}, Strategy::RealRandom}, {"buildings", {kBlue}, Strategy::RealRandom}});
  // Compares addresses: the result must be the element at index 1 of the controller's own list,
  // not a copy of it.
  EXPECT_EQ(controller->FindGroupByTag("buildings"), &controller->Groups()[1]);
  std::vector<ColorEntity*> houses = MakeEntities("buildings", 3);
  // The earlier group must not even appear as a key, so no entity is held under a group that is
  // never drawn from.
  EXPECT_EQ(controller->database.count(&controller->Groups()[0]), 0u);
  controller->ResetColors({"buildings"});
  // With one colour per group the random draw has a single outcome, so a red house could only come
  // from the earlier group.
  for (ColorEntity* house : houses) EXPECT_EQ(ColorOf(house), kBlue);
}

// Seven houses on three colours make two full rounds and one left over: houses 0-2 and 3-5 must
// each show red, green and blue once, and house 6 may show any of them. This relies on colours
// being handed out in registration order.
TEST_F(ColorGroupsTest, NoRepetitionsUsesEveryColourOnceBeforeAnyAgain) {
  ColorController* controller = MakeController({{"buildings", {kRed, kGreen, kBlue}, Strategy::RandomNoRepetitions},
                                                {"twice", {kRed, kRed, kBlue}, Strategy::RandomNoRepetitions}});
  std::vector<ColorEntity*> houses = MakeEntities("buildings", 7);
  std::vector<ColorEntity*> doubled = MakeEntities("twice", 3);
  // Twenty seeds give different shuffles, so a draw with repetitions could not pass by one lucky
  // order.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    controller->ResetColors({"buildings", "twice"});
    for (int round = 0; round < 2; ++round) {  // entities 1-3, then 4-6
      std::vector<Color> drawn;
      for (int i = 0; i < 3; ++i) drawn.push_back(ColorOf(houses[static_cast<std::size_t>(round * 3 + i)]));
      for (const Color& c : {kRed, kGreen, kBlue}) EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c), 1);
    }
    const Color seventh = ColorOf(houses[6]);
    EXPECT_TRUE(seventh == kRed || seventh == kGreen || seventh == kBlue);
    int reds = 0;
    // The comparison adds 1 for a red entity and 0 otherwise. Three entities use up the entries
    // red, red and blue, so the sum is 2 under every seed.
    for (ColorEntity* e : doubled) reds += ColorOf(e) == kRed;
    EXPECT_EQ(reds, 2) << "a colour listed twice is drawn twice";
  }
}

// Sixty independent draws from three colours average 20 each, so asking for more than 5 leaves
// wide room for chance while still catching a colour that is hardly ever drawn.
TEST_F(ColorGroupsTest, RealRandomDrawsEachEntityFromTheWholePalette) {
  ColorController* controller = MakeController({{"trees", {kRed, kGreen, kBlue}, Strategy::RealRandom}});
  std::vector<ColorEntity*> trees = MakeEntities("trees", 60);
  controller->ResetColors({"trees"});
  std::map<std::string, int> counts;
  // The hex text serves as the key because a map needs an ordering, which strings have.
  for (ColorEntity* tree : trees) ++counts[ColorOf(tree).ToHex()];
  EXPECT_EQ(counts.size(), 3u) << "every colour drawn, none outside the palette";
  for (const auto& [color, count] : counts) EXPECT_GT(count, 5) << color;
}

TEST_F(ColorGroupsTest, TheColourGoesIntoTheNamedPropertyAndKeepsOtherOverrides) {
  ColorController* controller = MakeController({{"buildings", {kGreen}, Strategy::RealRandom}});
  ColorEntity* house = MakeEntities("buildings", 1)[0];
  // The name is changed after the entity's Start has run. It still takes effect because the id is
  // looked up only at the first colour write: it is -1 before ResetColors and the id of "_Albedo"
  // after it.
  house->shaderVariable = "_Albedo";
  engine::MaterialPropertyBlock block;
  block.SetFloat("_GrayscaleIntensity", 0.5f);
  // The block is in place before the recolouring, so the colour write has to add to it; starting
  // from a fresh block would lose the 0.5.
  house->Renderer()->SetPropertyBlock(block);
  EXPECT_EQ(house->ShaderVariableId(), -1);

  controller->ResetColors({"buildings"});
  EXPECT_EQ(house->ShaderVariableId(), engine::Shader::PropertyToID("_Albedo"));
  const engine::MaterialProperties& applied = house->Renderer()->propertyBlock().properties();
  EXPECT_EQ(applied.GetColor(engine::Shader::PropertyToID("_Albedo")), kGreen);
  EXPECT_EQ(applied.GetFloat(engine::Shader::PropertyToID("_GrayscaleIntensity")), 0.5f);
}

TEST_F(ColorGroupsTest, AnEmptyPaletteOrAnUnknownStrategyLeavesTheColoursAsTheyAre) {
  // The cast makes a strategy value that is neither of the two named ones, so no drawing branch
  // fits it, although the group does have a colour.
  ColorController* controller = MakeController({{"empty", {}, Strategy::RandomNoRepetitions},
                                                {"odd", {kRed}, static_cast<Strategy>(7)}});
  std::vector<ColorEntity*> a = MakeEntities("empty", 2);
  std::vector<ColorEntity*> b = MakeEntities("odd", 2);
  controller->ResetColors({"empty", "odd"});
  // Asking for no block at all is stricter than comparing colours: even an empty block or a
  // default colour written to the entity would fail.
  for (ColorEntity* e : a) EXPECT_FALSE(e->Renderer()->HasPropertyBlock());
  for (ColorEntity* e : b) EXPECT_FALSE(e->Renderer()->HasPropertyBlock());
  EXPECT_TRUE(engine::Log::Contains("[ColorController]: colour group \"empty\" has no colours; its objects keep their colours"));
}

// The new list puts "buildings" at index 1 where it was at index 0, so the houses can only be
// carried over by tag, not by position.
TEST_F(ColorGroupsTest, NewGroupsTakeOverTheRegisteredEntitiesByTag) {
  ColorController* controller = MakeController({{"buildings", {kRed}, Strategy::RealRandom}});
  std::vector<ColorEntity*> houses = MakeEntities("buildings", 2);
  ColorEntity* van = MakeEntities("accents", 1)[0];  // no group yet: not registered
  controller->SetGroups({{"accents", {kWhite}, Strategy::RealRandom}, {"buildings", {kBlue}, Strategy::RealRandom}});
  // Checked without a frame or a re-enable in between: SetGroups itself must move the entries to
  // the new group's key.
  EXPECT_EQ(Registered(*controller, "buildings"), 2u);
  controller->ResetColors({"buildings", "accents"});
  for (ColorEntity* house : houses) EXPECT_EQ(ColorOf(house), kBlue);
  EXPECT_FALSE(van->Renderer()->HasPropertyBlock()) << "it registers again when it is next enabled";
  // Switching the van off and on makes it register again, this time with an "accents" group to go
  // under.
  van->SetEnabled(false);
  van->SetEnabled(true);
  controller->ResetColors({"accents"});
  EXPECT_EQ(ColorOf(van), kWhite);
}

}  // namespace
