// EnvironmentTemplates: the environment skins built in code.
#include "scene/environment_templates.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "board/layers.h"
#include "framework/tween/tween.h"
#include "game/level_controller.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/render_settings.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/text.h"
#include "presentation/color_controller.h"
#include "presentation/color_entity.h"
#include "presentation/color_palettes.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "scene/art/palette.h"
#include "scene/art/scenery_art.h"
#include "scene/fit_text.h"
#include "scene/low_poly_meshes.h"
#include "scene/props/prop_templates.h"
#include "scene/scene_parts.h"

using engine::GameObject;
using engine::RectTransformDef;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector3;
using Parts = ScenePartsBuilder;

namespace {

constexpr float kRoadLength = 65.0f;
constexpr float kRoadWidth = 5.0f;
constexpr float kExitDistance = 60.0f;
// Road triggers begin this far beyond the board's edge: a car popping in (its scale
// overshoots by a tenth) or bouncing at the edge never reaches one.
constexpr float kTriggerGap = 0.25f;

Transform* Empty(const std::string& name, Transform* parent, const Vector3& local = Vector3(0.0f)) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform()->SetLocalPosition(local);
  return object->transform();
}

// A road trigger covering local x0..x1, z0..z1 (two units high) on the road object.
void RoadTrigger(Transform* road, float x0, float z0, float x1, float z1) {
  auto* trigger = road->gameObject()->AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({x1 - x0, 2.0f, z1 - z0});
  trigger->SetCenter({(x0 + x1) / 2.0f, 1.0f, (z0 + z1) / 2.0f});
}

void RoadSurface(const std::string& name, Transform* road, float x0, float z0, float x1, float z1, bool alongZ,
                 const LowPolyMeshes::Theme& theme, int skin) {
  engine::Material* lit = Parts::Material("Lit");
  const std::string id = name + "_env" + std::to_string(skin);
  // Above the parking strips (up to 0.01), which reach under the roads on small boards.
  Parts::StaticModel("Surface", road, LowPolyMeshes::Flat(id, x0, z0, x1, z1, 0.012f, theme.road), lit);
  const float centre = alongZ ? (x0 + x1) / 2.0f : (z0 + z1) / 2.0f;
  Parts::StaticModel("Dashes", road, LowPolyMeshes::Dashes(id + "_dashes", alongZ ? z0 : x0, alongZ ? z1 : x1, alongZ), lit,
               alongZ ? Vector3(centre, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, centre));
}

// A house whose walls take the colours of the "buildings" group (its roof, windows and
// doors keep theirs).
void House(Transform* ground, const Vector3& at, int variant, int skin) {
  engine::MeshRenderer* house = Parts::StaticModel("Building", ground, LowPolyMeshes::Building(variant, skin),
                                             Parts::Material("Lit"), at, {0.0f, 90.0f * static_cast<float>(variant), 0.0f});
  auto* colour = house->gameObject()->AddComponent<ColorEntity>();
  colour->colorTag = EnvironmentController::BUILDINGS_GROUP;
  colour->shaderVariable = "_SwappableColor";  // the walls (painted vertices) only
  colour->render = house;
  colour->SetColor(art::HouseColor(variant, skin));  // as built; the group recolours it later
}

// Tappable props of each skin, beside the roads (local to the ground pieces they stand on).
struct PropPlace {
  const char* prop;
  int piece;  // 0 top, 1 right, 2 bottom, 3 left
  Vector3 at;
  float yaw;
};

