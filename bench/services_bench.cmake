# The services' frame cost needs the game library (services) and its framework.
unpark_bench(services_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/services_bench.cpp LIBS unpark_game)
