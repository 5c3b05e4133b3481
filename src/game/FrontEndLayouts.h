// The code-built front end: the main-menu root, the language popup the settings menu opens, and
// the menus around the screen stack (bottom bar, top bar, title strip).
#pragma once
#include "engine/objects/Component.h"

namespace FrontEndLayouts {

constexpr const char* kRootPath = "UI/FrontEnd/MainMenuRoot";
constexpr const char* kLanguagePath = "UI/FrontEnd/SwitchLanguage";
constexpr const char* kLanguageScreenName = "frontEnd_switchLanguage";

// Registers the templates and, unless the registry names them already, their short names.
void RegisterTemplates();
// The front end of the scene: the menus, and the main-menu root at the bottom of the screen stack.
void BuildFrontEnd();

} // namespace FrontEndLayouts
