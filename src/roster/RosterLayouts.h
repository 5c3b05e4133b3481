// The code-built layouts of the roster screens: the hub with its tab bar, the inventory page with
// its selector, sort bar and list, the list's cells and the portrait card.
#pragma once

namespace Engine {
class GameObject;
}

namespace RosterLayouts {

constexpr const char* kInventoryPath = "UI/FrontEnd/RosterInventoryTab";
constexpr const char* kWeaponPath = "UI/FrontEnd/RosterWeaponTab";

Engine::GameObject* BuildHub();
// A portrait card (inactive), as the rows copy it.
Engine::GameObject* BuildCard();
// Registers the pages and the list cells in the screen registry (once).
void RegisterTemplates();

} // namespace RosterLayouts
