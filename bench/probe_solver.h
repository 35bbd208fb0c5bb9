// The benchmark's baseline solver: the A* of level_solver.h, probing swipes through
// BoardGrid::Probe instead of lane masks.
#pragma once

#include "level/level_solver.h"

SolverResult SolveBoardByProbe(const BoardGrid& grid);
