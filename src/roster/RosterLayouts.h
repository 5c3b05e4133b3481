// The code-built layouts of the roster screens: the hub with its tab bar, the inventory page with
// its selector, sort bar and list, the list's cells and the portrait card.
#pragma once

#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Transform;
}
class CharacterSelectController;

namespace RosterLayouts {

constexpr const char* kInventoryPath = "UI/FrontEnd/RosterInventoryTab";
constexpr const char* kWeaponPath = "UI/FrontEnd/RosterWeaponTab";

Engine::GameObject* BuildHub();
// A portrait card (inactive), as the rows copy it.
Engine::GameObject* BuildCard();
// The character select list on a scroll view of its own under parent: the roster's inventory page
// and the pre-match roster flyout show the same list.
CharacterSelectController* BuildCharacterSelectList(Engine::Transform* parent, Engine::Vector2 center,
                                                    Engine::Vector2 size);
// Registers the pages and the list cells in the screen registry (once).
void RegisterTemplates();

} // namespace RosterLayouts
