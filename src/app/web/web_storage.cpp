// WebStorage: IDBFS mounted at kRoot, read before the game and synced after each write.
#include "app/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "app/web/web_page.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

struct StorageState {
  std::function<void(bool)> ready;
  bool persistent = false;
  bool failureTold = false;
};

StorageState& State() {
  static StorageState state;
  return state;
}

constexpr const char* kMemoryOnly =
    "Progress is not saved in this window (private browsing or storage switched off): it lasts until the page is "
    "closed.";

}  // namespace

// The copies between the folder and IndexedDB. Emscripten's IDBFS says nothing when a
// transaction aborts (storage full: the quota is checked at commit, which aborts without
// an error event) and takes a failed read of what IndexedDB holds for success (then
// throws, stopping the page); such a copy never finished, and nothing was copied again in
// that tab. Every transaction it makes is watched here instead: an error or an abort ends
// the copy under way as failed, so the next change tries again. A connection the browser
// closed (the site's data cleared) is opened again by the next copy, which then writes
// the whole folder. Once the game went to another tab that took the lock without asking
// (`taken`), a transaction still to come is aborted: this tab's older files must not land
// over that tab's newer ones.
EM_JS(void, unpark_storage_watch, (), {
  var state = Module['unparkStorageSync'] = {running: false, again: false};
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function(name, callback) {
    getDB(name, function(error, db) {
      if (db && !db.unparkWatched) {
        db.unparkWatched = true;
        var transaction = db.transaction;
        db.transaction = function() {
          var t = transaction.apply(db, arguments);
          // The copy this transaction is part of: an error that comes after that copy ended
          // (a request's, and then the abort it causes) must not end the next one.
          var copy = state.copy;
          var fail = function() { if (copy) copy(t.error || new Error('the copy to IndexedDB was aborted')); };
          t.addEventListener('error', fail);
          t.addEventListener('abort', fail);
          state.open = t;
          if (state.taken) t.abort();
          return t;
        };
        db.addEventListener('close', function() { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; });
      }
      callback(error, db);
    });
  };
  var getRemoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function(mount, callback) {
    getRemoteSet(mount, function(error, remote) {
      callback(error || (remote ? null : new Error('IndexedDB refused the read')), remote);
    });
  };
  // One copy (`populate`: from IndexedDB into the folder); `done(error)` runs once. The
  // mount's own copy, not FS.syncfs, which counts copies until IDBFS answers.
  state.start = function(populate, done) {
    var finished = false;
    var once = function(error) {
      if (finished) return;
      finished = true;
      if (state.copy === once) state.copy = null;
      done(error);
    };
    state.copy = once;
    try { IDBFS.syncfs(state.mount, populate, once); } catch (e) { once(e); }
  };
});

// IndexedDB is missing or refuses to open in private windows of some browsers: then the
// folder stays a plain in-memory one.
EM_JS(void, unpark_storage_open, (const char* root), {
  var path = UTF8ToString(root);
  try { FS.mkdir(path); } catch (e) {}
  var done = function(ok) { _unpark_web_storage_opened(ok ? 1 : 0); };
  var available = false;
  try { available = typeof indexedDB !== 'undefined' && !!indexedDB; } catch (e) {}
  if (!available) { done(false); return; }
  try {
    Module['unparkStorageSync'].mount = FS.mount(IDBFS, {}, path).mount;
  } catch (e) {
    done(false);
    return;
  }
  Module['unparkStorageSync'].start(true, function(error) {
    if (error) {
      try { FS.unmount(path); FS.mkdir(path); } catch (e) {}
    } else {
      // Asks the browser not to evict the saved data under storage pressure (it may
      // say no; the data is then kept as long as the browser keeps any site's data).
      try {
        if (navigator.storage && navigator.storage.persist)
          navigator.storage.persisted().then(function(kept) { return kept || navigator.storage.persist(); })
              .catch(function() {});
      } catch (e) {}
      // The last changes before the tab is hidden or closed: saved and copied at once,
      // as a hidden page may be frozen or discarded without another frame.
      var flush = function() { _unpark_web_storage_flush(); };
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') flush();
      });
      window.addEventListener('pagehide', flush);
    }
    done(!error);
  });
});

