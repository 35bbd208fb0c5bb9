// The looks of car and obstacle kinds, named by the "model" field of a kind's record.
// The scene builds each look from a table keyed by model (scene/board_templates.cpp),
// which the compiler holds to one look per model here; a new look is a value and its
// name here and an entry there, a new kind of an existing look a record.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

enum class CarModel { Car, Lorry };
enum class ObstacleModel { Block, Cone, Barrier };

template <class Model>
struct ModelName {
  const char* name;
  Model model;
  bool moves = false;  // runs a movement program (an obstacle whose part opens and closes)
};

inline constexpr ModelName<CarModel> kCarModels[] = {{"car", CarModel::Car}, {"lorry", CarModel::Lorry}};
inline constexpr ModelName<ObstacleModel> kObstacleModels[] = {
    {"block", ObstacleModel::Block}, {"cone", ObstacleModel::Cone}, {"barrier", ObstacleModel::Barrier, true}};

// Each table lists the models in their order, 0, 1, ...: the compact level file stores a
// kind's model by that number.
template <class Model, std::size_t N>
constexpr bool InModelOrder(const ModelName<Model> (&models)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(models[i].model) != i) return false;
  return true;
}
static_assert(InModelOrder(kCarModels) && InModelOrder(kObstacleModels), "models are listed in their order");

inline std::span<const ModelName<CarModel>> ModelNames(CarModel) { return kCarModels; }
inline std::span<const ModelName<ObstacleModel>> ModelNames(ObstacleModel) { return kObstacleModels; }

// The table's entry of `model`, or null.
template <class Model>
const ModelName<Model>* EntryOf(Model model) {
  for (const ModelName<Model>& entry : ModelNames(model))
    if (entry.model == model) return &entry;
  return nullptr;
}
// The name of `model` as the records write it.
template <class Model>
const char* NameOf(Model model) {
  const ModelName<Model>* entry = EntryOf(model);
  return entry != nullptr ? entry->name : "";
}
// The model named `name`; false when no look has that name.
template <class Model>
bool ModelNamed(std::string_view name, Model& out) {
  for (const ModelName<Model>& entry : ModelNames(Model{})) {
    if (name == entry.name) {
      out = entry.model;
      return true;
    }
  }
  return false;
}

// Whether the look runs a movement program (its entry's `moves`: the barrier's arm opens
// and closes); the other looks stand.
inline bool Moves(ObstacleModel model) {
  const ModelName<ObstacleModel>* entry = EntryOf(model);
  return entry != nullptr && entry->moves;
}
