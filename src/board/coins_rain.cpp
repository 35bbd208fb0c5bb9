// CoinsRain: where the reward coins start and how fast they fall.
#include "board/coins_rain.h"

#include "board/board_context.h"
#include "board/coin.h"
#include "framework/pool/pool_manager.h"
#include "platform/random.h"

// Drops a given number of pooled coins around the board, dealing them in turn to four bands along
// its edges. RainCoins takes a base height from the camera, asks GetRandomRoadPosition for a start
// point per coin and hands position, velocity and rotation to Coin::Init. Nothing is kept between
// calls.
Korvane::Core::Pool* CoinsRain::CoinsPool() { return Korvane::Core::PoolManager::GetPoolByName(COINS_POOL_NAME); }

// Each band is 5 units wide, 3 outside the board edge and 2 inside it: with a width of 6, Right
// spans x from 4 to 9. Without a level both sizes are 0, so the bands lie around the origin.
engine::Vector3 CoinsRain::GetRandomRoadPosition(Road road, float altitude) {
  const Level* level = BoardContext::Current().level;
  const float w = level != nullptr ? static_cast<float>(level->size.x) : 0.0f;
  const float d = level != nullptr ? static_cast<float>(level->size.y) : 0.0f;
  float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
  switch (road) {
    case Road::Left: x0 = -3.0f, x1 = 2.0f, z0 = -3.0f, z1 = d + 3.0f; break;
    case Road::Top: x0 = -3.0f, x1 = w + 3.0f, z0 = d - 2.0f, z1 = d + 3.0f; break;
    case Road::Right: x0 = w - 2.0f, x1 = w + 3.0f, z0 = -3.0f, z1 = d + 3.0f; break;
    case Road::Bottom: x0 = -3.0f, x1 = w + 3.0f, z0 = -3.0f, z1 = 2.0f; break;
    default: return engine::Vector3(0.0f);
  }
  const float x = engine::Random::Range(x0, x1);
  const float h = engine::Random::Range(0.0f, 1.0f);
  const float z = engine::Random::Range(z0, z1);
  return {x, altitude + 20.0f * h, z};
}

void CoinsRain::RainCoins(int amount) {
  Korvane::Core::Pool* pool = CoinsPool();
  if (pool == nullptr) return;
  // With the random 0 to 20 added later, coins start between 10 below and 10 above the camera: a
  // camera at y 30 gives 20 to 40.
  const float altitude = BoardContext::Current().CameraPosition().y - 10.0f;
  for (int i = 0; i < amount; ++i) {
    engine::GameObject* object = pool->GetPooledObject(true);
    Coin* coin = object != nullptr ? object->GetComponent<Coin>() : nullptr;
    // A skipped coin still uses up its index, so the next one goes to the following road and fewer
    // coins than asked for fall.
    if (coin == nullptr) continue;
    const engine::Vector3 velocity = engine::vec3::down * (20.0f + 20.0f * engine::Random::Range(0.0f, 1.0f));
    const engine::Vector3 position = GetRandomRoadPosition(static_cast<Road>(i % 4), altitude);
    const float qx = engine::Random::Range(0.0f, 1.0f), qy = engine::Random::Range(0.0f, 1.0f);
    const float qz = engine::Random::Range(0.0f, 1.0f), qw = engine::Random::Range(0.0f, 1.0f);
    coin->Init(velocity, position, engine::Normalized(engine::Quaternion(qw, qx, qy, qz)));
  }
}
