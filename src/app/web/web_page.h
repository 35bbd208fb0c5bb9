// WebPage: what the game tells the page around it (src/app/web/index.html, which keeps
// the answers in window.unparkPage): that the game runs (the loading screen goes), a
// notice for the player, and why the game could not start.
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
};
