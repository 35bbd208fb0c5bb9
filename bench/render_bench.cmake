# The render benchmark draws the game offscreen: it needs the renderer (GLES 3 and EGL).
if(TARGET unpark_window_lib AND NOT EMSCRIPTEN)
  # Its smoke run draws every case offscreen (about half a minute).
  unpark_bench(render_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp LIBS unpark_window_lib COST 30)
  add_dependencies(render_bench fonts)
  if(TARGET render_bench AND UNPARK_TESTS)
    set_tests_properties(render_bench PROPERTIES LABELS "bench;render")
  endif()
endif()
