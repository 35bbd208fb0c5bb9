// CanvasOrders: the stacking of the game's screen canvases, bottom to top (a higher order
// draws over the lower ones and takes their taps first): the one list a new screen takes
// its place in. Above all of these, from the layers below the game: the consent panel
// (28000), the fake ad banner (29000), the ad network's screens (30000) and the purchase
// dialog (30001).
#pragma once

namespace CanvasOrders {

inline constexpr int kTouch = 0;  // the surface that takes the board's touches
inline constexpr int kHud = 10;
inline constexpr int kTutorial = 15;  // its pointer over the HUD
inline constexpr int kStart = 20;     // the start screen
inline constexpr int kStore = 20;
inline constexpr int kChestRoom = 25;
inline constexpr int kPause = 27;  // over the start screen and the chest room, under the settings
inline constexpr int kSettings = 30;
inline constexpr int kLevelComplete = 40;
inline constexpr int kNoLevels = 50;  // the message when no level could be loaded
inline constexpr int kBlackFade = 100;
inline constexpr int kSystem = 1000;  // the bootstrap's own canvas (the scene loader's fade)

}  // namespace CanvasOrders
