// The code-built race HUD: its canvas with the top and bottom panels, the QTE widgets, the HUD
// widgets, the countdown, the intro's prompt and banner, the finish screen, and the intro
// controller beside it.
#pragma once

class BattleHudControllerZU;

namespace BattleHudLayout {

// Builds the HUD (and the intro controller) in the current scene.
BattleHudControllerZU* Build();

} // namespace BattleHudLayout
