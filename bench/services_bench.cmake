# The services' frame cost needs the services and the game's settings table.
unpark_bench(services_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/services_bench.cpp LIBS unpark_game)
