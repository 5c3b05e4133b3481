// The class-and-style popup: a superstar's class icon, class and style names and descriptions,
// and the class and style it is strong and weak against.
#pragma once
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;

class RosterSuperstarClassStyleInfoScript : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_ss_class_info";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/ClassStyleInfoPopup";
    static constexpr const char* INFO_WRESTLER = "wrestler";

    Engine::Ref<Engine::Image> ClassIcon, StyleIcon, StrongAgainstIcon, WeakAgainstIcon;
    Engine::Ref<Engine::TextLabel> UserClassnameText, UserStyleNameText, StrongClassNameText, StrongStyleNameText,
        WeakClassNameText, WeakStyleNameText, ClassDescText, StyleDescText;

    Engine::Routine PushRoutine(InfoPtr info) override;
    // Fills the popup for the superstar (nothing without one).
    void Fill(const CharacterItem& character);
    void OnClickClose() { CloseScreen(); }

    static void RegisterTemplate();
    // Queues the popup for the superstar.
    static void Show(const std::shared_ptr<CharacterItem>& character);
};
