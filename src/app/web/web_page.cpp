// WebPage: calls into the page's window.unparkPage (a page without one is left alone).
#include "app/web/web_page.h"

#include <emscripten/emscripten.h>

EM_JS(void, unpark_page_call, (const char* method, const char* text), {
  var page = typeof window !== 'undefined' && window['unparkPage'];
  var name = UTF8ToString(method);
  if (page && typeof page[name] === 'function') page[name](text ? UTF8ToString(text) : "");
});

void WebPage::Running() { unpark_page_call("running", nullptr); }
void WebPage::Notice(const std::string& text) { unpark_page_call("notice", text.c_str()); }
void WebPage::Failed(const std::string& text) { unpark_page_call("failed", text.c_str()); }
