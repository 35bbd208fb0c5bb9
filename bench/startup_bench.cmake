# The start-up benchmark draws offscreen: only where the renderer is built.
if(TARGET unpark_window_lib)
  unpark_bench(startup_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp LIBS unpark_window_lib)
  add_dependencies(startup_bench fonts sounds atlases levels_compact)
endif()
