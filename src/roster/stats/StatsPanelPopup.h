// The popup "frontEnd_roster_stats" that holds the stats panel, opened from the roster's racers
// page. Once it is on show it asks the panel for the selected superstar and plays the panel's own
// show tween; the panel's refresh button asks again, and so does the popup's focus coming back.
#pragma once
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

class StatsPanelController;

class StatsPanelPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_stats";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/StatsPanelPopup";

    Engine::Ref<StatsPanelController> panel;

    void PostTween() override;
    // Back on top after a screen over it (an evolution's or a level-up's): the panel shows the
    // superstar again, with the level-up effect when it has gained levels.
    void OnFocus() override;
    void OnClickClose() { CloseScreen(); }

    static void RegisterTemplate();
    // Queues the popup.
    static void Show();
};
