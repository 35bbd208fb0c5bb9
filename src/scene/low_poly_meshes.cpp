// LowPolyMeshes: procedural models from boxes, cylinders and quads.
#include "scene/low_poly_meshes.h"

#include "platform/math.h"
#include "scene/car_skin_meshes.h"
#include "scene/environment_skin_meshes.h"
#include "scene/mesh_parts.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::MeshBuilder::Box;
using engine::MeshBuilder::Cylinder;
using engine::Vector3;
using MeshParts::AddBox;
using MeshParts::At;
using MeshParts::Hex;

namespace {

const Color kWhite = Color::White();
const Color kGlass = Hex("#2B2D42");
const Color kTyre = Hex("#1B1B1E");
const Color kHeadlight = Hex("#FFF3B0");
const Color kTaillight = Hex("#E63946");
const Color kConcrete = Hex("#B8B8C0");

Mesh BuildCone(int skin, int, int) {
  Mesh mesh;
  const Color cone = EnvironmentSkinMeshes::ObstaclesOf(skin).cone;
  AddBox(mesh, {0.6f, 0.06f, 0.6f}, {0.0f, 0.03f, 0.0f}, cone);
  mesh.Append(Cylinder(0.24f, 0.04f, 0.7f, 10, cone), At({0.0f, 0.06f, 0.0f}));
  mesh.Append(Cylinder(0.17f, 0.13f, 0.12f, 10, kWhite), At({0.0f, 0.3f, 0.0f}));
  return mesh;
}

Mesh BuildBlock(int width, int length, int skin) {
  Mesh mesh;
  const Color stone = EnvironmentSkinMeshes::ObstaclesOf(skin).stone;
  const float w = static_cast<float>(width) - 0.16f, l = static_cast<float>(length) - 0.16f;
  AddBox(mesh, {w, 0.5f, l}, {0.0f, 0.25f, 0.0f}, stone);
  AddBox(mesh, {w * 0.8f, 0.12f, l * 0.9f}, {0.0f, 0.56f, 0.0f}, stone * 0.9f + Color(0, 0, 0, 0.1f));
  return mesh;
}

Mesh BuildBarrierPost(int length, int skin, int) {
  Mesh mesh;
  const float l = static_cast<float>(length);
  const Color post = EnvironmentSkinMeshes::ObstaclesOf(skin).post;
  // The post at the -z end, a rest for the arm at the +z end.
  AddBox(mesh, {0.35f, 0.9f, 0.35f}, {0.0f, 0.45f, -l / 2.0f + 0.22f}, post);
  AddBox(mesh, {0.12f, 0.45f, 0.12f}, {0.0f, 0.225f, l / 2.0f - 0.15f}, kConcrete);
  return mesh;
}

Mesh BuildBarrierArm(int length, int, int) {
  Mesh mesh;
  const float l = static_cast<float>(length) - 0.3f;
  const int stripes = 6;
  for (int i = 0; i < stripes; ++i) {
    const float z = -l / 2.0f + l * (static_cast<float>(i) + 0.5f) / stripes;
    AddBox(mesh, {0.12f, 0.12f, l / stripes}, {0.0f, 0.6f, z}, i % 2 == 0 ? kTaillight : kWhite);
  }
  return mesh;
}

Mesh BuildKey(int, int, int) {
  Mesh mesh;
  const Color gold = Hex("#FFC300");
  mesh.Append(Cylinder(0.2f, 0.2f, 0.08f, 12, gold), At({0.0f, 0.6f, -0.18f}, {90.0f, 0.0f, 0.0f}));
  AddBox(mesh, {0.08f, 0.08f, 0.45f}, {0.0f, 0.6f, 0.15f}, gold);
  AddBox(mesh, {0.08f, 0.14f, 0.06f}, {0.0f, 0.53f, 0.3f}, gold);
  AddBox(mesh, {0.08f, 0.1f, 0.06f}, {0.0f, 0.55f, 0.18f}, gold);
  return mesh;
}

Mesh BuildCoin(int, int, int) {
  Mesh mesh;
  mesh.Append(Cylinder(0.25f, 0.25f, 0.07f, 12, Hex("#FFC300")), At({0.0f, -0.035f, 0.0f}));
  mesh.Append(Cylinder(0.15f, 0.15f, 0.075f, 12, Hex("#FFD60A")), At({0.0f, -0.036f, 0.0f}));
  return mesh;
}

Mesh BuildTree(int skin, int, int) {
  if (skin == 12) return EnvironmentSkinMeshes::Cactus(0);
  if (skin == 13) return EnvironmentSkinMeshes::RoundTree(0);
  Mesh mesh;
  if (skin == 10) {  // palm
    mesh.Append(Cylinder(0.12f, 0.08f, 2.2f, 6, Hex("#8D6346")), At({0.0f, 0.0f, 0.0f}));
    for (int i = 0; i < 5; ++i)
      mesh.Append(Box({1.1f, 0.05f, 0.3f}, Hex("#52B788")),
                  At({0.0f, 2.2f, 0.0f}, {0.0f, 72.0f * static_cast<float>(i), -15.0f}));
  } else {
    mesh.Append(Cylinder(0.12f, 0.1f, 0.6f, 6, Hex("#7F5539")), At({0.0f, 0.0f, 0.0f}));
    const Color leaves = skin == 11 ? Hex("#2D6A4F") : Hex("#6BCB77");
    mesh.Append(Cylinder(0.7f, 0.0f, 1.4f, 7, leaves), At({0.0f, 0.5f, 0.0f}));
    if (skin == 11) mesh.Append(Cylinder(0.45f, 0.0f, 0.6f, 7, kWhite), At({0.0f, 1.35f, 0.0f}));
  }
  return mesh;
}

Mesh BuildBuilding(int variant, int skin, int) {
  if (skin == 12) return EnvironmentSkinMeshes::AdobeHouse(variant);
  Mesh mesh;
  const float height = 1.5f + static_cast<float>(variant % 3) * 1.2f;
  // White walls: the colour group "buildings" colours them.
  const Color wall = kWhite;
  AddBox(mesh, {2.4f, height, 2.4f}, {0.0f, height / 2.0f, 0.0f}, wall);
  AddBox(mesh, {2.6f, 0.2f, 2.6f}, {0.0f, height + 0.1f, 0.0f}, skin == 10 ? Hex("#E76F51") : Hex("#6D597A"));
  for (int floor = 0; floor < static_cast<int>(height); ++floor)
    for (float x : {-0.6f, 0.6f}) AddBox(mesh, {0.4f, 0.35f, 2.42f}, {x, 0.6f + floor * 1.0f, 0.0f}, kGlass);
  return mesh;
}

}  // namespace

