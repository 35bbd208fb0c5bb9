// The test page's window.unpark: JSON in, the driver's reply out.
#include "app/web/web_test_hook.h"

#include <emscripten/emscripten.h>

#include <string>

#include "app/sim/sim_driver.h"

namespace {

SimDriver* live = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* unpark_web_command(const char* line) {
  static std::string reply;  // valid until the next command
  reply = live != nullptr ? live->Handle(line) : std::string(R"({"ok":false,"error":"the game is not running"})");
  return reply.c_str();
}

// audioState() tells whether the page's sound runs; suspendAudio() holds it as a browser
// does before the player's first gesture (headless browsers let it start at once).
EM_JS(void, unpark_install_test_hook, (), {
  var contexts = function() {
    var found = [];
    for (var id in AL.contexts) {
      if (AL.contexts[id] && AL.contexts[id].audioCtx) found.push(AL.contexts[id].audioCtx);
    }
    return found;
  };
  window['unpark'] = {
    'command': function(command) {
      var text = JSON.stringify(command);
      var size = lengthBytesUTF8(text) + 1;
      var line = _malloc(size);
      stringToUTF8(text, line, size);
      try {
        return JSON.parse(UTF8ToString(_unpark_web_command(line)));
      } finally {
        _free(line);
      }
    },
    'audioState': function() {
      var found = contexts();
      return found.length ? found[0].state : 'none';
    },
    'suspendAudio': function() {
      return Promise.all(contexts().map(function(context) { return context.suspend(); }));
    }
  };
});

void InstallWebTestHook(SimDriver& driver) {
  live = &driver;
  unpark_install_test_hook();
}
