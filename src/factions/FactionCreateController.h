// The faction create screen "frontEnd_allianceCreate": the name (the first text field), its
// counter, the founding price and "Confirm". The server judges the founding; a refusal keeps the
// screen and what was typed.
#pragma once
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIScreen.h"

class FactionCreateController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceCreate";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceCreate";
    static constexpr std::size_t kMinNameLength = 3;
    static constexpr std::size_t kMaxNameLength = 18;

    enum class NameProblem { None, Empty, TooShort, TooLong, BadCharacter };

    Engine::Ref<Engine::InputField> nameField;
    Engine::Ref<Engine::TextLabel> nameCounter, priceText, problemText;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickConfirm();
    void OnNameChanged(const std::string& text);

    // Letters, digits and blanks, 3 to 18 of them, not all blanks.
    static NameProblem CheckName(const std::string& name);
    // The name as sent: without blanks at either end.
    static std::string Trimmed(const std::string& name);

private:
    bool sending_ = false;
};
