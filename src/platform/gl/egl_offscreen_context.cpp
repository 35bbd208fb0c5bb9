// Surfaceless EGL: the platform display, no config (EGL_KHR_no_config_context, as Mesa
// offers no surfaceless configs), a context of version 3, current with no surfaces.
#include "platform/gl/egl_offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/gl/gl_api.h"

namespace engine::gl {

namespace {

// Builds a GLES 3 context on Mesa's surfaceless EGL platform and holds display and context
// together until destruction. Create runs the whole chain on the calling thread, undoes what it
// has made when a step fails, and leaves the context current there. CreateAsync runs Create on a
// second thread and releases the context again, so that Take can bind it on the caller's thread,
// as a context is current on one thread at a time. The description asks GL and so needs the
// context current.
std::string Hex(EGLint code) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(code >> shift) & 0xf];
  return out;
}

// Matches whole names in a space-separated list: looking for "EGL_KHR_image" passes over
// "EGL_KHR_image_base", because the hit must end at a space or at the terminator. A null list,
// which eglQueryString returns on failure, counts as lacking the extension.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::unique_ptr<EglOffscreenContext>();
  };
  // With EGL_NO_DISPLAY the query returns the client extensions, which can be read before there is
  // a display.
  if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
    return fail("EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)");
  const auto getDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getDisplay == nullptr) return fail("eglGetPlatformDisplayEXT is missing");
  EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE)
    return fail("the surfaceless EGL display does not initialise (" + Hex(eglGetError()) + ")");
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  EGLConfig config = nullptr;
  EGLint count = 0;
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  // The call may succeed and still match nothing, so the count is checked too. Only then does the
  // context have to do without a config.
  if (eglChooseConfig(display, wanted, &config, 1, &count) != EGL_TRUE || count < 1) {
    if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
      eglTerminate(display);
      return fail("EGL offers no GLES 3 configuration");
    }
    config = EGL_NO_CONFIG_KHR;
  }
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    eglTerminate(display);
    return fail("EGL does not offer OpenGL ES");
  }
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    // Read before the clean-up: each further EGL call replaces the thread's error code.
    const EGLint code = eglGetError();
    eglTerminate(display);
    return fail("no GLES 3 context (" + Hex(code) + ")");
  }
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
    const EGLint code = eglGetError();
    eglDestroyContext(display, context);
    eglTerminate(display);
    return fail("the GLES 3 context cannot be made current without a surface (" + Hex(code) + ")");
  }
  // The private constructor is out of reach for std::make_unique. From here the destructor
  // releases both handles; the failures above have no object yet and clean up by hand.
  std::unique_ptr<EglOffscreenContext> made(new EglOffscreenContext());
  made->display_ = display;
  made->context_ = context;
  return made;
}

EglOffscreenContext::Pending EglOffscreenContext::CreateAsync() {
  Pending pending;
  // A future from std::async waits in its destructor, so a Pending dropped without Take still
  // blocks until the thread is done.
  pending.made_ = std::async(std::launch::async, [] {
    Pending::Made made;
    made.context = Create(&made.error);
    // Current on no thread until Take makes it current on the caller's.
    if (made.context != nullptr) eglMakeCurrent(made.context->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return made;
  });
  return pending;
}

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Pending::Take(std::string* error) {
  // get() empties the future, so Take works once for each Pending.
  Made made = made_.get();
  if (made.context != nullptr &&
      eglMakeCurrent(made.context->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, made.context->context_) != EGL_TRUE) {
    // The error is taken before the reset, whose destructor makes EGL calls of its own.
    made.error = "the GLES 3 context cannot be made current on this thread (" + Hex(eglGetError()) + ")";
    made.context.reset();
  }
  if (made.context == nullptr && error != nullptr) *error = made.error;
  return std::move(made.context);
}

EglOffscreenContext::~EglOffscreenContext() {
  // Unbound first, since EGL puts off destroying a context while it is current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

std::string EglOffscreenContext::description() const {
  const auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s != nullptr ? s : "?");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine::gl
