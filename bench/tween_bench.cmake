# The tween runner's frame cost needs the framework library.
unpark_bench(tween_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tween_bench.cpp LIBS unpark_framework)
