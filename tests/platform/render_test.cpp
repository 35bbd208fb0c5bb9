// Render model: override blocks and materials, meshes and their builders, renderer
// bounds, particle effects and animator state machines.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/engine_fixture.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/random.h"

namespace engine {
namespace {

using testing::EngineTest;
using RenderTest = EngineTest;

TEST_F(RenderTest, PropertyBlocksAreCopiedInAndOverrideTheSharedMaterial) {
  Material* car = Materials::Create("Car", "Unpark/Car");
  car->SetColor("_SwappableColor", Color::Red());
  car->SetFloat("_GrayscaleIntensity", 0.0f);
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->SetMaterial(car);
  b->SetMaterial(car);

  MaterialPropertyBlock block;
  block.SetColor("_SwappableColor", Color(0.3f, 0.8f, 0.5f, 1.0f));
  block.SetVector("_Albedo", {0.4f, 0.4f, 0.4f, 0.4f});
  a->SetPropertyBlock(block);
  block.SetFloat("_GrayscaleIntensity", 1.0f);  // not applied again: a keeps its copy

  MaterialPropertyBlock read;
  a->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_SwappableColor"), Color(0.3f, 0.8f, 0.5f, 1.0f));
  // The block was written by name and is read here by property id, so both ways must reach the
  // same entry.
  EXPECT_EQ(read.GetVector(Shader::PropertyToID("_Albedo")), Vector4(0.4f));
  EXPECT_FALSE(read.HasProperty("_GrayscaleIntensity"));
  EXPECT_FALSE(b->HasPropertyBlock());
  a->SetPropertyBlock(MaterialPropertyBlock());  // an empty block removes the overrides
  EXPECT_FALSE(a->HasPropertyBlock());

  // The material is shared: one change shows on both, and its version tells backends.
  const std::uint32_t version = car->version();
  Material* pattern = Materials::Create("ParkingPattern");
  pattern->SetFloat("_BlendCoef", 1.0f);
  pattern->SetVector("_Tiling", {2.0f, 1.0f, 0.0f, 0.0f});
  car->SetFloat("_GrayscaleIntensity", 0.5f);
  EXPECT_GT(car->version(), version);
  EXPECT_FLOAT_EQ(b->material()->GetFloat("_GrayscaleIntensity"), 0.5f);
  EXPECT_EQ(Materials::Find("ParkingPattern"), pattern);
  EXPECT_EQ(Materials::Find("ParkingPattern")->GetVector("_Tiling"), Vector4(2.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_EQ(car->color(), Color::White());  // "_Color" unset

  // A set holds a bounded number of properties; beyond it the new one is refused, loudly.
  MaterialPropertyBlock full;
  // Sets "_P0" up to "_P" + kCapacity, one more than fits, so the last one is refused. With a
  // capacity of 16 that one is "_P16"; raising kCapacity would let "_P16" in and fail the check
  // below, so that name has to change with it.
  for (int i = 0; i < MaterialProperties::kCapacity + 1; ++i) full.SetFloat("_P" + std::to_string(i), 1.0f);
  EXPECT_EQ(full.properties().count(), MaterialProperties::kCapacity);
  EXPECT_TRUE(full.HasProperty("_P0"));
  EXPECT_FALSE(full.HasProperty("_P16"));
  EXPECT_EQ(Log::Take().size(), 1u);
}

TEST_F(RenderTest, PrimitiveMeshesAreClosedWithOutwardClockwiseFaces) {
  struct Row {
    const char* what;
    Mesh mesh;
    // Centre and full size, not half size. Boxes and the sphere are centred on the origin;
    // cylinders and tapered boxes stand on y = 0, so their centre is at half their height.
    Bounds bounds;
  };
  // The cylinder and cone use 12 and 8 sides, multiples of four, so a ring with one vertex on an
  // axis reaches its full radius along both x and z. Six sides would reach only 0.866 of it on one
  // of them, and the expected bounds would not hold.
  const Row rows[] = {
      {"box", MeshBuilder::Box({2.0f, 1.0f, 4.0f}), Bounds({0, 0, 0}, {2, 1, 4})},
      {"cylinder", MeshBuilder::Cylinder(0.5f, 0.5f, 2.0f, 12), Bounds({0, 1, 0}, {1, 2, 1})},
      {"cone", MeshBuilder::Cylinder(0.5f, 0.0f, 1.0f, 8), Bounds({0, 0.5f, 0}, {1, 1, 1})},
      {"rounded box", MeshBuilder::RoundedBox({2.0f, 1.0f, 4.0f}, 0.2f), Bounds({0, 0, 0}, {2, 1, 4})},
      {"bevel beyond half the height", MeshBuilder::RoundedBox({2.0f, 1.0f, 4.0f}, 3.0f), Bounds({0, 0, 0}, {2, 1, 4})},
      {"tapered box", MeshBuilder::TaperedBox({2.0f, 4.0f}, {1.0f, 2.0f}, 1.0f, 0.5f), Bounds({0, 0.5f, 0}, {2, 1, 4})},
      {"ridge", MeshBuilder::TaperedBox({2.0f, 2.0f}, {0.0f, 2.0f}, 1.0f), Bounds({0, 0.5f, 0}, {2, 1, 2})},
      {"sphere", MeshBuilder::Sphere(1.0f, 6, 8), Bounds({0, 0, 0}, {2, 2, 2})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Mesh& m = row.mesh;
    EXPECT_EQ(m.Validate(), "");
    EXPECT_LT(Distance(m.bounds.center, row.bounds.center), 1e-5f);
    EXPECT_LT(Distance(m.bounds.extents, row.bounds.extents), 1e-5f);
    // Convex shapes: every face's winding normal and stored normal point away from the centre.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const Vector3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
      // The normal given by the index order, with a length of twice the triangle's area; swapping
      // two indices flips it. A triangle collapsed to a line gives zero and fails the strict
      // comparison below, so the cone's tip, the ridge and the sphere's poles may not contain any.
      const Vector3 winding = Cross(b - a, c - a);
      // From the centre of the bounds to the middle of the face. On a concave shape a correct face
      // can point towards that centre, so such a mesh does not belong in these rows.
      const Vector3 out = (a + b + c) / 3.0f - m.bounds.center;
      ASSERT_GT(Dot(winding, out), 0.0f) << "triangle " << t / 3;
      // Looks at the first corner only, and asks for less than 90 degrees between the two normals,
      // so smooth shading normals pass as well as flat ones.
      ASSERT_GT(Dot(m.normals[m.indices[t]], winding), 0.0f);
    }
  }
  // The quad faces up; a placed, tinted copy lands where it is put.
  Mesh car = MeshBuilder::Box({1.0f, 0.5f, 2.0f}, Color::Red());
  car.Append(MeshBuilder::Quad(0.8f, 1.0f), TRS({0.0f, 0.5f, 0.0f}, kQuaternionIdentity, Vector3(1.0f)),
             Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(car.Validate(), "");
  // Four vertices for each of the box's six faces, plus four for the quad: 24 + 4. The quad was
  // appended last, so back() below reads its vertices.
  EXPECT_EQ(car.vertexCount(), 28);
  // The box alone ends at y = 0.25, so 0.5 shows that Append also grew the bounds.
  EXPECT_FLOAT_EQ(car.bounds.max().y, 0.5f);
  EXPECT_EQ(car.colors.back(), Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(car.normals.back(), vec3::up);

  Mesh broken;
  broken.vertices = {vec3::zero, vec3::up};
  // Index 2 is past the end of the two vertices.
  broken.indices = {0, 1, 2};
  EXPECT_NE(broken.Validate(), "");
}

TEST_F(RenderTest, MeshHandlesGoStaleWhenTheirMeshIsRemoved) {
  const MeshHandle box = Meshes::Add(MeshBuilder::Box(Vector3(1.0f)));
  ASSERT_NE(Meshes::Get(box), nullptr);
  EXPECT_EQ(Meshes::Find("Box"), box);
  const std::uint32_t version = Meshes::Version(box);
  Meshes::Edit(box)->vertices[0].x = -0.75f;
  EXPECT_GT(Meshes::Version(box), version);
  Meshes::Remove(box);
  EXPECT_EQ(Meshes::Get(box), nullptr);
  EXPECT_FALSE(Meshes::Find("Box"));
  const MeshHandle reused = Meshes::Add(MeshBuilder::Quad(1.0f, 1.0f));
  // Both handles now carry the same index, so an index alone does not identify a mesh; keep and
  // compare whole handles.
  EXPECT_EQ(reused.index, box.index);  // the slot is reused, the old handle stays stale
  EXPECT_EQ(Meshes::Get(box), nullptr);
  EXPECT_NE(Meshes::Get(reused), nullptr);
}

TEST_F(RenderTest, RendererBoundsFollowTheTransform) {
  GameObject* go = GameObject::Create("lorry");
  go->transform()->SetPositionAndRotation({2.0f, 0.0f, 5.0f}, Euler(0.0f, 90.0f, 0.0f));
  go->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetMesh(Meshes::Add(MeshBuilder::Box({1.0f, 1.0f, 3.0f})));
  const Bounds b = renderer->bounds();
  EXPECT_LT(Distance(b.center, Vector3(2.0f, 0.0f, 5.0f)), 1e-5f);
  // The 1 x 1 x 3 box becomes 1 x 2 x 3 by the scale, then the quarter turn about y swaps x and z,
  // giving 3 x 2 x 1.
  EXPECT_LT(Distance(b.size(), Vector3(3.0f, 2.0f, 1.0f)), 1e-5f);  // turned lengthwise onto x
}

class ParticleTest : public EngineTest {
 protected:
  // Built as a template builds it: settings first, lifecycle (and play on awake) after.
  ParticleSystem* System(const char* name, const std::function<void(ParticleSystem&)>& configure = {},
                         Transform* parent = nullptr) {
    // Holds the lifecycle back until this function returns, so playOnAwake is read after configure
    // has set it. The caller receives a system that is already awake, and playing if it was told
    // to.
    ConstructionScope scope;
    auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    // Calling an empty std::function throws, and configure is empty by default.
    if (configure) configure(*system);
    return system;
  }
};

TEST_F(ParticleTest, EmissionFollowsRateBurstsAndDuration) {
  ParticleSystem* exhaust = System("exhaust", [](ParticleSystem& s) {  // plays on awake, loops
    s.emission.rateOverTime = 20.0f;
    s.main.startLifetime = 10.0f;
  });
  Frames(60);  // one second
  EXPECT_TRUE(exhaust->isPlaying());
  // 20 per second for one second. The 10 s lifetime means none has died yet, and the tolerance of
  // one allows for rounding in the summed frame times.
  EXPECT_NEAR(exhaust->particleCount(), 20, 1);

  ParticleSystem* puff = System("puff", [](ParticleSystem& s) {
    s.main.playOnAwake = false;
    s.main.loop = false;
    s.main.duration = 0.5f;
    s.main.startLifetime = MinMaxFloat(0.4f, 0.45f);
    s.emission.rateOverTime = 0.0f;
    // With a rate of zero these bursts are the only source. The second finds six particles alive,
    // as they live at least 0.4 s, so maxParticles lets in two of its four.
    s.emission.bursts = {{0.0f, 6}, {0.25f, 4}};
    s.main.maxParticles = 8;
  });
  EXPECT_FALSE(puff->isPlaying());
  puff->Play();
  Frames(1);
  EXPECT_EQ(puff->particleCount(), 6);
  Frames(15);  // 0.27 s: the second burst, held to the maximum
  EXPECT_EQ(puff->particleCount(), 8);
  EXPECT_TRUE(puff->isEmitting());
  // 36 frames make 0.6 s. The first six particles are dead by 0.45 s, but the two from the second
  // burst last until about 0.65 s or later, which is why the system still counts as playing.
  Frames(20);  // past the duration: no more emission
  EXPECT_FALSE(puff->isEmitting());
  EXPECT_TRUE(puff->isPlaying());
  Frames(20);  // the last particles die: the effect has ended by itself
  EXPECT_FALSE(puff->isPlaying());
  EXPECT_TRUE(puff->isStopped());
}

TEST_F(ParticleTest, StopPauseDeactivationAndChildren) {
  auto quiet = [](ParticleSystem& s) {
    s.main.playOnAwake = false;
    s.main.startLifetime = 5.0f;
  };
  ParticleSystem* fire = System("fire", quiet);
  ParticleSystem* sparks = System("sparks", quiet, fire->transform());
  fire->Play();  // with its children
  EXPECT_TRUE(sparks->isPlaying());
  Frames(30);
  const int alive = fire->particleCount();
  EXPECT_GT(alive, 0);

  // An explicit stop ends isPlaying at once, even with particles alive, unlike an effect that runs
  // past its duration.
  fire->Stop(false);  // the fire only: its particles live on, no new ones
  EXPECT_FALSE(fire->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  Frames(10);
  // The count can be exact because the particles live 5 s and only 40 frames have passed.
  EXPECT_EQ(fire->particleCount(), alive);
  sparks->Pause();
  const Vector3 frozen = sparks->particles()[0].position;
  Frames(5);
  EXPECT_EQ(sparks->particles()[0].position, frozen);
  sparks->Play();  // resumes
  Frames(1);
  EXPECT_NE(sparks->particles()[0].position, frozen);
  fire->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_TRUE(fire->isStopped());

  // Deactivation clears; activation replays systems that play on awake.
  fire->main.playOnAwake = true;
  fire->Play();
  Frames(10);
  fire->gameObject()->SetActive(false);
  EXPECT_EQ(fire->particleCount(), 0);
  EXPECT_FALSE(fire->isPlaying());
  fire->gameObject()->SetActive(true);
  EXPECT_TRUE(fire->isPlaying());
  // Its own playOnAwake is still false: activation does not start children the way a call to
  // Play() does.
  EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(ParticleTest, ParticlesReplayFromTheirSeedAndLeaveTheGameRandomAlone) {
  auto run = [this](std::uint32_t seed) {
    ParticleSystem* s = System("sparkle", [seed](ParticleSystem& p) {
      p.useAutoRandomSeed = false;
      p.randomSeed = seed;
      p.main.startSpeed = MinMaxFloat(1.0f, 4.0f);
      p.main.gravityModifier = 0.5f;
      p.main.simulationSpace = ParticleSimulationSpace::World;
      p.shape.type = ParticleShapeType::Sphere;
    });
    Frames(30);
    // Copied out because the system is destroyed before the positions are returned.
    std::vector<Vector3> positions;
    for (const Particle& p : s->particles()) positions.push_back(p.position);
    Object::DestroyImmediate(s->gameObject());
    return positions;
  };
  // The speed range and the sphere shape make the particles draw random numbers, so a draw from
  // the shared generator would change this state.
  const Random::State before = Random::GetState();
  const auto first = run(3);
  const auto second = run(3);
  const Random::State after = Random::GetState();
  EXPECT_EQ(first, second);
  EXPECT_NE(first, run(4));
  EXPECT_EQ(before.state, after.state);
}

// Two states: "Idle", where an animator starts, and "Hit", entered from any state by the trigger
// and left without one. The clip turns the child called "Body" to 20 degrees about x at 0.25 s and
// back by 0.5 s, so the animated object needs a child of that name.
std::shared_ptr<const AnimatorController> ObstacleController() {
  auto controller = std::make_shared<AnimatorController>();
  const int idle = controller->AddState("Idle");
  AnimationClip wobble;
  wobble.length = 0.5f;
  wobble.tracks.push_back({"Body", AnimatedProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {0.25f, {20, 0, 0}}, {0.5f, {0, 0, 0}}}});
  const int hit = controller->AddState("Hit", wobble);
  controller->AddTransition(AnimatorTransition::kAnyState, hit, "Collided Trigger");
  controller->AddTransition(hit, idle);  // back when the clip has played
  return controller;
}

TEST_F(RenderTest, AnimatorTriggersMoveThroughStatesAndDriveTheClip) {
  GameObject* cone = GameObject::Create("cone");
  GameObject* body = GameObject::Create("Body", cone->transform());
  auto* animator = cone->AddComponent<Animator>();
  animator->SetController(ObstacleController());
  EXPECT_EQ(animator->currentStateName(), "Idle");

  animator->SetTrigger(Animator::StringToHash("Collided Trigger"));  // by hash
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Hit");
  EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Collided Trigger")));  // consumed
  // The frame that entered "Hit" already advanced the clip, so 1 + 14 frames at 60 per second
  // reach the 0.25 s key exactly.
  Frames(14);  // 0.25 s into the clip
  EXPECT_NEAR(body->transform()->localEulerAngles().x, 20.0f, 1e-3f);
  // 35 frames are 0.58 s, past the clip's 0.5 s, so the transition without a trigger has been
  // taken.
  Frames(20);
  EXPECT_EQ(animator->currentStateName(), "Idle");

  // A trigger no transition takes stays set; both spellings count.
  animator->SetTrigger("Collided 90 Degrees Trigger");
  animator->SetTrigger("Collided Trigger");  // by name
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Hit");
  EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Collided 90 Degrees Trigger")));
  // Counts each time the trigger was set, once by hash and once by name, although both have been
  // consumed.
  EXPECT_EQ(animator->TriggerCount("Collided Trigger"), 2);
  EXPECT_EQ(animator->TriggerCount("Has Fallen Trigger"), 0);

  // A pooled obstacle comes back in its default state.
  cone->SetActive(false);
  cone->SetActive(true);
  // "Hit" was entered one frame earlier and its clip was far from over, so only the reactivation
  // can have brought "Idle" back.
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->Play("Nowhere");
  EXPECT_TRUE(Log::Contains("[Animator]: no state \"Nowhere\" on \"cone\""));
}

}  // namespace
}  // namespace engine
