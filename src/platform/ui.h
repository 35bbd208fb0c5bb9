// The UI as a whole: hit testing, what is drawn and in which order, the list of
// buttons on screen and pressing one, for the event system, the renderer, the headless
// driver and tests.
//
// Hit order (top-most first): screen-space overlays above world-space canvases; then
// higher sortingOrder; world-space canvases nearer the camera first; then the canvas
// created later; inside a canvas, later in depth-first hierarchy order. A raycast
// target is a live Graphic with raycastTarget on a shown canvas whose screen quad (its
// rectangle's corners, projected) contains the point, and under no canvas group that
// stops blocking raycasts. A graphic scaled to nothing is never hit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui_events.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class UICamera;

// One control of UI::ListButtons.
struct UIButtonInfo {
  std::string name;  // object path from the root (Transform::Path)
  Rect screenRect;   // screen pixels, origin bottom left (bounds of its projected rectangle)
  GameObject* object = nullptr;
  // Whether a tap at the centre lands on the control (or below it in its hierarchy)
  // rather than on something over it.
  bool topMost = false;
};

// One shown text of UI::ListTexts.
struct UITextInfo {
  std::string name;  // object path from the root
  std::string text;
  Rect screenRect;  // the text's rectangle on screen, as UIButtonInfo's
};

// One graphic to draw, in drawing order.
struct UIDrawItem {
  const Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  // the canvas it sorts with
  Vector3 corners[4];              // world corners (screen pixels on overlays), as GetWorldCorners
  Color color;                     // colour x tint, alpha x canvas groups
};

class UI {
 public:
  // Camera of world-space canvases that have no worldCamera of their own, in place of
  // the main camera (null: the main camera again).
  static void SetEventCamera(const UICamera* camera);
  static const UICamera* eventCamera();

  // Every raycast target under a screen point, top-most first (cleared first).
  static void Raycast(const Vector2& screenPosition, std::vector<RaycastResult>& out);

  // Visible graphics (alpha above zero) in drawing order: world-space canvases first,
  // then overlays from the lowest sort order up (cleared first).
  static void CollectDrawList(std::vector<UIDrawItem>& out);

  // The screen quad of a rectangle (corners in GetWorldCorners order); false when its
  // canvas is world-space and no camera sees all four corners.
  static bool ScreenQuad(const RectTransform* rect, Vector2 out[4]);
  static Rect ScreenRect(const RectTransform* rect);

  // Every visible, interactable control (Button and other IPressable components): its
  // object active on a shown canvas, something of it drawn, not made non-interactable
  // or transparent by a canvas group, and its rectangle overlapping the screen. Canvases
  // in hit order (top-most first), hierarchy order inside each. Lays the canvases out
  // first.
  static void ListButtons(std::vector<UIButtonInfo>& out);
  // Every non-empty text drawn now (active, not hidden by a canvas group) whose
  // rectangle overlaps the screen, in the order of ListButtons.
  static void ListTexts(std::vector<UITextInfo>& out);
  // The listed control with exactly this path; false when none.
  static bool FindButton(std::string_view path, UIButtonInfo& out);
  // Taps the centre of the listed control through the input queue (press at the next
  // input step, release at the one after); false, with nothing queued, when no such
  // control is listed.
  static bool PressButton(std::string_view path);
};

}  // namespace engine
