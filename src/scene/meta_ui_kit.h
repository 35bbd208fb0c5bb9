// Small building blocks for the store and chest room screens made in code: UI objects
// with a rectangle, images, texts and framework buttons, in the palette of art.md.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/rect_transform.h"
#include "platform/ui_types.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class Text;
}  // namespace engine
namespace Korvane {
class UXButton;
}

namespace MetaUiKit {

inline constexpr engine::Color kPanel{0x22 / 255.0f, 0x22 / 255.0f, 0x3B / 255.0f, 0.9f};
inline constexpr engine::Color kGold{1.0f, 0xC3 / 255.0f, 0.0f, 1.0f};
inline constexpr engine::Color kConfirm{0x2E / 255.0f, 0xC4 / 255.0f, 0xB6 / 255.0f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A root screen-space canvas with the game's scaler (reference 1080 x 1920).
engine::Canvas* ScreenCanvas(std::string name, int sortingOrder, engine::CanvasScaler** scalerOut = nullptr);

// Anchored to fill the parent (with an inset on every side).
engine::RectTransformDef Fill(float inset = 0.0f);
// Anchored at a point of the parent (0..1 both ways), pivot there too.
engine::RectTransformDef At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

engine::RectTransform* Rect(std::string name, engine::Transform* parent, const engine::RectTransformDef& def);
// Gives a template's root object its rectangle.
engine::RectTransform* RootRect(engine::GameObject& root, const engine::RectTransformDef& def);
// An image on the rectangle: a sprite by name, or a flat colour when the name is empty.
engine::Image* AddImage(engine::RectTransform* rect, const engine::Color& color, std::string_view sprite = {});
// A text that does not catch touches (a framework button's label must not).
engine::Text* AddText(engine::RectTransform* rect, std::string text, int fontSize, const engine::Color& color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true);
// A framework button whose graphic is the rectangle's image (one is added when missing,
// transparent), calling `onClick`; its states keep the image's colour.
Korvane::UXButton* AddButton(engine::RectTransform* rect, std::function<void()> onClick);
// A labelled button: a coloured plate with a centred text child named "Label".
Korvane::UXButton* LabelButton(std::string name, engine::Transform* parent, const engine::RectTransformDef& def,
                               const engine::Color& color, std::string label, int fontSize,
                               std::function<void()> onClick, engine::Text** labelOut = nullptr);

// The coin balance of a meta screen: a panel named "CoinsPanel" at the parent's top left
// with a gold coin ("Coin") and the amount ("Amount", returned).
engine::Text* AddCoinsPanel(engine::Transform* parent, engine::RectTransform** panelOut);

}  // namespace MetaUiKit
