# The browser page (web preset only): the game compiled to unpark.js + unpark.wasm, the
# files it reads packed into unpark.data, and our own page (index.html) around them.
#
#   build/web/site/        the page players get (scripts/web, scripts/web --serve)
#   build/web/site-test/   the same page with the driver's commands as window.unpark
#                          (the browser tests in tests/web/)
#
# The fonts, baked atlases and compact levels come from the native tools'
# `web_streaming`, `atlases` and `levels_compact` targets, since the web build cannot run
# the tools: those of the native build UNPARK_WEB_HOST_BUILD names (CI passes the headless
# build it has just made, configured with UNPARK_WEB_STREAMING on), or else of a native
# build of their own inside this build tree (build/web/host).
set(UNPARK_WEB_HOST_BUILD "" CACHE PATH
  "A native build of this source tree with UNPARK_WEB_STREAMING on whose tools make the page's files (empty: build/web/host)")
if(UNPARK_WEB_HOST_BUILD)
  set(UNPARK_WEB_HOST_DIR "${UNPARK_WEB_HOST_BUILD}")
  set(host_cache "${UNPARK_WEB_HOST_DIR}/CMakeCache.txt")
  if(NOT EXISTS "${host_cache}")
    message(FATAL_ERROR "UNPARK_WEB_HOST_BUILD: ${UNPARK_WEB_HOST_DIR} is not a configured build folder")
  endif()
  load_cache("${UNPARK_WEB_HOST_DIR}" READ_WITH_PREFIX host_ UNPARK_WEB_STREAMING CMAKE_HOME_DIRECTORY)
  if(NOT host_UNPARK_WEB_STREAMING OR NOT host_CMAKE_HOME_DIRECTORY STREQUAL PROJECT_SOURCE_DIR)
    message(FATAL_ERROR "UNPARK_WEB_HOST_BUILD: ${UNPARK_WEB_HOST_DIR} must be a native build of ${PROJECT_SOURCE_DIR} "
                        "configured with -DUNPARK_WEB_STREAMING=ON (or leave UNPARK_WEB_HOST_BUILD empty)")
  endif()
else()
  set(UNPARK_WEB_HOST_DIR "${CMAKE_BINARY_DIR}/host")
endif()
set(web_streaming "${UNPARK_WEB_HOST_DIR}/streaming")
include("${PROJECT_SOURCE_DIR}/tools/streaming_files.cmake")
# What the page ships from it: the text fonts subset (the icons are in the baked UI
# atlas), the baked atlases (their PNGs deflated again) and the compact level database.
# No sounds: the page makes them as the game loads them (src/sound/sound_synth.h).
set(web_streaming_files "")
set(web_streaming_names "")
foreach(font ${UNPARK_TEXT_FONT_FILES})
  get_filename_component(name "${font}" NAME)
  list(APPEND web_streaming_files "${web_streaming}/web/fonts/${name}")
  list(APPEND web_streaming_names "fonts/${name}")
endforeach()
foreach(name ${UNPARK_ATLAS_FILE_NAMES})
  if(name MATCHES "\\.png$")
    list(APPEND web_streaming_files "${web_streaming}/web/atlases/${name}")  # deflated again
  else()
    list(APPEND web_streaming_files "${web_streaming}/atlases/${name}")
  endif()
  list(APPEND web_streaming_names "atlases/${name}")
endforeach()
list(APPEND web_streaming_files "${web_streaming}/${UNPARK_LEVELS_COMPACT_NAME}")
list(APPEND web_streaming_names "${UNPARK_LEVELS_COMPACT_NAME}")

# Always asked (the native build decides quickly that nothing changed), so a changed
# synthesiser or font package reaches the page.
set(host_targets web_streaming atlases levels_compact)
if(UNPARK_WEB_HOST_BUILD)
  add_custom_target(web_host_streaming
    COMMAND ${CMAKE_COMMAND} --build "${UNPARK_WEB_HOST_DIR}" --target ${host_targets}
    BYPRODUCTS ${web_streaming_files}
    COMMENT "Making the page's streaming files in ${UNPARK_WEB_HOST_DIR}"
    VERBATIM)
