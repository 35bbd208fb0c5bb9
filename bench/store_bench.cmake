# The store's and chest room's frame cost needs the whole game and its scene.
unpark_bench(store_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/store_bench.cpp LIBS unpark_scene)
