// The physics layers and object tags the game's pieces agree on: what a car's contacts,
// the touch rays and the coins look for. Layers 8, 9, 10 and 13 and the tags "Key" and
// "WorldSpaceButton" are the ones the game's documentation names; the engine's own tag
// for the main camera is engine::Camera::kMainCameraTag.
#pragma once

namespace Layers {
inline constexpr int Cars = 8;        // car colliders: the touch pick, the barrier's wait for a clear box
inline constexpr int Obstacles = 9;   // obstacle colliders: a car tilts what it hits here
inline constexpr int Buttons = 10;    // buttons standing in the 3D scene (the win panel's reward button)
inline constexpr int Coins = 12;      // reward coins and their gather trigger; they meet neither each other nor cars
inline constexpr int Props = 13;      // tappable scenery props
}  // namespace Layers

namespace Tags {
inline constexpr const char* Key = "Key";                            // the key's pickup trigger
inline constexpr const char* WorldSpaceButton = "WorldSpaceButton";  // a button standing in the 3D scene
inline constexpr const char* Floor = "Floor";                        // what coins land on
inline constexpr const char* CoinsGatherPoint = "CoinsGatherPoint";  // the trigger coins fly into
}  // namespace Tags
