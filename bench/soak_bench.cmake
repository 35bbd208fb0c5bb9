# The long soak plays the whole game through the headless driver; it is a program of
# its own (no Google Benchmark loop), and CTest runs only a short smoke of it.
add_executable(soak_bench ${CMAKE_CURRENT_SOURCE_DIR}/soak_bench.cpp)
target_link_libraries(soak_bench PRIVATE unpark_sim_lib)
if(UNPARK_TESTS)
  add_test(NAME soak_bench COMMAND soak_bench --levels 20)
  set_tests_properties(soak_bench PROPERTIES LABELS bench TIMEOUT 120)
endif()
