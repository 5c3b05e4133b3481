// The move tooltip: name, charge, description and play phase of a superstar's move, or of a
// character gem; and the line of a moves tooltip, a move tile (or a passive icon) with one coloured
// line of text.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class AbilityItem;
class CharacterItem;
class CharacterGemData;

class MoveTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* infoCharacterItem = "infoCharacterItem";
    static constexpr const char* infoAbilityItem = "infoAbilityItem";
    static constexpr const char* infoIsAlternateAbility = "infoIsAlternateAbility";
    static constexpr const char* infoCharacterGem = "infoCharacterGem";
    static constexpr const char* infoAbilityShowUpgradeDesc = "infoAbilityShowUpgradeDesc";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MoveTooltip";

    enum class Phase { None = 0, Offense = 1, Defense = 2, Both = 3 };

    Engine::Ref<Engine::Image> img_Icon;
    Engine::Ref<Engine::TextLabel> val_Name, val_Charge, val_Description, val_Tagline, val_UnlockReq, val_Phase;
    Engine::Ref<Engine::GameObject> activation_Root, locked_Root, unlockReq_Root, phase_Root, phaseIcon_OffDef,
        phaseIcon_TwoWay;

    void Populate(UIScreen::InfoPtr info) override;
    void SetPhaseInfo(bool isOffensive, bool isDefensive);
    // The play phase of the superstar's equipped moves (empty slots skipped).
    static Phase PlayPhase(const CharacterItem& character);

    // The tooltip's content template, loaded by its path.
    static void RegisterTemplate();
};

class MovesTooltipItemScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> moveTilePrefab, MoveAttachPoint;
    Engine::Ref<Engine::TextLabel> val_Desc;
    Engine::Ref<Engine::Image> PassiveIcon, bgFill;

    void Populate(const std::shared_ptr<AbilityItem>& ability, bool isPassive);
    // The line's text: the name in the row's text colour, "!!LV" and level, the escaped line break,
    // then the description (dimmed for a passive move).
    static std::string LineText(AbilityItem& ability, bool isPassive);
};
