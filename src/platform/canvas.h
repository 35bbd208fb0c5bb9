// A UI canvas: the root of a tree of UI rectangles that is drawn and hit-tested as one
// layer, either over the whole screen or as a flat panel in the 3D world.
//
// - Screen-space overlay (a root canvas): its RectTransform is sized from the screen
//   divided by the scale factor of a CanvasScaler on the same object, placed at the
//   screen centre, so world space on it is screen pixels. Overlays are above every
//   world-space canvas.
// - World space: its RectTransform is the scene's (size from sizeDelta); a camera (the
//   main camera unless one is set) projects it to the screen for hit tests and the
//   button list.
// Canvases sort by sortingOrder (higher on top); on equal order the one created later is
// on top. Inside a canvas, later in the hierarchy (depth first) is on top. A canvas on a
// child of another canvas is part of it unless overrideSorting gives it its own order.
// A disabled canvas hides and blocks nothing, nested canvases included; its layout still
// updates while its object is active.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class CanvasScaler;
class UICamera;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas final : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // A nested canvas sorts by its own sortingOrder instead of its parent's draw order.
  bool overrideSorting = false;
  // Camera of a world-space canvas; null: the UI's event camera (UI::SetEventCamera),
  // else the main camera (Camera::main()).
  const UICamera* worldCamera = nullptr;

  ~Canvas() override;

  // No canvas on any object above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Whether this canvas sorts on its own (a root, or nested with overrideSorting).
  bool sortsAlone() const { return isRootCanvas() || overrideSorting; }
  // The effective render mode (a nested canvas takes its root's).
  RenderMode effectiveRenderMode() const;
  // Screen pixels per canvas unit: the scaler's factor on a root screen-space canvas,
  // 1 on a world-space one; nested canvases use their root's.
  float scaleFactor() const;
  // A root screen-space canvas sizes and places its own RectTransform.
  bool drivesRect() const;
  // The screen in canvas units (screen size / scale factor).
  Vector2 screenRectSize() const;
  // This canvas and every canvas above it enabled and active: its content shows.
  bool isShown() const;
  // The camera that projects this canvas (null on screen space or when there is none).
  const UICamera* eventCamera() const;
  // Creation order, the tie-break of equal sorting orders.
  int sequence() const { return sequence_; }

  // Applies canvas sizes and layout groups to every active canvas now (otherwise this
  // runs once per frame after LateUpdate, and before pointer events are delivered).
  static void ForceUpdateCanvases();

  // Engine-internal: sizes and places a driving root's RectTransform.
  void PlaceRoot();

  void Awake() override;

 private:
  const CanvasScaler* scaler() const;

  int sequence_ = 0;
  // The scaler on this object, looked up again only when components were added.
  mutable Ref<CanvasScaler> scaler_;
  mutable std::size_t scannedComponents_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
