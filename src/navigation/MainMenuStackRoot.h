// The bottom entry of the front end's screen stack, standing for the home screen: it cannot be
// closed, answers the back action with the quit prompt, and shows its child objects only while it
// has focus.
#pragma once
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
}

class MainMenuStackRoot : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_main_menu_root";

    // Shown while the root has focus, hidden when a screen covers it.
    std::vector<Engine::Ref<Engine::GameObject>> childObjects;
    // The home's own body (its plain background, the next race's tile in the middle): with the
    // city gate on the city stands there instead, and these give way so that nothing of the home
    // lies over the city's plots, buildings and their menus.
    std::vector<Engine::Ref<Engine::GameObject>> cityHiddenObjects;

    // True when the top screen of the stack is the root (other code asks before reacting).
    static bool isTop();

    // Takes the home panel's tweens and roots as its own; with the city gate on, the old home
    // menu gives way to the city, whose scene starts loading.
    void Setup() override;
    // While pushed, a popped bottom-menu section screen returns the bottom menu's focus home.
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void CloseScreen() override {}
    void Back() override;
    // The quit prompt's no: game time runs again.
    void OnBackCancel();
    // Shows the home panel, the bottom bar and the home menu's focus, then the child objects.
    void OnFocus() override;
    void OnLostFocus() override;
    void OnDestroy() override;
    // The city's canvas follows the home screen: off while another screen covers it.
    void OnShowByOtherScreen() override;
    void OnHideByOtherScreen() override;

private:
    void ShowChildren(bool show);
    void OnScreenPopped(UIScreen* screen);
    void Unsubscribe();
    Engine::SubscriptionToken poppedToken_ = 0;
};
