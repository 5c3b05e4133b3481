// The faction create and edit screen "frontEnd_allianceCreate". A player in no faction names a new
// one (the name is the first text field), writes its messages, picks a logo and a recruitment
// status and pays the founding price, which the server checks and charges. A member edits the
// logo, the messages and the status as far as the role allows; each changed value goes to the
// server in its own request, one after another.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class Image;
}
class AllianceData;
class AllianceLogoData;
class UIButtonArtSpawner;

class FactionEditController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceCreate";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceCreate";

    struct RecruitmentStatus {
        const char* title;
        const char* subtitle;
        const char* serverParam;
    };
    static const std::array<RecruitmentStatus, 3> RECRUITMENT_STATUSES;

    struct FactionNameValidator {
        std::string description;
        std::function<bool(const std::string&)> validateMethod;
        bool isValid = false;
    };

    // One recruitment status on screen: its button, highlight and two labels.
    struct StatusSelector {
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::GameObject> highlight;
        Engine::Ref<Engine::TextLabel> title, subtitle;
    };

    FactionEditController();

    Engine::Ref<Engine::InputField> nameField, motdField, recruitingField;
    Engine::Ref<Engine::TextLabel> validationLabel, motdCounter, recruitingCounter, priceText, logoName,
        titleText;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::GameObject> createButton, confirmButton;
    // The create button's price art: the founding currency's icon and the price.
    Engine::Ref<UIButtonArtSpawner> createPriceArt;
    std::vector<StatusSelector> statusSelectors;
    int maxMessageCharCount = 140;
    Engine::Color dimmedColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Stops creation with its tool tip when set; nothing sets it by default.
    bool capacityLimit = false;
    std::string capacityLimitTooltipKey;
    Engine::Ref<Engine::GameObject> tooltipAnchor;

    void Setup() override;
    void OnDestroy() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;

    void OnClickStatus(int index);
    void OnClickPreviousStatus();
    void OnClickNextStatus();
    void OnClickLogo();
    void OnClickCreate();
    void OnClickConfirm();
    // A developer's shortcut: a throwaway name, "AutoCreate" and a number from 0 to 99.
    void DebugAutoCreate();

    void SelectStatus(int index);
    // Shows the logo; null stands for none.
    void SetLogo(const AllianceLogoData* logo);
    void ValidateName(const std::string& text);

    bool IsEditMode() const { return editMode_; }
    int SelectedStatus() const { return selectedStatus_; }
    const AllianceLogoData* ChosenLogo() const { return chosenLogo_; }
    const std::vector<FactionNameValidator>& Validators() const { return validators_; }
    bool AllNameRulesPass() const;

    // The rules on the name as typed: 3 to 18 characters once trimmed; letters, digits and
    // white space only; no profanity (passes without the profanity table).
    static bool NameLengthValid(const std::string& name);
    static bool NameCharactersValid(const std::string& name);
    static bool NameProfanityFree(const std::string& name);
    // "(n/max)", the count in red once it reaches the limit.
    static std::string CounterText(int length, int max);
    // What a message field accepts of a typed character: 0 for a line feed, half a surrogate
    // pair, a character outside the basic plane, or any character once the text is at the limit.
    static char32_t FilterMessageCharacter(const std::string& text, int max, char32_t added);
    // One value the edit sends, in the order they go: the logo, the message of the day, the
    // recruiting message, the status; none for a value left as the record has it.
    struct Change {
        enum class Kind { Symbol, Headline, Description, Status } kind;
        std::string value;
        const char* attribute;
    };
    static std::vector<Change> ChangesFrom(const AllianceData& before, const AllianceLogoData* logo,
                                           const std::string& motd, const std::string& recruiting,
                                           const std::string& status);
    // The name as sent: without white space at either end.
    static std::string Trimmed(const std::string& name);
    // The profanity replaced when the profanity table is loaded.
    static std::string CleanText(const std::string& text);
    static bool HasProfanity(const std::string& text);

private:
    // The screen's own title and the section title: editing for a member, founding for anyone else.
    void SetTitleBar();
    void FillFromFaction(const AllianceData& faction);
    void SetEditable(bool messages, bool status);
    void UpdateCounter(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) const;
    void SendCreate();
    Engine::Routine ConfirmRoutine();

    std::vector<FactionNameValidator> validators_;
    const AllianceLogoData* chosenLogo_ = nullptr;
    int selectedStatus_ = 0;
    bool editMode_ = false;
    bool sending_ = false;
    bool setUp_ = false;
    std::string lastRulesLine_;
    std::vector<std::function<void()>> unsubscribe_;
};
