// Small builders for full-screen overlays made in code: a top-most screen canvas, flat
// panels, labels and labelled buttons, in the UI palette (deep blue panels, white text,
// green confirm). Used by the service stand-ins' screens and the game's service screens.
#pragma once

#include <string>

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"

namespace engine::overlay {

// Reference layout size of overlays (portrait phone); the canvas matches width and
// height halfway.
constexpr Vector2 kReference{1080.0f, 1920.0f};

inline const Color kPanel{0x22 / 255.0f, 0x22 / 255.0f, 0x3B / 255.0f, 0.9f};
// A modal dialog's panel: opaque, so nothing under it reads through its text.
inline const Color kModalPanel{0x22 / 255.0f, 0x22 / 255.0f, 0x3B / 255.0f, 1.0f};
inline const Color kConfirm{0x2E / 255.0f, 0xC4 / 255.0f, 0xB6 / 255.0f, 1.0f};
inline const Color kNeutral{0.36f, 0.37f, 0.50f, 1.0f};
inline const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};

// A rectangle of `size` anchored at one point of its parent, its centre `position` away.
inline RectTransformDef At(Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransformDef def;
  def.anchorMin = anchor;
  def.anchorMax = anchor;
  def.anchoredPosition = position;
  def.sizeDelta = size;
  return def;
}

// A root screen-space canvas named `name` with the overlay scaler.
Canvas* MakeCanvas(const std::string& name, int sortingOrder);
// The same on an existing root object (a template's root); adds its rectangle if needed.
Canvas* AddCanvas(GameObject& object, int sortingOrder);
// A rectangle stretched over its parent, inset by `inset` on every side, with an image
// of `color` that catches touches.
RectTransform* MakeFill(const std::string& name, Transform* parent, const Color& color, float inset = 0.0f);
// An image of `color` with the rectangle `def`.
RectTransform* MakePanel(const std::string& name, Transform* parent, const RectTransformDef& def, const Color& color);
// A text that fills `def`'s rectangle; it does not catch touches.
Text* MakeLabel(const std::string& name, Transform* parent, const RectTransformDef& def, std::string text,
                int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button of `color` with a centred label (a child "Label").
Button* MakeButton(const std::string& name, Transform* parent, const RectTransformDef& def, std::string label,
                   const Color& color);

}  // namespace engine::overlay
