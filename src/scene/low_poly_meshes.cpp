// LowPolyMeshes: procedural models from boxes, cylinders and quads.
#include "scene/low_poly_meshes.h"

#include "platform/math.h"
#include "scene/art/car_art.h"
#include "scene/art/obstacle_art.h"
#include "scene/art/palette.h"
#include "scene/art/scenery_art.h"
#include "scene/car_skin_meshes.h"
#include "scene/environment_skin_meshes.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Vector3;

namespace {

using art::Hex;

// Builds the game's models on first request and returns the shared handle from the mesh table
// afterwards. Most public methods put their parameters into a name and pass it to Share with a
// builder function and three integers; the builder then picks a skin's own model or the general
// one from the art code. A few fixed or caller-named meshes do the same lookup themselves. The
// name is the only key, so it must contain every value that changes the shape or the colours.
Matrix4x4 At(Vector3 p, Vector3 euler = Vector3(0.0f)) { return engine::TRS(p, engine::Euler(euler), engine::vec3::one); }

// The art models face +z; car bodies sit at yaw 90 under their car, so they are turned
// to face -x here.
Mesh FacingMinusX(const Mesh& model) {
  Mesh mesh;
  // The turn goes into the vertices of a new mesh, so the source model keeps its own facing.
  mesh.Append(model, At(Vector3(0.0f), {0.0f, -90.0f, 0.0f}));
  return mesh;
}

// Car skins from 3 on and the desert and park have models of their own.
bool OwnCarSkin(int skin) { return skin >= CarSkinMeshes::kFirstSkin && skin < CarSkinMeshes::kSkinCount; }
using Places = EnvironmentSkinMeshes;

// A skin outside the range with its own models, too low or too high, falls back to the art model
// and is turned; the skin models are used as they come.
Mesh BuildCar(int width, int length, int skin) {
  return OwnCarSkin(skin) ? CarSkinMeshes::Car(width, length, skin) : FacingMinusX(art::CarMesh(width, length, skin));
}
Mesh BuildLorry(int width, int length, int skin) {
  return OwnCarSkin(skin) ? CarSkinMeshes::Lorry(width, length, skin) : FacingMinusX(art::LorryMesh(width, length, skin));
}
// The unnamed integers only make the signature fit the function pointer that Share takes.
Mesh BuildCone(int skin, int, int) { return Places::Covers(skin) ? Places::Cone(skin) : art::ConeMesh(skin); }
Mesh BuildBlock(int width, int length, int skin) {
  return Places::Covers(skin) ? Places::Block(width, length, skin) : art::BlockMesh(width, length, skin);
}
Mesh BuildBarrierPost(int length, int skin, int) {
  return Places::Covers(skin) ? Places::BarrierPost(length, skin) : art::BarrierPostMesh(length, skin);
}
// Takes no skin, so one arm per length serves every environment.
Mesh BuildBarrierArm(int length, int, int) { return art::BarrierArmMesh(length); }
Mesh BuildKey(int, int, int) {
  // The art key stands in the x = 0 plane; turned to face the camera side (-z).
  Mesh mesh;
  mesh.Append(art::KeyMesh(), At(Vector3(0.0f), {0.0f, 90.0f, 0.0f}));
  return mesh;
}
Mesh BuildCoin(int, int, int) { return art::CoinMesh(); }
// Skin comes first here, but variant comes first for buildings and props. All are plain integers,
// so the compiler would not notice a swapped pair in the call to Share.
Mesh BuildTree(int skin, int variant, int) {
  return Places::Covers(skin) ? Places::Tree(skin, variant) : art::TreeMesh(skin, variant);
}
Mesh BuildBuilding(int variant, int skin, int) {
  return Places::Covers(skin) ? Places::Building(variant, skin) : art::BuildingMesh(variant, skin);
}
Mesh BuildProp(int variant, int skin, int) {
  return Places::Covers(skin) ? Places::Prop(variant, skin) : art::PropMesh(variant, skin);
}

}  // namespace

