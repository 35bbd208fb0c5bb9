# The window backend (desktop and browser) and the GL renderer. Each library the
# backend uses gets its own block below (natively through find_package, on the web
# through Emscripten's built-in ports given as link flags).
#
# - openal_*.cpp are the library unpark_openal (the sound of the window build, and of
#   the audio tests in every native build with OpenAL Soft).
# - Everything else is the library unpark_gl on top of unpark_platform: the GLES 3
#   renderer, offscreen rendering through EGL (native only) and the GLFW window (when
#   UNPARK_GL is on). It is built natively whenever GLES 3 and EGL are installed, in the
#   headless preset too, so CI draws and checks frames offscreen; the engine library
#   the headless tests use never links GL.
file(GLOB gl_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
set(audio_sources ${gl_sources})
list(FILTER audio_sources INCLUDE REGEX "/openal_[^/]*\\.cpp$")
set(render_sources ${gl_sources})
list(FILTER render_sources EXCLUDE REGEX "/openal_[^/]*\\.cpp$")

# Sound: OpenAL (OpenAL Soft natively, Web Audio in the browser), the library
# unpark_openal on top of unpark_platform. Natively it is built wherever OpenAL is
# installed, the headless preset too, so CI plays through OpenAL Soft's null and wave
# drivers (no sound device, no window); the window build links it.
if(EMSCRIPTEN)
  if(UNPARK_GL)
    add_library(unpark_openal STATIC ${audio_sources})
    target_link_options(unpark_openal PUBLIC -lopenal)
  endif()
else()
  if(UNPARK_GL)
    find_package(OpenAL REQUIRED)
  else()
    find_package(OpenAL QUIET)
  endif()
  if(OPENAL_FOUND)
    add_library(unpark_openal STATIC ${audio_sources})
    if(TARGET OpenAL::OpenAL)
      target_link_libraries(unpark_openal PUBLIC OpenAL::OpenAL)
    else()
      target_link_libraries(unpark_openal PUBLIC ${OPENAL_LIBRARY})
    endif()
  else()
    message(STATUS "Unpark: OpenAL Soft not found; the OpenAL tests skip (scripts/setup installs libopenal-dev)")
  endif()
endif()
if(TARGET unpark_openal)
  target_link_libraries(unpark_openal PUBLIC unpark_platform)
  # Lets tests and programs know the OpenAL backend is built.
  target_compile_definitions(unpark_openal PUBLIC UNPARK_HAS_OPENAL=1)
endif()

# Graphics: OpenGL ES 3.0 (WebGL 2 in the browser) and, natively, EGL for frames
# without a display; window and input: GLFW 3 (Emscripten's built-in GLFW in the
# browser), only in the window build.
set(egl_sources ${render_sources})
list(FILTER egl_sources INCLUDE REGEX "/egl_[^/]*\\.cpp$")
set(window_sources ${render_sources})
list(FILTER window_sources INCLUDE REGEX "/glfw_[^/]*\\.cpp$")
list(FILTER render_sources EXCLUDE REGEX "/(egl|glfw)_[^/]*\\.cpp$")
if(UNPARK_GL)
  list(APPEND render_sources ${window_sources})
endif()

if(EMSCRIPTEN)
  if(NOT UNPARK_GL)
    return()
  endif()
  add_library(unpark_gl STATIC ${render_sources})
  target_link_options(unpark_gl PUBLIC -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
else()
  find_path(UNPARK_GLES3_INCLUDE GLES3/gl3.h)
  find_path(UNPARK_EGL_INCLUDE EGL/egl.h)
  find_library(UNPARK_GLES3_LIBRARY GLESv2)
  find_library(UNPARK_EGL_LIBRARY EGL)
  if(NOT UNPARK_GLES3_INCLUDE OR NOT UNPARK_EGL_INCLUDE OR NOT UNPARK_GLES3_LIBRARY OR NOT UNPARK_EGL_LIBRARY)
    if(UNPARK_GL)
      message(FATAL_ERROR "OpenGL ES 3 or EGL is missing: run scripts/setup")
    endif()
    message(STATUS "Unpark: OpenGL ES 3 or EGL not found; the renderer and the render tests are left out")
    return()
  endif()
  add_library(unpark_gl STATIC ${render_sources} ${egl_sources})
  target_link_libraries(unpark_gl PUBLIC ${UNPARK_GLES3_LIBRARY} ${UNPARK_EGL_LIBRARY})
  target_compile_definitions(unpark_gl PUBLIC UNPARK_HAS_EGL=1)
  if(UNPARK_GL)
    find_package(glfw3 3.3 REQUIRED)
    target_link_libraries(unpark_gl PUBLIC glfw)
  endif()
endif()
if(UNPARK_GL)
  target_compile_definitions(unpark_gl PUBLIC UNPARK_HAS_WINDOW=1)
endif()
target_link_libraries(unpark_gl PUBLIC unpark_platform)
target_precompile_headers(unpark_gl REUSE_FROM unpark_platform)
