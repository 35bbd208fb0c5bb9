// The colours of the game's models (sRGB, as authored) and the paint mask that
// "_SwappableColor" fills. The board, roads and grounds take theirs from the scene's
// theme per environment skin (scene/low_poly_meshes.h).
#pragma once

#include "platform/math.h"

namespace art {

using engine::Color;

// Vertices of this colour take the car's body colour ("_SwappableColor"): the car shader
// paints vertices in proportion to 1 - alpha.
constexpr Color kPaint{1.0f, 1.0f, 1.0f, 0.0f};

// Environment skin product ids.
constexpr int kCitySkin = 9, kSeasideSkin = 10, kSnowSkin = 11;

// "#RRGGBB" or "#RRGGBBAA" (sRGB, as the art is written); a bad text is a programming
// error and gives magenta, which shows at once.
inline Color Hex(const char* text) {
  Color color;
  return Color::TryParseHex(text, color) ? color : Color(1.0f, 0.0f, 1.0f);
}

// A colour made lighter or darker, its alpha (the paint mask) kept.
constexpr Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The car palette's hues, for painted details that are not the body (the body colours
// themselves come from the game configuration asset).
constexpr Color kCoral{1.0f, 0.420f, 0.420f};
constexpr Color kSun{1.0f, 0.851f, 0.239f};
constexpr Color kMint{0.420f, 0.796f, 0.467f};
constexpr Color kSky{0.302f, 0.588f, 1.0f};
constexpr Color kTangerine{1.0f, 0.624f, 0.271f};
constexpr Color kTeal{0.0f, 0.733f, 0.976f};

constexpr Color kKerb{0.788f, 0.800f, 0.835f};     // #C9CCD5

// Model materials.
constexpr Color kGlass{0.16f, 0.20f, 0.30f};
constexpr Color kTyre{0.13f, 0.13f, 0.16f};
constexpr Color kHub{0.78f, 0.80f, 0.84f};
constexpr Color kChrome{0.86f, 0.88f, 0.92f};
constexpr Color kTrim{0.22f, 0.23f, 0.28f};
constexpr Color kHeadlight{1.0f, 0.97f, 0.78f};
constexpr Color kTaillight{0.93f, 0.16f, 0.22f};
constexpr Color kIndicator{1.0f, 0.62f, 0.12f};
constexpr Color kWhite{0.96f, 0.96f, 0.95f};
constexpr Color kConeOrange{1.0f, 0.45f, 0.12f};
constexpr Color kConcrete{0.72f, 0.72f, 0.70f};
constexpr Color kHazardYellow{1.0f, 0.80f, 0.15f};
constexpr Color kBarrierRed{0.90f, 0.18f, 0.20f};
constexpr Color kWood{0.60f, 0.40f, 0.24f};
constexpr Color kBark{0.42f, 0.28f, 0.18f};
constexpr Color kLeaf{0.36f, 0.68f, 0.24f};
constexpr Color kPine{0.18f, 0.48f, 0.32f};
constexpr Color kSnow{0.95f, 0.97f, 1.0f};
constexpr Color kSand{0.93f, 0.82f, 0.58f};
constexpr Color kRock{0.64f, 0.52f, 0.44f};
constexpr Color kGold{1.0f, 0.765f, 0.0f};          // #FFC300
constexpr Color kGoldDeep{0.86f, 0.56f, 0.0f};

}  // namespace art