// A hit returns the stored mesh and ignores the builder and its numbers, so two different models
// must never share a name. On a miss the name and bounds are set before the mesh is moved into the
// table.
engine::MeshHandle LowPolyMeshes::Share(const std::string& name, Mesh (*build)(int, int, int), int a, int b, int c) {
  if (engine::MeshHandle existing = engine::Meshes::Find(name)) return existing;
  Mesh mesh = build(a, b, c);
  mesh.name = name;
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

// Car(2, 3, 1) is stored as "Car_2x3_skin1"; without the skin in the name, every skin of that size
// would show the first one built.
engine::MeshHandle LowPolyMeshes::Car(int width, int length, int skin) {
  return Share("Car_" + std::to_string(width) + "x" + std::to_string(length) + "_skin" + std::to_string(skin), BuildCar,
               width, length, skin);
}
engine::MeshHandle LowPolyMeshes::Lorry(int width, int length, int skin) {
  return Share("Lorry_" + std::to_string(width) + "x" + std::to_string(length) + "_skin" + std::to_string(skin),
               BuildLorry, width, length, skin);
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
// The name has the variant first while the builder gets the skin first: Tree(10, 2) is
// "Tree_2_env10" and calls BuildTree(10, 2, 0).
engine::MeshHandle LowPolyMeshes::Tree(int skin, int variant) {
  return Share("Tree_" + std::to_string(variant) + "_env" + std::to_string(skin), BuildTree, skin, variant, 0);
}
engine::MeshHandle LowPolyMeshes::Prop(int variant, int skin) {
  return Share("Prop_" + std::to_string(variant) + "_env" + std::to_string(skin), BuildProp, variant, skin, 0);
}
// The mesh is added as art::KerbMesh returns it, so it must already bear the name "Kerb" for the
// next lookup to find it.
engine::MeshHandle LowPolyMeshes::Kerb() {
  if (engine::MeshHandle existing = engine::Meshes::Find("Kerb")) return existing;
  return engine::Meshes::Add(art::KerbMesh());
}
engine::MeshHandle LowPolyMeshes::Building(int variant, int skin) {
  return Share("Building_" + std::to_string(variant) + "_env" + std::to_string(skin), BuildBuilding, variant, skin, 0);
}

// As with the kerb, the name looked up here must be the one the art mesh carries.
engine::MeshHandle LowPolyMeshes::LampPost() {
  if (engine::MeshHandle existing = engine::Meshes::Find("LampPost")) return existing;
  return engine::Meshes::Add(art::LampPostMesh());
}

// Asking again under a used name returns the first rectangle, even with other corners or another
// colour.
engine::MeshHandle LowPolyMeshes::Flat(const std::string& name, float x0, float z0, float x1, float z1, float y,
                                       const Color& color) {
  if (engine::MeshHandle existing = engine::Meshes::Find(name)) return existing;
  Mesh mesh;
  // The quad is sized by the differences and moved to the midpoint: x0 = -2 and x1 = 4 give a
  // width of 6 centred at x = 1. The second corner should therefore be the larger one on both
  // axes.
  mesh.Append(engine::MeshBuilder::Quad(x1 - x0, z1 - z0, color), At({(x0 + x1) / 2.0f, y, (z0 + z1) / 2.0f}));
  mesh.name = name;
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

engine::MeshHandle LowPolyMeshes::Dashes(const std::string& name, float from, float to, bool alongZ) {
  if (engine::MeshHandle existing = engine::Meshes::Find(name)) return existing;
  Mesh mesh;
  const engine::Mesh dash = engine::MeshBuilder::Quad(alongZ ? 0.12f : 0.6f, alongZ ? 0.6f : 0.12f, Hex("#F2F2F2"));
  // Here `s` is the start of a dash 0.6 long, followed by a gap of 0.6; adding 0.3 gives its
  // centre. Only whole dashes are laid: from 0 to 4 they start at 0, 1.2 and 2.4, as one at 3.6
  // would end at 4.2. A range shorter than 0.6 gets none. The height of 0.016 keeps the marks from
  // flickering against a surface at y = 0.
  for (float s = from; s + 0.6f <= to; s += 1.2f)
    mesh.Append(dash, At(alongZ ? Vector3(0.0f, 0.016f, s + 0.3f) : Vector3(s + 0.3f, 0.016f, 0.0f)));
  mesh.name = name;
  mesh.RecalculateBounds();
  return engine::Meshes::Add(std::move(mesh));
}

// The colours are matched to the fields of Theme by position alone, so a new field or a changed
// order there means editing each row here.
LowPolyMeshes::Theme LowPolyMeshes::ThemeFor(int environmentSkin) {
  switch (environmentSkin) {
    case 10: return {Hex("#F4E3B1"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#00BBF9"), Hex("#E9D8A6"), Hex("#9ED8F0")};
    case 11: return {Hex("#EDF6F9"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#A2D2FF"), Hex("#D7E3EC"), Hex("#C8DCEB")};
    case 12: return {Hex("#EDC988"), Hex("#5E503F"), Hex("#6B5E50"), Hex("#FFF1D0"), Hex("#E76F51"), Hex("#D9B98A"), Hex("#F6D7A7")};
    case 13: return {Hex("#55A630"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#F15BB5"), Hex("#CED4DA"), Hex("#B7E4F7")};
    // Serves the city and any skin number without a row of its own.
    default: return {Hex("#8AC926"), Hex("#3A3D55"), Hex("#4A4E69"), Hex("#F2F2F2"), Hex("#C9CCD5"), Hex("#C9CCD5"), Hex("#A8D4F0")};
  }
}
