# The sound path's cost needs the game library (GameAudioController) and the framework.
unpark_bench(audio_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio_bench.cpp LIBS unpark_sound)
