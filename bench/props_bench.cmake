# The props' frame cost needs the game library (props, their templates and sounds).
unpark_bench(props_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/props_bench.cpp LIBS unpark_scene)
