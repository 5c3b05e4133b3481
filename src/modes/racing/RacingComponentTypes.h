// The racing components that content may name (tracks, common track objects, the race scene's
// settings, kart models), registered with the component factory, and the physics layers the race
// names. Call before any racing template is built; the types are registered once.
#pragma once

namespace ZUProto {

// The layers: "Car" 10, "Puzzle" 11, "BattleSceneAssets" 12, "CullFar" 13, "Roster_World" 14.
inline constexpr int kCarLayer = 10;
inline constexpr int kPuzzleLayer = 11;
inline constexpr int kBattleSceneAssetsLayer = 12;
inline constexpr int kCullFarLayer = 13;
inline constexpr int kRosterWorldLayer = 14;

void RegisterRacingComponentTypes();

} // namespace ZUProto
