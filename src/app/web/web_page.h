// WebPage: what the game tells the page around it (src/app/web/index.html, which keeps
// the answers in window.unparkPage) and asks of it: that the game runs (the loading
// screen goes), a notice for the player, why the game could not start, marks of the
// start's steps, and when the browser's WebGL 2 check has passed.
#pragma once

#include <string>

class WebPage {
 public:
  // The first frame is on the canvas: the loading screen fades out.
  static void Running();
  // A short message the page shows the player for a few seconds (each text once).
  static void Notice(const std::string& text);
  // The game cannot run here; the page shows `text` instead of the loading bar.
  static void Failed(const std::string& text);
  // A step of the start done: a performance mark "unpark NAME" (bench/web_start_bench.js
  // reads them).
  static void Mark(const char* name);
  // Calls `ready` once the page's WebGL 2 check has passed (at once on a page without
  // one); never when it fails, as the page then says what the browser lacks.
  static void WhenWebGL(void (*ready)());
};
