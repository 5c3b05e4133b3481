// The power options popup: force a low frame rate, and force the low-end (low-resolution) device
// mode, which takes effect through a reload of the game.
#pragma once
#include "engine/ui/Selectable.h"
#include "ui/popups/PopupContentScreen.h"

class PowerOptionsScreen : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_powerOptions";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/PowerOptions";
    // Registers the popup's layout (with the frame-rate switch's own toggle) under its short name.
    static void RegisterTemplate();

    Engine::Ref<Engine::Toggle> TglForceLowFPS;
    Engine::Ref<Engine::Toggle> TglForceLowrez;
    // The stored values when the popup opened.
    int prevForceLow = 0;
    int prevForceFPS = 0;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Setup() override;
    void OnClickOK();
    void OnClickClose() { CloseScreen(); }

private:
    void AskReload(const char* bodyKey, bool forceLowEnd);
};