void Props(EnvironmentController* environment, int skin) {
  // The first ones stand on the far verge of the top road (4 units beyond the board,
  // clear of the cars turning onto it), in view on every board and screen.
  static const PropPlace city[] = {{PropTemplates::kTree, 0, {0.8f, 0.0f, -0.9f}, 0.0f},
                                   {PropTemplates::kTrafficLight, 0, {2.4f, 0.0f, -0.9f}, 0.0f},
                                   {PropTemplates::kBuildingSign, 0, {4.2f, 0.0f, 1.2f}, 0.0f},
                                   {PropTemplates::kArrowSign, 3, {-6.0f, 0.0f, 3.0f}, 90.0f},
                                   {PropTemplates::kVan, 1, {1.5f, 0.0f, -3.0f}, 0.0f}};
  static const PropPlace seaside[] = {{PropTemplates::kPalm, 0, {0.8f, 0.0f, -0.9f}, 0.0f},
                                      {PropTemplates::kVan, 0, {2.6f, 0.0f, 1.0f}, 90.0f},
                                      {PropTemplates::kBird, 2, {-1.5f, 0.0f, -1.2f}, 0.0f},
                                      {PropTemplates::kWindmill, 3, {-7.0f, 0.0f, 6.0f}, 20.0f}};
  static const PropPlace snow[] = {{PropTemplates::kPine, 0, {0.8f, 0.0f, -0.9f}, 0.0f},
                                   {PropTemplates::kTimberAxe, 0, {2.4f, 0.0f, -0.9f}, 0.0f},
                                   {PropTemplates::kCampfire, 3, {-6.5f, 0.0f, 4.0f}, 0.0f},
                                   {PropTemplates::kBird, 1, {1.5f, 0.0f, -2.0f}, 0.0f}};
  static const PropPlace desert[] = {{PropTemplates::kRouteSign, 0, {0.8f, 0.0f, -0.9f}, 0.0f},
                                      {PropTemplates::kPalm, 0, {2.4f, 0.0f, -0.9f}, 0.0f},
                                      {PropTemplates::kArrowSign, 3, {-6.0f, 0.0f, 3.0f}, 90.0f},
                                      {PropTemplates::kWindmill, 1, {3.0f, 0.0f, -6.0f}, -20.0f}};
  static const PropPlace park[] = {{PropTemplates::kTree, 0, {0.8f, 0.0f, -0.9f}, 0.0f},
                                   {PropTemplates::kFountain, 0, {3.0f, 0.0f, 1.2f}, 0.0f},
                                   {PropTemplates::kBird, 2, {-1.5f, 0.0f, -1.2f}, 0.0f},
                                   {PropTemplates::kCampfire, 3, {-6.5f, 0.0f, 4.0f}, 0.0f}};
  Transform* pieces[] = {environment->topEnvironment, environment->rightEnvironment, environment->bottomEnvironment,
                         environment->leftEnvironment};
  const auto place = [&pieces](const PropPlace* list, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      GameObject* prop = engine::Instantiate(list[i].prop, pieces[list[i].piece]);
      if (prop == nullptr) continue;
      prop->transform()->SetLocalPosition(list[i].at);
      prop->transform()->SetLocalEulerAngles({0.0f, list[i].yaw, 0.0f});
    }
  };
  if (skin == 10)
    place(seaside, std::size(seaside));
  else if (skin == 11)
    place(snow, std::size(snow));
  else if (skin == 12)
    place(desert, std::size(desert));
  else if (skin == 13)
    place(park, std::size(park));
  else
    place(city, std::size(city));
}

// Scenery on a ground piece over local x0..x1, z0..z1: houses (office blocks, beach
// huts or chalets by skin), trees of the skin, and small props, on a jittered grid.
void Scenery(Transform* ground, float x0, float z0, float x1, float z1, int skin, int seed) {
  engine::Material* lit = Parts::Material("Lit");
  engine::Pcg32 random(static_cast<std::uint64_t>(seed));  // the same scenery on every run
  for (float z = z0 + 2.0f; z < z1 - 1.5f; z += 3.4f) {
    for (float x = x0 + 2.0f; x < x1 - 1.5f; x += 3.4f) {
      const int pick = random.Range(0, 9);
      const float dx = random.Range(-0.3f, 0.3f), dz = random.Range(-0.3f, 0.3f);  // in this order on every target
      const Vector3 at(x + dx, 0.0f, z + dz);
      const float yaw = 90.0f * static_cast<float>(random.Range(0, 4));
      if (pick == 0) continue;
      if (pick <= 3) {
        House(ground, at, random.Range(0, 5), skin);
      } else if (pick <= 6) {
        Parts::StaticModel("Tree", ground, LowPolyMeshes::Tree(skin, random.Range(0, 4)), lit, at, {0.0f, yaw * 0.37f, 0.0f});
        if (pick == 6)
          Parts::StaticModel("Tree", ground, LowPolyMeshes::Tree(skin, random.Range(0, 4)), lit, at + Vector3(1.1f, 0.0f, 0.7f));
      } else {
        Parts::StaticModel("Prop", ground, LowPolyMeshes::Prop(random.Range(0, 3), skin), lit, at, {0.0f, yaw + 20.0f, 0.0f});
      }
    }
  }
}

