# The game's frame cost needs the whole game and its scene.
unpark_bench(game_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_bench.cpp LIBS unpark_scene)
