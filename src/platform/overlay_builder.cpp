// Builders of code-made overlays.
#include "platform/overlay_builder.h"

#include "platform/canvas_scaler.h"

namespace engine::overlay {

// Assembles user interface objects in code: scaled canvases, coloured panels, labels and buttons.
// The larger pieces are built from the smaller ones, a fill being a stretched panel and a button a
// panel with a label stretched over it. The returned pointers refer to components attached to the
// created objects.
Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
  return AddCanvas(*RectTransform::Create(name)->gameObject(), sortingOrder);
}

Canvas* AddCanvas(GameObject& object, int sortingOrder) {
  // An existing RectTransform is kept, so the object's layout survives.
  if (RectTransform::Of(&object) == nullptr) object.AddComponent<RectTransform>();
  auto* canvas = object.AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = object.AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = kReference;
  // Halfway between following the screen's width and its height.
  scaler->matchWidthOrHeight = 0.5f;
  return canvas;
}

RectTransform* MakeFill(const std::string& name, Transform* parent, const Color& color, float inset) {
  RectTransformDef def;
  def.anchorMin = {0.0f, 0.0f};
  def.anchorMax = {1.0f, 1.0f};
  // With stretched anchors the size is relative to the parent, so an inset of 10 makes the panel
  // 20 smaller on each axis.
  def.sizeDelta = {-2.0f * inset, -2.0f * inset};
  return MakePanel(name, parent, def, color);
}

RectTransform* MakePanel(const std::string& name, Transform* parent, const RectTransformDef& def, const Color& color) {
  auto* rt = RectTransform::Create(name, parent, def);
  rt->gameObject()->AddComponent<Image>()->SetColor(color);
  return rt;
}

Text* MakeLabel(const std::string& name, Transform* parent, const RectTransformDef& def, std::string text, int fontSize,
                TextAnchor alignment) {
  auto* rt = RectTransform::Create(name, parent, def);
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->alignment = alignment;
  // Lets pointer hits pass through the text to whatever is behind it, such as the button it
  // labels.
  label->SetRaycastTarget(false);
  return label;
}

Button* MakeButton(const std::string& name, Transform* parent, const RectTransformDef& def, std::string label,
                   const Color& color) {
  auto* rt = MakePanel(name, parent, def, color);
  auto* button = rt->gameObject()->AddComponent<Button>();
  RectTransformDef fill;
  fill.anchorMin = {0.0f, 0.0f};
  fill.anchorMax = {1.0f, 1.0f};
  fill.sizeDelta = {0.0f, 0.0f};
  // The font size is 40% of the height in def, rounded down: 36 gives 14. The height must
  // therefore be given in sizeDelta, not through stretched anchors.
  MakeLabel("Label", rt->transform(), fill, std::move(label), static_cast<int>(def.sizeDelta.y * 0.4f));
  return button;
}

}  // namespace engine::overlay