// The pavement along a road edge: a light strip `width` wide over local a0..a1 along x
// (or z when `alongZ`), from `edge` outwards (`outwards` +1 or -1), a kerb on the road
// side and lamp posts leaning over the road.
void Pavement(Transform* ground, bool alongZ, float edge, float outwards, float a0, float a1,
              const LowPolyMeshes::Theme& theme, int skin) {
  engine::Material* lit = Parts::Material("Lit");
  const float width = 1.3f, from = edge, to = edge + outwards * width;
  const std::string id = "Pavement_" + std::to_string(static_cast<int>(edge * 10.0f)) + (alongZ ? "z" : "x") + "_env" + std::to_string(skin);
  const float lo = std::min(from, to), hi = std::max(from, to);
  if (alongZ) Parts::StaticModel("Pavement", ground, LowPolyMeshes::Flat(id, lo, a0, hi, a1, 0.02f, theme.pavement), lit);
  else Parts::StaticModel("Pavement", ground, LowPolyMeshes::Flat(id, a0, lo, a1, hi, 0.02f, theme.pavement), lit);
  const float length = a1 - a0, middle = (a0 + a1) * 0.5f;
  engine::MeshRenderer* kerb = Parts::StaticModel("Kerb", ground, LowPolyMeshes::Kerb(), lit,
                                            alongZ ? Vector3(edge + outwards * 0.07f, 0.0f, middle) : Vector3(middle, 0.0f, edge + outwards * 0.07f),
                                            {0.0f, alongZ ? 90.0f : 0.0f, 0.0f});
  kerb->transform()->SetLocalScale({length, 1.0f, 1.0f});
  // Lamps: the art lamp's arm reaches along +x; turned to reach over the road.
  const float lampYaw = alongZ ? (outwards > 0.0f ? 180.0f : 0.0f) : (outwards > 0.0f ? 90.0f : -90.0f);
  for (float a = a0 + 3.0f; a < a1 - 1.0f; a += 7.0f) {
    const float across = edge + outwards * 0.45f;
    Parts::StaticModel("Lamp", ground, LowPolyMeshes::LampPost(), lit, alongZ ? Vector3(across, 0.0f, a) : Vector3(a, 0.0f, across),
                 {0.0f, lampYaw, 0.0f});
  }
}

// A board border: a low kerb one unit long along local x, stretched by the layout.
Transform* Border(const std::string& name, Transform* parent, const Vector3& local, float yaw) {
  engine::MeshRenderer* kerb = Parts::StaticModel(name, parent, LowPolyMeshes::Kerb(), Parts::Material("Lit"), local, {0.0f, yaw, 0.0f});
  return kerb->transform();
}

engine::Canvas* WorldCanvas(const std::string& name, Transform* parent) {
  engine::RectTransform* rect = engine::RectTransform::Create(
      name, parent, {.anchorMin = {0.0f, 0.0f}, .anchorMax = {0.0f, 0.0f}, .pivot = {0.0f, 0.0f}, .sizeDelta = {300.0f, 300.0f}});
  Transform* t = rect->transform();
  // Lying on the board: canvas up is world +z, its face up; one canvas unit is 0.01.
  t->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  t->SetLocalScale(Vector3(0.01f));
  t->SetLocalPosition({0.0f, 0.04f, 0.0f});
  auto* canvas = rect->gameObject()->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::WorldSpace;
  return canvas;
}

void BuildStartPanel(GameObject& root, EnvironmentStartPanel* panel, const LowPolyMeshes::Theme& theme) {
  engine::Canvas* canvas = WorldCanvas("StartCanvas", root.transform());
  panel->startCanvas = canvas->gameObject();
  panel->startCanvasRect = engine::RectTransform::Of(canvas->gameObject());
  panel->startCanvasGroup = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  Transform* t = canvas->transform();
  panel->titleImage = Parts::Image("Title", t, {.anchorMin = {0.5f, 0.62f}, .anchorMax = {0.5f, 0.62f}}, art::Hex("#22223BE6"));
  panel->titleImage->SetSprite("ui/button");
  panel->titleImage->type = engine::Image::Type::Sliced;
  panel->titleImage->SetRaycastTarget(false);
  engine::Text* title = Parts::Text("Label", panel->titleImage->transform(), Parts::Stretch(), "UNPARK", 120,
                                    TextAnchor::MiddleCenter, theme.mark);
  title->fontStyle = engine::FontStyle::Bold;
  // The title's rectangle follows the board; its letters follow the rectangle.
  title->gameObject()->AddComponent<FitText>()->text = title;
  panel->tapToPlayText = Parts::Text("TapToPlay", t, {.anchorMin = {0.5f, 0.3f}, .anchorMax = {0.5f, 0.3f}}, "TAP TO PLAY",
                                     60, TextAnchor::MiddleCenter);
  panel->tapToPlayText->fontStyle = engine::FontStyle::Bold;
  panel->tapToPlayText->shadowOffset = {0.0f, -4.0f};
  canvas->gameObject()->SetActive(false);
}

