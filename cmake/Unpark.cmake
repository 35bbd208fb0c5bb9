# Shared compile settings for every Unpark target.

# Header-only Debian libraries are reached through a folder of links, so that no
# target ever adds /usr/include itself (that breaks the Emscripten sysroot).
set(UNPARK_SYSTEM_INCLUDE "${CMAKE_BINARY_DIR}/inc")
file(MAKE_DIRECTORY "${UNPARK_SYSTEM_INCLUDE}")
foreach(lib nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup")
  endif()
  if(NOT EXISTS "${UNPARK_SYSTEM_INCLUDE}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${UNPARK_SYSTEM_INCLUDE}/${lib}" SYMBOLIC)
  endif()
endforeach()

add_library(unpark_options INTERFACE)
target_include_directories(unpark_options SYSTEM INTERFACE "${UNPARK_SYSTEM_INCLUDE}")
target_include_directories(unpark_options INTERFACE "${PROJECT_SOURCE_DIR}/src")
# Pure scalar GLM (no SIMD paths that differ between targets), zero-initialised vectors.
target_compile_definitions(unpark_options INTERFACE GLM_FORCE_PURE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL
  GLM_FORCE_SILENT_WARNINGS)
# Floating-point results must not depend on the compiler fusing multiply-adds.
# Definition structs are filled with designated initialisers; omitted fields keep their defaults.
target_compile_options(unpark_options INTERFACE -ffp-contract=off -Wall -Wextra -Wno-missing-field-initializers)
if(UNPARK_WERROR)
  target_compile_options(unpark_options INTERFACE -Werror)
endif()
if(EMSCRIPTEN)
  # Frame routines hand control between coroutines by symmetric transfer, which clang
  # compiles to WebAssembly tail calls (in every major browser since 2024).
  target_compile_options(unpark_options INTERFACE -Wno-deprecated-experimental-coroutine -fwasm-exceptions -mtail-call)
  target_link_options(unpark_options INTERFACE -fwasm-exceptions -mtail-call)
  # The page's download: the size-release build optimises for size all the way (-Oz,
  # also in the linker's wasm-opt pass) rather than -Os, across the whole program (-flto).
  target_compile_options(unpark_options INTERFACE "$<$<CONFIG:MinSizeRel>:-Oz;-flto>")
  target_link_options(unpark_options INTERFACE "$<$<CONFIG:MinSizeRel>:-Oz;-flto>")
endif()
if(UNPARK_SANITIZE)
  target_compile_options(unpark_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(unpark_options INTERFACE -fsanitize=address,undefined)
endif()

# unpark_library(NAME DIR [DEPS ...]): a static library of every .cpp below src/DIR,
# sub-folders included, on the engine's precompiled headers.
function(unpark_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC unpark_options ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM unpark_platform)
endfunction()

# unpark_layer_check(LIB): a program of every object of LIB (whole archive) and the
# libraries LIB links; it fails to link when LIB calls into a library it does not link.
function(unpark_layer_check lib)
  add_executable(${lib}_check "${PROJECT_SOURCE_DIR}/cmake/layer_check.cpp")
  target_link_libraries(${lib}_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  target_link_options(${lib}_check PRIVATE -s)  # never debugged: no symbols to write
endfunction()
