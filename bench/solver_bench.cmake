# The level solver on the shipped levels, and the hint through the game's frames: the whole game and the assets.
# Its smoke run solves every shipped level (about a minute).
unpark_bench(solver_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/solver_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/probe_solver.cpp LIBS unpark_scene
  COST 60)
target_compile_definitions(solver_bench PRIVATE UNPARK_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