void BuildWinPanel(GameObject& root, EnvironmentWinPanel* panel, EnvironmentController* environment) {
  engine::Canvas* canvas = WorldCanvas("WinCanvas", root.transform());
  panel->winCanvas = canvas->gameObject();
  panel->winCanvasRect = engine::RectTransform::Of(canvas->gameObject());
  panel->winCanvasGroup = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  panel->winCanvasGroup->SetAlpha(0.0f);
  Transform* t = canvas->transform();
  const RectTransformDef top{.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}};
  const RectTransformDef topCentre{.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}};
  const RectTransformDef bottom{.anchorMin = {0.5f, 0.0f}, .anchorMax = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f}};
  panel->perfectText = Parts::Text("Perfect", t, top, "PERFECT!", 75, TextAnchor::MiddleCenter);
  panel->perfectText->fontStyle = engine::FontStyle::Bold;
  panel->perfectText->shadowOffset = {0.0f, -5.0f};
  panel->coinImage = Parts::Image("CoinIcon", t, topCentre, engine::Color::White());
  panel->coinImage->SetSprite("ui/coin");
  panel->coinImage->SetRaycastTarget(false);
  // Glints over the coin while the panel shows (the canvas is 0.01 units per canvas unit).
  engine::ParticleSystem* glints = Parts::Styled(
      Parts::Particles("Glints", panel->coinImage->transform(), {0.0f, 0.0f, -30.0f}, art::Hex("#FFF3B0"), true, 0),
      Parts::Effect::Sparkle);
  glints->main.playOnAwake = true;
  glints->main.startSpeed = engine::MinMaxFloat(0.1f, 0.4f);
  glints->shape.radius = 35.0f;  // canvas units: 0.35 world units
  glints->emission.rateOverTime = 6.0f;
  for (int i = 0; i < 3; ++i) {
    panel->stars[i] = Parts::Image("Star" + std::to_string(i), t, topCentre, EnvironmentWinPanel::kStarDim);
    panel->stars[i]->SetSprite("icon/star");
    panel->stars[i]->preserveAspect = true;
    panel->stars[i]->SetRaycastTarget(false);
    panel->stars[i]->gameObject()->SetActive(false);
  }
  panel->coinsText = Parts::Text("Coins", t, topCentre, "", 52, TextAnchor::MiddleLeft, art::Hex("#FFC300"));
  panel->coinsText->fontStyle = engine::FontStyle::Bold;
  panel->coinsText->shadowOffset = {0.0f, -4.0f};
  panel->getX3Button = Parts::Image("RewardButton", t, bottom, art::Hex("#2EC4B6"));
  panel->getX3Button->SetSprite("ui/button");
  panel->getX3Button->type = engine::Image::Type::Sliced;
  GameObject* button = panel->getX3Button->gameObject();
  button->SetLayer(Layers::Buttons);
  button->SetTag(Tags::WorldSpaceButton);
  auto* click = button->AddComponent<engine::Button>();
  click->onClick.Add([environment] { environment->GetX3Click(); });
  panel->buttonCollider = button->AddComponent<engine::BoxCollider>();
  panel->videoImage = Parts::Image("Video", button->transform(), {}, art::Hex("#FFFFFF"));
  panel->videoImage->SetSprite("icon/video");
  panel->videoImage->preserveAspect = true;
  panel->videoImage->SetRaycastTarget(false);
  panel->getX3ButtonText = Parts::Text("RewardText", button->transform(), {}, "GET x5", 48, TextAnchor::MiddleCenter);
  panel->getX3ButtonText->fontStyle = engine::FontStyle::Bold;
  panel->noThanksText = Parts::Text("NoThanks", t, bottom, "Tap to continue", 47, TextAnchor::MiddleCenter,
                                    art::Hex("#F2F2F2"));
  panel->noThanksText->shadowOffset = {0.0f, -4.0f};
  canvas->gameObject()->SetActive(false);
}

