// The standard tab button every tab bar makes its buttons from, and the set-up that makes a bar
// generate them into a row.
#pragma once

namespace Engine {
class GameObject;
}
class UITabManager;

namespace GenericTabButtonLayout {

constexpr const char* kPath = "UI/Widgets/GenericTabButton";
constexpr const char* kShortName = "frontEnd_generic_tab_button";

// Registers the template and its short name in the screen registry (once).
void RegisterTemplate();

// The bar makes one button per tab under row when it starts, laid out across the row; each
// button takes the tab's instance name when it has one.
void GenerateButtonsInto(UITabManager* bar, Engine::GameObject* row, float spacing = 20);

} // namespace GenericTabButtonLayout