// One copy at a time; a request during a copy makes one more copy follow it. A tab that
// gave the game to another one (the page's tab lock) copies nothing any more.
EM_JS(void, unpark_storage_sync, (), {
  var state = Module['unparkStorageSync'];
  if (state.stopped) return;
  if (state.running) { state.again = true; return; }
  state.running = true;
  var finished = function(error) {
    if (error && !state.taken) _unpark_web_storage_failed();
    if (state.again && !state.stopped) {
      state.again = false;
      state.start(false, finished);
    } else {
      state.running = false;
      var idle = state.idle || [];
      state.idle = [];
      idle.forEach(function(callback) { callback(); });
    }
  };
  state.start(false, finished);
});

// For the page: stops the game in this tab for good (another tab takes it over). The
// frames stop, the sound is suspended, the changes made so far are copied, and
// `done` runs once the last copy has landed; nothing is copied after that. `taken`: the
// other tab took the lock without waiting for this one (it did not answer, frozen in the
// background), and may have played since: nothing more of this tab is copied at all.
EM_JS(void, unpark_storage_install_stop, (), {
  Module['unparkStop'] = function(done, taken) {
    try { Module['pauseMainLoop'](); } catch (e) {}
    try { if (typeof AL !== 'undefined' && AL.currentCtx) AL.currentCtx.audioCtx.suspend(); } catch (e) {}
    var state = Module['unparkStorageSync'];
    if (taken) {
      state.taken = true;
      try { if (state.open) state.open.abort(); } catch (e) {}  // one that already ended cannot be
    } else {
      _unpark_web_storage_flush();
    }
    state.stopped = true;
    if (!state.running) { done(); return; }
    (state.idle || (state.idle = [])).push(done);
  };
});

EM_JS(int, unpark_storage_stopped, (), {
  var state = Module['unparkStorageSync'];
  return state && state.stopped ? 1 : 0;
});

extern "C" {

EMSCRIPTEN_KEEPALIVE void unpark_web_storage_opened(int persistent) {
  StorageState& s = State();
  s.persistent = persistent != 0;
  if (!s.persistent) {
    engine::Log::Warning("[WebStorage]: the browser keeps no data for this page (a private window?); progress lasts "
                         "until the page is closed");
    WebPage::Notice(kMemoryOnly);
  }
  // Every change below the folder reaches the browser; nothing else is watched.
  const std::string root = std::string(WebStorage::kRoot) + "/";
  engine::Files::SetAfterWriteHook([root](const std::string& path) {
    if (State().persistent && path.rfind(root, 0) == 0) WebStorage::Sync();
  });
  if (s.ready) std::exchange(s.ready, nullptr)(s.persistent);
}

EMSCRIPTEN_KEEPALIVE void unpark_web_storage_flush() {
  // Prefs changed in a frame that has not ended yet are written now; the write asks
  // for the copy (the after-write hook), which otherwise starts here.
  engine::Prefs::Save();
  if (State().persistent) WebStorage::Sync();
}

EMSCRIPTEN_KEEPALIVE void unpark_web_storage_failed() {
  StorageState& s = State();
  if (s.failureTold) return;
  s.failureTold = true;
  engine::Log::Warning("[WebStorage]: the browser refused to store the saved data (storage full or switched off)");
  WebPage::Notice("Progress could not be saved: the browser's storage is full or switched off.");
}

}  // extern "C"

void WebStorage::Open(std::function<void(bool persistent)> ready) {
  State().ready = std::move(ready);
  unpark_storage_watch();
  unpark_storage_install_stop();
  unpark_storage_open(kRoot);
}

bool WebStorage::persistent() { return State().persistent; }

bool WebStorage::stopped() { return unpark_storage_stopped() != 0; }

void WebStorage::Sync() { unpark_storage_sync(); }
