// The code-built frame of the front end around the screen stack: the home menu's panel, the
// bottom bar with its section buttons and energy counters, the top bar with its currency counters
// and play buttons, and the title strip. Also the frames of the section screens that the bottom
// buttons open (the roster hub and the store) until those screens are built.
#pragma once
#include <string>

#include "engine/util/Math.h"

class ResourceCounterBar;
namespace Engine {
class Transform;
}

namespace MenuLayouts {

constexpr const char* kRosterHubPath = "UI/FrontEnd/RosterHub";
constexpr const char* kStorePath = "UI/FrontEnd/Store";
constexpr const char* kCounterTooltipPath = "UI/FrontEnd/ResourceCounterTooltip";

// Registers the section screens' templates and, unless the registry names them already, their
// short names.
void RegisterTemplates();
// The menus of the front-end scene; the bottom menu wakes last, once every panel exists.
void BuildMenus();
// A counter bar of one currency (200 x 80), unbound until its owner binds it; the front end's
// counters and the popups that show a balance share it.
ResourceCounterBar* Counter(const std::string& name, Engine::Transform* parent, Engine::Vector2 center);

} // namespace MenuLayouts
