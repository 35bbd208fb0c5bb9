// The looks of car and obstacle kinds, named by the "model" field of a kind's record.
// The scene builds each look from a table keyed by model (scene/board_templates.cpp); a
// new look is a name here and an entry there, a new kind of an existing look a record.
#pragma once

#include <span>
#include <string_view>

enum class CarModel { Car, Lorry };
enum class ObstacleModel { Block, Cone, Barrier };

template <class Model>
struct ModelName {
  const char* name;
  Model model;
};

inline constexpr ModelName<CarModel> kCarModels[] = {{"car", CarModel::Car}, {"lorry", CarModel::Lorry}};
inline constexpr ModelName<ObstacleModel> kObstacleModels[] = {
    {"block", ObstacleModel::Block}, {"cone", ObstacleModel::Cone}, {"barrier", ObstacleModel::Barrier}};

inline std::span<const ModelName<CarModel>> ModelNames(CarModel) { return kCarModels; }
inline std::span<const ModelName<ObstacleModel>> ModelNames(ObstacleModel) { return kObstacleModels; }

// The name of `model` as the records write it.
template <class Model>
const char* NameOf(Model model) {
  for (const ModelName<Model>& entry : ModelNames(model))
    if (entry.model == model) return entry.name;
  return "";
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

// The barrier runs a movement program (its arm opens and closes); the other looks stand.
inline bool Moves(ObstacleModel model) { return model == ObstacleModel::Barrier; }
