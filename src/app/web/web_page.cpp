// WebPage: calls into the page's window.unparkPage (a page without one is left alone).
#include "app/web/web_page.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// Carries calls between the game and the page's script: notices go out through unpark_page_call,
// and the WebGL answer comes back through an exported function. The callback waits in one static
// slot meanwhile, so a second WhenWebGL before the answer replaces the first.
void (*&WebGLReady())() {
  static void (*ready)() = nullptr;
  return ready;
}

}  // namespace

EM_JS(void, unpark_page_call, (const char* method, const char* text), {
  var page = typeof window !== 'undefined' && window['unparkPage'];
  var name = UTF8ToString(method);
  if (page && typeof page[name] === 'function') page[name](text ? UTF8ToString(text) : "");
});

EM_JS(void, unpark_page_mark, (const char* name), {
  if (typeof performance !== 'undefined' && performance.mark) performance.mark('unpark ' + UTF8ToString(name));
});

EM_JS(void, unpark_page_when_webgl, (), {
  var page = typeof window !== 'undefined' && window['unparkPage'];
  var ready = function() { _unpark_web_page_webgl_ready(); };
  if (page && typeof page['whenWebGL'] === 'function') page['whenWebGL'](ready);
  else ready();
});

extern "C" EMSCRIPTEN_KEEPALIVE void unpark_web_page_webgl_ready() {
  // The slot is emptied before the call, so a repeated answer from the page does nothing and the
  // callback may itself register a new one.
  if (void (*ready)() = std::exchange(WebGLReady(), nullptr)) ready();
}

void WebPage::Running() { unpark_page_call("running", nullptr); }
void WebPage::Notice(const std::string& text) { unpark_page_call("notice", text.c_str()); }
void WebPage::Failed(const std::string& text) { unpark_page_call("failed", text.c_str()); }
void WebPage::Mark(const char* name) { unpark_page_mark(name); }

void WebPage::WhenWebGL(void (*ready)()) {
  // Stored first, because a page without whenWebGL answers inside the next call, before it
  // returns.
  WebGLReady() = ready;
  unpark_page_when_webgl();
}
