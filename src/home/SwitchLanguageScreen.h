// The framed popup in which the player picks the game's language: one toggle per offered
// language, a confirmation prompt, and the choice stored and applied by restarting the game so
// that every screen is rebuilt with the new texts.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Toggle;
class ToggleGroup;
} // namespace Engine

class SwitchLanguageScreen : public PopupContentScreen {
public:
    Engine::Ref<Engine::ToggleGroup> TglGroup;
    Engine::Ref<Engine::Toggle> TglTemplate;
    // Code names never offered.
    std::vector<std::string> excludedLanguages{"PT_BR"};
    // A toggle's label text and its code name, in toggle order.
    std::vector<std::pair<std::string, std::string>> LoadedLanguages;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void InitToggles();
    void OnClickOK();
    void ApplyNewLanguage();
    void CancelReload();
    void OnClickClose() { CloseScreen(); }

private:
    // The label of the selected toggle (empty when none is on).
    std::string SelectedLabel() const;
    std::string CodeOf(const std::string& label) const;
};