else()
  include(ExternalProject)
  ExternalProject_Add(web_host_streaming
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${UNPARK_WEB_HOST_DIR}"
    CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DUNPARK_TESTS=OFF -DUNPARK_BENCH=OFF -DUNPARK_GL=OFF
               -DUNPARK_WEB_STREAMING=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${host_targets}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${web_streaming_files}
    USES_TERMINAL_BUILD OFF)
endif()

# What the game reads at run time: the data assets (not the level designers' sources, and
# not levels.json, whose compact form is in the streaming folder) and the streaming
# files, at the paths the web build's defaults name.
# (SHELL: keeps CMake from merging the repeated flag.)
file(GLOB web_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.json")
list(FILTER web_asset_files EXCLUDE REGEX "/levels(_handmade)?\\.json$")
set(web_preload "")
foreach(file ${web_asset_files})
  get_filename_component(name "${file}" NAME)
  list(APPEND web_preload "SHELL:--preload-file ${file}@/assets/${name}")
endforeach()
foreach(file name IN ZIP_LISTS web_streaming_files web_streaming_names)
  list(APPEND web_preload "SHELL:--preload-file ${file}@${UNPARK_STREAMING_ASSETS_DIR}/${name}")
endforeach()

# The page's glue (storage, messages to the page), shared by both programs.
set(web_dir "${CMAKE_CURRENT_LIST_DIR}")
file(GLOB web_sources CONFIGURE_DEPENDS "${web_dir}/*.cpp")
list(FILTER web_sources EXCLUDE REGEX "/web_test_hook\\.cpp$")
add_library(unpark_web_lib STATIC ${web_sources})
target_link_libraries(unpark_web_lib PUBLIC unpark_window_lib)
target_precompile_headers(unpark_web_lib REUSE_FROM unpark_platform)

# unpark_web_page(TARGET DIR [TEST]): the program linked into DIR with the page beside it.
function(unpark_web_page target dir)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  set(sources "${CMAKE_CURRENT_SOURCE_DIR}/unpark_web.cpp")
  set(exported _main)
  if(ARG_TEST)
    list(APPEND sources "${web_dir}/web_test_hook.cpp")
    list(APPEND exported _malloc _free)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE unpark_web_lib)
  if(ARG_TEST)
    target_compile_definitions(${target} PRIVATE UNPARK_WEB_TEST_HOOK=1)
  endif()
  list(JOIN exported "," exported)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME unpark SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  # The download's size: emmalloc rather than dlmalloc (3.6 KB less gzipped program; the
  # game allocates nothing in a level's steady frame) and the browser's own TextDecoder
  # (every browser with WebGL 2 has one) rather than a fallback in JavaScript.
  target_link_options(${target} PRIVATE -lidbfs.js -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sMALLOC=emmalloc -sTEXTDECODER=2 "-sEXPORTED_FUNCTIONS=${exported}" ${web_preload})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_asset_files} ${web_streaming_files})
  add_dependencies(${target} web_host_streaming)
  # The page, with the sizes of what it loads (its loading bar), and the size report:
  # made again after every link and every change of the page.
  add_custom_command(OUTPUT "${dir}/index.html" "${dir}/manifest.json"
    COMMAND ${CMAKE_COMMAND} "-DSITE=${dir}" "-DPAGE=${web_dir}/index.html" "-DMANIFEST=${web_dir}/manifest.json"
            "-DREPORT=$<IF:$<BOOL:${ARG_TEST}>,OFF,ON>" -P "${web_dir}/web_bundle.cmake"
    DEPENDS ${target} "${web_dir}/index.html" "${web_dir}/manifest.json" "${web_dir}/web_bundle.cmake"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS "${dir}/index.html")
endfunction()

unpark_web_page(unpark_web "${CMAKE_BINARY_DIR}/site")
unpark_web_page(unpark_web_test "${CMAKE_BINARY_DIR}/site-test" TEST)
