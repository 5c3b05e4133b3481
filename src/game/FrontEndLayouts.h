// The code-built front end that stands in until the home screen exists: the main-menu root with a
// language button, the language popup it opens, and the menus around the screen stack (bottom
// bar, top bar, title strip).
#pragma once
#include "engine/objects/Component.h"

namespace FrontEndLayouts {

constexpr const char* kRootPath = "UI/FrontEnd/MainMenuRoot";
constexpr const char* kLanguagePath = "UI/FrontEnd/SwitchLanguage";
constexpr const char* kLanguageScreenName = "frontEnd_popup_switch_language";

// Registers the templates and, unless the registry names them already, their short names.
void RegisterTemplates();
// The front end of the scene: the menus, and the main-menu root at the bottom of the screen stack.
void BuildFrontEnd();

} // namespace FrontEndLayouts

// The language button of the stand-in front end.
class FrontEndLanguageButton : public Engine::Behaviour {
public:
    void OnClick();
};
