// The code-built frame of the front end around the screen stack: the home menu's panel, the
// bottom bar with its section buttons and energy counters, the top bar with its currency counters
// and play buttons, and the title strip. Also the frames of the section screens that the bottom
// buttons open (the roster hub and the store) until those screens are built.
#pragma once

namespace MenuLayouts {

constexpr const char* kRosterHubPath = "UI/FrontEnd/RosterHub";
constexpr const char* kStorePath = "UI/FrontEnd/Store";
constexpr const char* kCounterTooltipPath = "UI/FrontEnd/ResourceCounterTooltip";

// Registers the section screens' templates and, unless the registry names them already, their
// short names.
void RegisterTemplates();
// The menus of the front-end scene; the bottom menu wakes last, once every panel exists.
void BuildMenus();

} // namespace MenuLayouts
