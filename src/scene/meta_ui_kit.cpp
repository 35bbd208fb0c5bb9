// UI building blocks of the meta-game screens.
#include "scene/meta_ui_kit.h"

#include "framework/widgets/ux_button.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/image.h"
#include "platform/text.h"
#include "scene/scene_parts.h"

namespace MetaUiKit {

// Makes the canvases, rectangles, images, texts and buttons from which the meta-game screens are
// put together. Fill and At describe a placement, Rect or RootRect turns it into a rectangle, and
// the Add functions put components on that rectangle's object. The composite helpers, a labelled
// button and the coin panel, are built from these same steps.
engine::Canvas* ScreenCanvas(std::string name, int sortingOrder, engine::CanvasScaler** scalerOut) {
  return ScenePartsBuilder::ScreenCanvas(name, sortingOrder, scalerOut);
}

engine::RectTransformDef Fill(float inset) {
  // With stretched anchors the size is relative to the parent, so an inset of 10 gives -20, which
  // is 10 off each side.
  return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .anchoredPosition = {0, 0},
          .sizeDelta = {-2.0f * inset, -2.0f * inset}};
}

engine::RectTransformDef At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  // The pivot equals the anchor, so the element's matching corner is what gets placed: anchor {0,
  // 1} with position {40, -40} puts its top left corner 40 in and 40 down.
  return {.anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .anchoredPosition = position, .sizeDelta = size};
}

engine::RectTransform* Rect(std::string name, engine::Transform* parent, const engine::RectTransformDef& def) {
  return engine::RectTransform::Create(std::move(name), parent, def);
}

engine::RectTransform* RootRect(engine::GameObject& root, const engine::RectTransformDef& def) {
  auto* rect = root.AddComponent<engine::RectTransform>();
  // Size and position are measured from the anchors and the pivot, so those are set first.
  rect->SetAnchors(def.anchorMin, def.anchorMax);
  rect->SetPivot(def.pivot);
  rect->SetSizeDelta(def.sizeDelta);
  rect->SetAnchoredPosition(def.anchoredPosition);
  return rect;
}

engine::Image* AddImage(engine::RectTransform* rect, const engine::Color& color, std::string_view sprite) {
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  if (!sprite.empty()) {
    image->SetSprite(sprite);
    image->preserveAspect = true;
  }
  return image;
}

engine::Text* AddText(engine::RectTransform* rect, std::string text, int fontSize, const engine::Color& color,
                      engine::TextAnchor alignment, bool bold) {
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->alignment = alignment;
  label->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  // A line wider than its rectangle runs past the edges instead of wrapping.
  label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  label->SetRaycastTarget(false);
  return label;
}

Korvane::UXButton* AddButton(engine::RectTransform* rect, std::function<void()> onClick) {
  auto* graphic = rect->gameObject()->GetComponent<engine::Image>();
  if (graphic == nullptr) graphic = AddImage(rect, {1, 1, 1, 0});
  auto* button = rect->gameObject()->AddComponent<Korvane::UXButton>();
  button->graphic = graphic;
  // The states colour the graphic itself: its own colour, dimmed and half transparent
  // when not interactable (a transparent catcher stays transparent).
  const engine::Color own = graphic->color();
  // The colour is read once, here, so the image must have its final colour before the button is
  // added.
  button->normalColor = own;
  // An alpha of 0.9 becomes 0.45, while 0 stays 0.
  button->disabledColor = {own.r * 0.784f, own.g * 0.784f, own.b * 0.784f, own.a * 0.5f};
  button->onClick.Add(std::move(onClick));
  return button;
}

Korvane::UXButton* LabelButton(std::string name, engine::Transform* parent, const engine::RectTransformDef& def,
                               const engine::Color& color, std::string label, int fontSize,
                               std::function<void()> onClick, engine::Text** labelOut) {
  engine::RectTransform* plate = Rect(std::move(name), parent, def);
  // This image must exist before AddButton runs, which would otherwise add a transparent one as
  // the button's graphic.
  AddImage(plate, color);
  engine::Text* text = AddText(Rect("Label", plate->transform(), Fill()), std::move(label), fontSize, kWhite);
  if (labelOut != nullptr) *labelOut = text;
  return AddButton(plate, std::move(onClick));
}

// `panelOut` is written unchecked, so it must not be null, unlike `labelOut` above.
engine::Text* AddCoinsPanel(engine::Transform* parent, engine::RectTransform** panelOut) {
  // Of the 320 units of width, the coin covers 16 to 94 and the amount gets 320 - 114 = 206;
  // changing one of these sizes means adjusting the others.
  engine::RectTransform* panel = Rect("CoinsPanel", parent, At({0, 1}, {40, -40}, {320, 110}));
  AddImage(panel, kPanel)->SetRaycastTarget(false);
  AddImage(Rect("Coin", panel->transform(), At({0, 0.5f}, {16, 0}, {78, 78})), kWhite, "ui/coin")->SetRaycastTarget(false);
  *panelOut = panel;
  // The amount centred in what the coin leaves free.
  return AddText(Rect("Amount", panel->transform(),
                      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {47, 0}, .sizeDelta = {-114, -20}}),
                 "0", 60, kGold);
}

}  // namespace MetaUiKit
