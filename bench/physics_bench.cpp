// Physics step cost on a board: 40 kinematic boxes driving among 30 static boxes and
// turning round at every contact, 1 000 steps per run, against the same board with every
// car parked; time per step, allocations per step after warm-up, and time per body for a
// busier board of 100 driving boxes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "frame_runner.h"
#include "platform/detail/physics_world.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 1000;

// Drives back and forth along its lane: reverses at every new contact.
class Shuttle : public Behaviour {
 public:
  void OnCollisionEnter(const Collision&) override { velocity = -velocity; }
  Vector3 velocity{0.0f};
};

GameObject* Box(const Vector3& position, const Vector3& size, int layer) {
  GameObject* go = GameObject::Create("box");
  go->SetLayer(layer);
  go->transform()->SetPosition(position);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

// A 16 x 16 board walled in, `obstacles` static boxes on it and `cars` kinematic cars on
// their own lanes (alternately along x and z), all at fixed pseudo-random places.
std::vector<Shuttle*> BuildBoard(int obstacles, int cars, bool driving) {
  Pcg32 random(11);
  Box({8.0f, 0.5f, -0.5f}, {18.0f, 1.0f, 1.0f}, 0);
  Box({8.0f, 0.5f, 16.5f}, {18.0f, 1.0f, 1.0f}, 0);
  Box({-0.5f, 0.5f, 8.0f}, {1.0f, 1.0f, 18.0f}, 0);
  Box({16.5f, 0.5f, 8.0f}, {1.0f, 1.0f, 18.0f}, 0);
  for (int i = 0; i < obstacles - 4; ++i)
    Box({static_cast<float>(random.Range(0, 16)) + 0.5f, 0.5f, static_cast<float>(random.Range(0, 16)) + 0.5f},
        {1.0f, 1.0f, 1.0f}, 9);
  std::vector<Shuttle*> shuttles;
  for (int i = 0; i < cars; ++i) {
    const bool alongX = i % 2 == 0;
    const float lane = static_cast<float>(i / 2 % 16) + 0.5f;
    const float at = random.Range(1.0f, 15.0f);
    GameObject* car = Box(alongX ? Vector3(at, 0.5f, lane) : Vector3(lane, 0.5f, at), {0.9f, 0.9f, 0.9f}, 8);
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* shuttle = car->AddComponent<Shuttle>();
    if (driving) shuttle->velocity = (alongX ? vec3::right : vec3::forward) * random.Range(3.0f, 9.0f);
    shuttles.push_back(shuttle);
  }
  return shuttles;
}

void Step(PhysicsWorld& world, const std::vector<Shuttle*>& shuttles) {
  for (Shuttle* s : shuttles) s->transform()->SetPosition(s->transform()->position() + s->velocity * kStep);
  world.PhysicsStep(kStep);
}

void RunBoard(benchmark::State& state, int obstacles, int cars, bool driving) {
  Log::SetEcho(false);
  App app(bench::BenchAppConfig());
  const std::vector<Shuttle*> shuttles = BuildBoard(obstacles, cars, driving);
  PhysicsWorld& world = PhysicsWorld::Current();
  for (int i = 0; i < 200; ++i) Step(world, shuttles);  // warm-up: buffers reach their size
  bench::AllocationScope allocations;
  std::int64_t steps = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerRun; ++i) Step(world, shuttles);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    steps += kStepsPerRun;
  }
  const double perStep = seconds * 1e6 / static_cast<double>(steps);
  state.counters["us_per_step"] = benchmark::Counter(perStep);
  state.counters["us_per_body"] = benchmark::Counter(perStep / (obstacles + cars));
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(steps));
  state.counters["touching_pairs"] = benchmark::Counter(world.touchingPairCount());
}

void BM_Board30Static40Parked(benchmark::State& state) { RunBoard(state, 30, 40, false); }
BENCHMARK(BM_Board30Static40Parked)->Unit(benchmark::kMillisecond);

void BM_Board30Static40Driving(benchmark::State& state) { RunBoard(state, 30, 40, true); }
BENCHMARK(BM_Board30Static40Driving)->Unit(benchmark::kMillisecond);

void BM_Board30Static70Driving(benchmark::State& state) { RunBoard(state, 30, 70, true); }
BENCHMARK(BM_Board30Static70Driving)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