void BuildEnvironment(GameObject& root, int skin, const ColorPalettes& palettes) {
  const LowPolyMeshes::Theme theme = LowPolyMeshes::ThemeFor(skin);
  auto* colours = root.AddComponent<ColorController>();
  if (const EnvironmentPalette* palette = palettes.ForEnvironment(skin)) colours->groups = palette->groups;
  auto* environment = root.AddComponent<EnvironmentController>();
  auto* start = root.AddComponent<EnvironmentStartPanel>();
  auto* win = root.AddComponent<EnvironmentWinPanel>();
  Transform* r = root.transform();
  engine::Material* lit = Parts::Material("Lit");
  const std::string s = "_env" + std::to_string(skin);

  // One floor under everything, for the coins.
  GameObject* floor = GameObject::Create("Floor", r);
  floor->SetTag(Tags::Floor);
  auto* floorBox = floor->AddComponent<engine::BoxCollider>();
  floorBox->SetSize({200.0f, 1.0f, 200.0f});
  floorBox->SetCenter({10.0f, -0.5f, 10.0f});

  // Ground beyond the roads on each side.
  environment->topEnvironment = Empty("TopEnvironment", r);
  Parts::StaticModel("Ground", environment->topEnvironment, LowPolyMeshes::Flat("GroundTop" + s, -45.0f, 0.0f, 70.0f, 40.0f, -0.01f, theme.ground), lit);
  Pavement(environment->topEnvironment, false, 0.0f, 1.0f, -45.0f, 70.0f, theme, skin);
  Scenery(environment->topEnvironment, -12.0f, 2.5f, 25.0f, 15.0f, skin, 7);  // the first row for props
  environment->rightEnvironment = Empty("RightEnvironment", r);
  Parts::StaticModel("Ground", environment->rightEnvironment, LowPolyMeshes::Flat("GroundRight" + s, 0.0f, -70.0f, 40.0f, 5.0f, -0.01f, theme.ground), lit);
  Pavement(environment->rightEnvironment, true, 0.0f, 1.0f, -70.0f, 5.0f, theme, skin);
  Scenery(environment->rightEnvironment, 1.3f, -25.0f, 13.0f, -0.5f, skin, 11);
  environment->bottomEnvironment = Empty("BottomEnvironment", r);
  Parts::StaticModel("Ground", environment->bottomEnvironment, LowPolyMeshes::Flat("GroundBottom" + s, -70.0f, -40.0f, 45.0f, 0.0f, -0.01f, theme.ground), lit);
  Pavement(environment->bottomEnvironment, false, 0.0f, -1.0f, -70.0f, 45.0f, theme, skin);
  Scenery(environment->bottomEnvironment, -20.0f, -12.0f, 10.0f, -1.3f, skin, 5);
  environment->leftEnvironment = Empty("LeftEnvironment", r);
  Parts::StaticModel("Ground", environment->leftEnvironment, LowPolyMeshes::Flat("GroundLeft" + s, -45.0f, -45.0f, -5.0f, 70.0f, -0.01f, theme.ground), lit);
  Pavement(environment->leftEnvironment, true, -5.0f, -1.0f, -45.0f, 70.0f, theme, skin);
  Scenery(environment->leftEnvironment, -17.0f, -6.0f, -6.3f, 30.0f, skin, 3);

  // Roads: the top one heads +x, the right one -z, the bottom one -x (clockwise); cars
  // leaving over the left edge take the fixed left road up (+z).
  environment->topRoad = Empty("TopRoad", r);
  RoadTrigger(environment->topRoad, -5.0f, kTriggerGap - 0.25f, kRoadLength - 5.0f, kRoadWidth - 0.25f);
  RoadSurface("TopRoad", environment->topRoad, -5.0f, -0.25f, kRoadLength - 5.0f, kRoadWidth - 0.25f, false, theme, skin);
  environment->topRoadEndPoint = Empty("TopRoadEnd", environment->topRoad, {kExitDistance, 0.0f, 2.25f});
  environment->rightRoad = Empty("RightRoad", r);
  RoadTrigger(environment->rightRoad, kTriggerGap - 0.25f, -kRoadLength, kRoadWidth - 0.25f, -0.25f);
  RoadSurface("RightRoad", environment->rightRoad, -0.25f, -kRoadLength, kRoadWidth - 0.25f, -0.25f, true, theme, skin);
  environment->rightRoadEndPoint = Empty("RightRoadEnd", environment->rightRoad, {2.25f, 0.0f, -kExitDistance});
  environment->bottomRoad = Empty("BottomRoad", r);
  RoadTrigger(environment->bottomRoad, -kRoadLength, -kRoadWidth + 0.25f, 0.25f, 0.25f - kTriggerGap);
  RoadSurface("BottomRoad", environment->bottomRoad, -kRoadLength, -kRoadWidth + 0.25f, 0.25f, 0.25f, false, theme, skin);
  environment->bottomRoadEndPoint = Empty("BottomRoadEnd", environment->bottomRoad, {-kExitDistance, 0.0f, -2.25f});
  Transform* leftRoad = Empty("LeftRoad", r);
  environment->leftRoad = leftRoad;
  RoadTrigger(leftRoad, -kRoadWidth, -kRoadWidth, -kTriggerGap, kRoadLength);
  RoadSurface("LeftRoad", leftRoad, -kRoadWidth, -kRoadWidth, 0.0f, kRoadLength, true, theme, skin);
  environment->leftOutRoadEndPoint = Empty("LeftRoadEnd", r, {-2.5f, 0.0f, kExitDistance});

  // Borders: left and bottom at the board's own edges, right and top with their roads.
  environment->leftBorder = Border("LeftBorder", r, {0.0f, 0.0f, 0.0f}, 90.0f);
  environment->bottomBorder = Border("BottomBorder", r, {0.0f, 0.0f, 0.0f}, 0.0f);
  environment->rightBorder = Border("RightBorder", environment->bottomRoad, {-0.25f, 0.0f, 0.0f}, 90.0f);
  environment->topBorder = Border("TopBorder", environment->topRoad, {0.0f, 0.0f, -0.25f}, 0.0f);

  // Parking strips with the lane pattern: the bottom one spans to its pivot, the
  // others from theirs.
  environment->parkingPatternMaterial = Parts::Material("ParkingPattern" + s, "Unpark/ParkingPattern");
  environment->parkingPatternMaterial->SetColor(theme.asphalt);
  environment->parkingPatternMaterial->SetColor("_MarkColor", theme.mark);
  engine::Material* pattern = environment->parkingPatternMaterial;
  environment->bottomParking =
      Parts::StaticModel("BottomParking", r, LowPolyMeshes::Flat("ParkingBack", -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, engine::Color::White()), pattern)->transform();
  environment->middleParking =
      Parts::StaticModel("MiddleParking", r, LowPolyMeshes::Flat("ParkingFront", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, engine::Color::White()), pattern)->transform();
  // Strips overlap on small boards: each at a height of its own, so none flickers.
  environment->topParking =
      Parts::StaticModel("TopParking", r, LowPolyMeshes::Flat("ParkingTop", 0.0f, 0.0f, 1.0f, 1.0f, 0.002f, engine::Color::White()), pattern)->transform();
  environment->topFreeParking =
      Parts::StaticModel("TopFreeParking", r, LowPolyMeshes::Flat("FreeParking" + s, -4.5f, 8.0f, -0.5f, 12.0f, 0.007f, theme.asphalt), lit)->transform();
  environment->bottomFreeParking =
      Parts::StaticModel("BottomFreeParking", r, LowPolyMeshes::Flat("FreeParkingLow" + s, -4.5f, -4.0f, -0.5f, 0.0f, 0.007f, theme.asphalt), lit)->transform();
  environment->blendDuration = 0.5f;

  GameObject* gather = GameObject::Create("CoinsGatherPoint", r);
  gather->SetTag(Tags::CoinsGatherPoint);
  gather->SetLayer(Layers::Coins);  // only coins meet it (it stays on the board)
  environment->coinsGatherTrigger = gather->AddComponent<engine::BoxCollider>();
  environment->coinsGatherTrigger->SetIsTrigger(true);
  environment->coinsGatherTrigger->SetSize(Vector3(1.5f));

  Props(environment, skin);
  BuildStartPanel(root, start, theme);
  BuildWinPanel(root, win, environment);

  // The skin's sky: the haze far away and what shows above the horizon.
  engine::RenderSettings& light = engine::RenderSettings::Current();
  light.fogColor = theme.sky;
  light.fogStartDistance = 45.0f;
  light.fogEndDistance = 140.0f;
  if (engine::Camera* camera = engine::Camera::main()) camera->SetBackgroundColor(theme.sky);
}

}  // namespace

void EnvironmentTemplates::Register(std::shared_ptr<const ColorPalettes> palettes) {
  PropTemplates::Register();
  for (int skin : SKINS)
    engine::Templates::Register(LevelController::EnvironmentTemplateName(skin),
                                [skin, palettes](GameObject& root) { BuildEnvironment(root, skin, *palettes); });
}
