// Obstacle colours and the desert's and park's scenery.
#include "scene/environment_skin_meshes.h"

#include "scene/mesh_parts.h"

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder::Cylinder;
using MeshParts::AddBox;
using MeshParts::At;
using MeshParts::Hex;

EnvironmentSkinMeshes::ObstacleColors EnvironmentSkinMeshes::ObstaclesOf(int skin) {
  switch (skin) {
    case 10: return {Hex("#FF595E"), Hex("#E9C46A"), Hex("#2A9D8F")};
    case 11: return {Hex("#4361EE"), Hex("#DDE7F0"), Hex("#F4D35E")};
    case 12: return {Hex("#E76F51"), Hex("#D4A373"), Hex("#9C6644")};
    case 13: return {Hex("#F15BB5"), Hex("#40916C"), Hex("#6D597A")};
    default: return {Hex("#FF7F11"), Hex("#B8B8C0"), Hex("#F4D35E")};
  }
}

Mesh EnvironmentSkinMeshes::Cactus(int variant) {
  Mesh mesh;
  const Color green = variant % 2 == 0 ? Hex("#2D6A4F") : Hex("#40916C");
  const float height = 1.2f + 0.3f * static_cast<float>(variant % 3);
  mesh.Append(Cylinder(0.18f, 0.15f, height, 8, green), At({0.0f, 0.0f, 0.0f}));
  // Two arms: out, then up.
  for (float side : {-1.0f, 1.0f}) {
    const float y = height * (side < 0.0f ? 0.45f : 0.6f);
    AddBox(mesh, {0.36f, 0.16f, 0.16f}, {side * 0.3f, y, 0.0f}, green);
    mesh.Append(Cylinder(0.09f, 0.08f, 0.45f, 6, green), At({side * 0.45f, y, 0.0f}));
  }
  mesh.Append(Cylinder(0.05f, 0.0f, 0.12f, 5, Hex("#F15BB5")), At({0.0f, height, 0.0f}));
  return mesh;
}

Mesh EnvironmentSkinMeshes::Rock(int variant) {
  Mesh mesh;
  const Color stone = variant % 2 == 0 ? Hex("#B08968") : Hex("#9C6644");
  const float s = 0.5f + 0.2f * static_cast<float>(variant % 3);
  mesh.Append(engine::MeshBuilder::Box({s * 1.4f, s * 0.7f, s}, stone), At({0.0f, s * 0.3f, 0.0f}, {8.0f, 25.0f, -6.0f}));
  mesh.Append(engine::MeshBuilder::Box({s * 0.7f, s * 0.5f, s * 0.6f}, stone * 0.9f + Color(0, 0, 0, 0.1f)),
              At({s * 0.5f, s * 0.2f, s * 0.4f}, {-10.0f, 60.0f, 12.0f}));
  return mesh;
}

Mesh EnvironmentSkinMeshes::AdobeHouse(int variant) {
  Mesh mesh;
  // White walls: the colour group "buildings" of the desert's palette colours them.
  const Color wall = Color::White();
  const float height = 1.4f + 0.6f * static_cast<float>(variant % 2);
  AddBox(mesh, {2.4f, height, 2.4f}, {0.0f, height / 2.0f, 0.0f}, wall);
  AddBox(mesh, {2.5f, 0.15f, 2.5f}, {0.0f, height + 0.075f, 0.0f}, Hex("#D4A373"));
  // Roof beams sticking out, a dark door and small windows.
  for (float z : {-0.8f, 0.0f, 0.8f}) AddBox(mesh, {2.8f, 0.1f, 0.1f}, {0.0f, height - 0.2f, z}, Hex("#7F5539"));
  AddBox(mesh, {0.5f, 0.9f, 2.42f}, {0.5f, 0.45f, 0.0f}, Hex("#6F4518"));
  AddBox(mesh, {0.3f, 0.3f, 2.42f}, {-0.6f, height * 0.6f, 0.0f}, Hex("#2B2D42"));
  return mesh;
}

Mesh EnvironmentSkinMeshes::RoundTree(int variant) {
  Mesh mesh;
  mesh.Append(Cylinder(0.1f, 0.09f, 0.8f, 6, Hex("#7F5539")), At({0.0f, 0.0f, 0.0f}));
  const Color leaves = variant % 2 == 0 ? Hex("#55A630") : Hex("#80B918");
  // A rounded crown from three stacked, turned boxes.
  for (int i = 0; i < 3; ++i)
    mesh.Append(engine::MeshBuilder::Box({1.2f - 0.25f * i, 0.45f, 1.2f - 0.25f * i}, leaves),
                At({0.0f, 0.95f + 0.35f * i, 0.0f}, {0.0f, 30.0f * i, 0.0f}));
  return mesh;
}

Mesh EnvironmentSkinMeshes::Hedge(int variant) {
  Mesh mesh;
  const float length = 1.8f + 0.6f * static_cast<float>(variant % 2);
  AddBox(mesh, {length, 0.6f, 0.6f}, {0.0f, 0.3f, 0.0f}, Hex("#2D6A4F"));
  AddBox(mesh, {length - 0.2f, 0.12f, 0.5f}, {0.0f, 0.66f, 0.0f}, Hex("#40916C"));
  return mesh;
}

Mesh EnvironmentSkinMeshes::Fountain() {
  Mesh mesh;
  const Color stone = Hex("#CED4DA");
  mesh.Append(Cylinder(1.1f, 1.1f, 0.35f, 12, stone), At({0.0f, 0.0f, 0.0f}));
  mesh.Append(Cylinder(0.95f, 0.95f, 0.02f, 12, Hex("#4D96FF")), At({0.0f, 0.34f, 0.0f}));
  mesh.Append(Cylinder(0.12f, 0.1f, 0.9f, 8, stone), At({0.0f, 0.35f, 0.0f}));
  mesh.Append(Cylinder(0.4f, 0.35f, 0.1f, 10, stone), At({0.0f, 1.2f, 0.0f}));
  mesh.Append(Cylinder(0.2f, 0.0f, 0.35f, 8, Hex("#A2D2FF")), At({0.0f, 1.3f, 0.0f}));
  return mesh;
}

Mesh EnvironmentSkinMeshes::Bench() {
  Mesh mesh;
  const Color wood = Hex("#9C6644"), iron = Hex("#343A40");
  AddBox(mesh, {1.2f, 0.06f, 0.36f}, {0.0f, 0.4f, 0.0f}, wood);
  AddBox(mesh, {1.2f, 0.3f, 0.05f}, {0.0f, 0.6f, 0.16f}, wood);
  for (float x : {-0.5f, 0.5f}) AddBox(mesh, {0.06f, 0.4f, 0.32f}, {x, 0.2f, 0.0f}, iron);
  return mesh;
}