engine::MeshHandle LowPolyMeshes::Share(const std::string& name, Mesh (*build)(int, int, int), int a, int b, int c) {
  if (engine::MeshHandle existing = engine::Meshes::Find(name)) return existing;
  Mesh mesh = build(a, b, c);
  mesh.name = name;
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

engine::MeshHandle LowPolyMeshes::Car(int width, int length, int skin) {
  return Share("Car_" + std::to_string(width) + "x" + std::to_string(length) + "_skin" + std::to_string(skin),
               CarSkinMeshes::Car, width, length, skin);
}
engine::MeshHandle LowPolyMeshes::Lorry(int width, int length, int skin) {
  return Share("Lorry_" + std::to_string(width) + "x" + std::to_string(length) + "_skin" + std::to_string(skin),
               CarSkinMeshes::Lorry, width, length, skin);
}
engine::MeshHandle LowPolyMeshes::Cone(int skin) { return Share("Cone_env" + std::to_string(skin), BuildCone, skin, 0, 0); }
engine::MeshHandle LowPolyMeshes::Block(int width, int length, int skin) {
  return Share("Block_" + std::to_string(width) + "x" + std::to_string(length) + "_env" + std::to_string(skin),
               BuildBlock, width, length, skin);
}
engine::MeshHandle LowPolyMeshes::BarrierPost(int length, int skin) {
  return Share("BarrierPost_" + std::to_string(length) + "_env" + std::to_string(skin), BuildBarrierPost, length, skin,
               0);
}
engine::MeshHandle LowPolyMeshes::BarrierArm(int length) {
  return Share("BarrierArm_" + std::to_string(length), BuildBarrierArm, length, 0, 0);
}
engine::MeshHandle LowPolyMeshes::Key() { return Share("Key", BuildKey, 0, 0, 0); }
engine::MeshHandle LowPolyMeshes::Coin() { return Share("Coin", BuildCoin, 0, 0, 0); }
engine::MeshHandle LowPolyMeshes::Tree(int skin) { return Share("Tree_env" + std::to_string(skin), BuildTree, skin, 0, 0); }
engine::MeshHandle LowPolyMeshes::Building(int variant, int skin) {
  return Share("Building_" + std::to_string(variant) + "_env" + std::to_string(skin), BuildBuilding, variant, skin, 0);
}

engine::MeshHandle LowPolyMeshes::Rock(int variant) {
  return Share("Rock_" + std::to_string(variant), [](int v, int, int) { return EnvironmentSkinMeshes::Rock(v); }, variant, 0, 0);
}
engine::MeshHandle LowPolyMeshes::Cactus(int variant) {
  return Share("Cactus_" + std::to_string(variant), [](int v, int, int) { return EnvironmentSkinMeshes::Cactus(v); },
               variant, 0, 0);
}
engine::MeshHandle LowPolyMeshes::RoundTree(int variant) {
  return Share("RoundTree_" + std::to_string(variant),
               [](int v, int, int) { return EnvironmentSkinMeshes::RoundTree(v); }, variant, 0, 0);
}
engine::MeshHandle LowPolyMeshes::Hedge(int variant) {
  return Share("Hedge_" + std::to_string(variant), [](int v, int, int) { return EnvironmentSkinMeshes::Hedge(v); },
               variant, 0, 0);
}
engine::MeshHandle LowPolyMeshes::Fountain() {
  return Share("Fountain", [](int, int, int) { return EnvironmentSkinMeshes::Fountain(); }, 0, 0, 0);
}
engine::MeshHandle LowPolyMeshes::Bench() {
  return Share("Bench", [](int, int, int) { return EnvironmentSkinMeshes::Bench(); }, 0, 0, 0);
}

engine::MeshHandle LowPolyMeshes::LampPost() {
  if (engine::MeshHandle existing = engine::Meshes::Find("LampPost")) return existing;
  Mesh mesh;
  mesh.Append(Cylinder(0.06f, 0.05f, 2.0f, 6, Hex("#495057")), At({0.0f, 0.0f, 0.0f}));
  AddBox(mesh, {0.5f, 0.08f, 0.12f}, {0.22f, 2.0f, 0.0f}, Hex("#495057"));
  AddBox(mesh, {0.18f, 0.1f, 0.14f}, {0.42f, 1.93f, 0.0f}, kHeadlight);
  mesh.name = "LampPost";
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

engine::MeshHandle LowPolyMeshes::Flat(const std::string& name, float x0, float z0, float x1, float z1, float y,
                                       const Color& color) {
  if (engine::MeshHandle existing = engine::Meshes::Find(name)) return existing;
  Mesh mesh;
  mesh.Append(engine::MeshBuilder::Quad(x1 - x0, z1 - z0, color), At({(x0 + x1) / 2.0f, y, (z0 + z1) / 2.0f}));
  mesh.name = name;
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

engine::MeshHandle LowPolyMeshes::Dashes(const std::string& name, float from, float to, bool alongZ) {
  if (engine::MeshHandle existing = engine::Meshes::Find(name)) return existing;
  Mesh mesh;
  const engine::Mesh dash = engine::MeshBuilder::Quad(alongZ ? 0.12f : 0.6f, alongZ ? 0.6f : 0.12f, Hex("#F2F2F2"));
  for (float s = from; s + 0.6f <= to; s += 1.2f)
    mesh.Append(dash, At(alongZ ? Vector3(0.0f, 0.01f, s + 0.3f) : Vector3(s + 0.3f, 0.01f, 0.0f)));
  mesh.name = name;
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

LowPolyMeshes::Theme LowPolyMeshes::ThemeFor(int environmentSkin) {
  switch (environmentSkin) {
    case 10: return {Hex("#F4E3B1"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#00BBF9")};
    case 11: return {Hex("#EDF6F9"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#A2D2FF")};
    case 12: return {Hex("#EDC988"), Hex("#5E503F"), Hex("#6B5E50"), Hex("#FFF1D0"), Hex("#E76F51")};
    case 13: return {Hex("#55A630"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#F15BB5")};
    default: return {Hex("#8AC926"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#C9CCD5")};
  }
}
