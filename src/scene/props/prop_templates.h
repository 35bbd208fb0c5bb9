// The scenery props' templates: small procedural low-poly models with their prop
// component, a tap collider on the props' physics layer, their animations and sounds.
// The environment templates place them (docs/props-colours-rewards.md):
//   PropTemplates::Register();                       // once, with the other templates
//   engine::Instantiate(PropTemplates::kWindmill, environment->transform());
#pragma once

#include <array>

namespace PropTemplates {

// The props of the game's own kinds.
inline constexpr const char* kArrowSign = "Prop_ArrowSign";
inline constexpr const char* kBuildingSign = "Prop_BuildingSign";
inline constexpr const char* kCampfire = "Prop_Campfire";
inline constexpr const char* kRouteSign = "Prop_RouteSign";
inline constexpr const char* kTimberAxe = "Prop_TimberAxe";
inline constexpr const char* kTrafficLight = "Prop_TrafficLight";
inline constexpr const char* kWindmill = "Prop_Windmill";
// Scenery built on those kinds: trees that sway at a tap (TimberAxe), a bird that flies
// off (BuildingSign: once per life), a fountain switched off and on with a splash
// (Campfire), a parked van that honks (TimberAxe).
inline constexpr const char* kTree = "Prop_Tree";
inline constexpr const char* kPine = "Prop_Pine";
inline constexpr const char* kPalm = "Prop_Palm";
inline constexpr const char* kBird = "Prop_Bird";
inline constexpr const char* kFountain = "Prop_Fountain";
inline constexpr const char* kVan = "Prop_Van";

inline constexpr std::array<const char*, 13> kAll = {kArrowSign, kBuildingSign, kCampfire, kRouteSign, kTimberAxe,
                                                     kTrafficLight, kWindmill, kTree, kPine, kPalm,
                                                     kBird, kFountain, kVan};

// The sound files the props play (in the sound folder; the synthesiser writes the prop_ ones).
inline constexpr std::array<const char*, 7> kSoundFiles = {"prop_rustle.wav", "prop_flutter.wav", "prop_splash.wav",
                                                           "prop_knock.wav",  "prop_whoosh.wav",  "horn_short.wav",
                                                           "roulette_tick.wav"};

// The colour group of the van bodies and building signs (the palettes' "accents").
inline constexpr const char* kAccentsGroup = "accents";

// Registers every template above with engine::Templates (again: replaces them).
void Register();

}  // namespace PropTemplates
