# The window backend (desktop and browser): every .cpp of src/platform/gl joins
# unpark_platform when UNPARK_GL is on. Each library the backend uses gets its own
# block below (natively through find_package, on the web through Emscripten's built-in
# ports given as link flags); the renderer adds GLFW, GLES and EGL blocks the same way.
if(NOT UNPARK_GL)
  return()
endif()

file(GLOB gl_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
target_sources(unpark_platform PRIVATE ${gl_sources})
# Lets tests and programs know the window backend is in the library.
target_compile_definitions(unpark_platform PUBLIC UNPARK_HAS_GL_BACKEND=1)

# Sound: OpenAL (OpenAL Soft natively, Web Audio in the browser).
if(EMSCRIPTEN)
  target_link_options(unpark_platform PUBLIC -lopenal)
else()
  find_package(OpenAL REQUIRED)
  if(TARGET OpenAL::OpenAL)
    target_link_libraries(unpark_platform PUBLIC OpenAL::OpenAL)
  else()
    target_link_libraries(unpark_platform PUBLIC ${OPENAL_LIBRARY})
  endif()
endif()
