// PlaceInRoom: a screen's content block (a card, a panel) kept where the player can see
// all of it: in the middle of the screen where it fits there, moved just clear of the
// banner and the safe area's insets otherwise, shrunk when the room is shorter than it.
#pragma once

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

// `block` is anchored at one point of a full-screen parent on `canvas`; its anchors and
// scale are set (only when they change).
void PlaceInRoom(engine::RectTransform* block, const engine::Canvas* canvas);
