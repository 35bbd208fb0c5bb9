// The OpenGL ES 3.0 API (WebGL 2 in the browser): the only GL header the renderer
// includes. Only calls of the ES 3.0 core are used, so one code path serves the
// desktop (Mesa, any GLES 3 driver), EGL offscreen and WebGL 2.
#pragma once

#include <GLES3/gl3.h>
