#include "teams/prematch/PreMatchCharacterInfoBar.h"

#include <string>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "roster/moves/MoveTooltip.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/UIToolTipController.h"

namespace {

std::string Upper(const std::string& key) {
    return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(key));
}

std::string MoveName(const std::shared_ptr<AbilityItem>& move) {
    return move && move->Form() ? move->Form()->Name() : std::string();
}

} // namespace

void PreMatchCharacterInfoBar::Populate(std::shared_ptr<CharacterItem> character, bool isOpponent) {
    characterItem = std::move(character);
    activeAbilityItem = nullptr;
    passiveAbilityItem = nullptr;
    UIUtils::SetShown(infoGroup, characterItem != nullptr);
    UIUtils::SetShown(instructionGroup, characterItem == nullptr);
    if (!characterItem) {
        return;
    }
    const CharacterData* row = characterItem->Form;
    UIUtils::SetText(nameText, row ? Upper(row->Name()) : characterItem->ID);
    UIUtils::SetText(classNameText, row ? Upper(row->Title()) : std::string());
    UIUtils::SetText(levelText, OrvCore::OrvLocalization::Get("!!LV", "Lv") + " " + std::to_string(characterItem->Level));
    UIUtils::SetText(gearLevelText,
                     OrvCore::OrvLocalization::Get("!!PREMATCH_GEAR_LEVEL", "Gear") + " " + std::to_string(characterItem->GearLevel));
    WrestlerTileScript::SetRarityStars(characterItem.get(), rarityStars);
    UIUtils::SetShown(buttonGroup, !isOpponent);
    for (const auto& move : characterItem->AbilitySet) {
        if (move) {
            activeAbilityItem = move;
        }
    }
    for (const auto& move : characterItem->PassiveAbilitySet) {
        if (move) {
            passiveAbilityItem = move;
        }
    }
    UIUtils::SetText(activeMoveText, MoveName(activeAbilityItem));
    UIUtils::SetText(passiveMoveText, MoveName(passiveAbilityItem));
    UIUtils::SetShown(passiveGroup, passiveAbilityItem != nullptr);
}

void PreMatchCharacterInfoBar::OnClickMoveInfo(bool isActiveAbility) {
    const std::shared_ptr<AbilityItem>& move = isActiveAbility ? activeAbilityItem : passiveAbilityItem;
    Engine::GameObject* anchor = isActiveAbility ? activeMoveTipAnchor.Get() : passiveMoveTipAnchor.Get();
    if (!move || !characterItem || !UIToolTipController::HasInstance()) {
        return;
    }
    MoveTooltip::RegisterTemplate();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(MoveTooltip::infoCharacterItem, characterItem);
    info->Add(MoveTooltip::infoAbilityItem, move);
    UIToolTipController::Instance()->Show(anchor ? anchor : gameObject(), std::make_shared<UIToolTipController::Config>(),
                                          Engine::Resources::Load(MoveTooltip::kTemplatePath), std::move(info), -1);
}
