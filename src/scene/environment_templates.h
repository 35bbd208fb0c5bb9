// EnvironmentTemplates: the environment skins ("Environment_9" city, "Environment_10"
// seaside, "Environment_11" snow, "Environment_12" desert, "Environment_13" park): ground on every side, roads with their triggers and
// exit points all around the board, lane borders, the patterned parking strips, the
// coin gather trigger, scenery, and the start and win panels lying on the board.
//
// Roads: a car leaving over any edge enters a trigger that begins a quarter of a cell
// beyond that edge (the top, right and bottom roads, which the layout moves with the
// board, and a fixed left road), so cars standing, popping in or bouncing in the edge
// row never touch one. Road centre lines run
// 2.5 units out, where the quarter turn puts the cars; exit points lie 60 units along.
#pragma once

#include <memory>

struct ColorPalettes;

class EnvironmentTemplates {
 public:
  static constexpr int SKINS[] = {9, 10, 11, 12, 13};
  // `palettes` gives each environment's colour groups (the templates keep it alive).
  static void Register(std::shared_ptr<const ColorPalettes> palettes);
};
