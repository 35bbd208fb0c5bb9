# Loading the level database needs the level code and the shipped levels.json.
unpark_bench(level_load_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/level_load_bench.cpp LIBS unpark_game)
target_compile_definitions(level_load_bench PRIVATE UNPARK_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
