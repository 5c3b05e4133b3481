/*
 * Shows one character's details and opens tips for its moves. Populate keeps the character and
 * picks one active and one passive move out of its sets; OnClickMoveInfo later builds a tip from
 * those stored items, so it does nothing until Populate has run with a character that has such a
 * move. Without a character the bar switches to the instruction group and leaves its labels as
 * they were.
 */
#include "teams/prematch/PreMatchCharacterInfoBar.h"

#include <string>
#include <utility>
#include <algorithm>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "roster/moves/MoveTooltip.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Localised first and uppercased after, since the capitals belong to the translated text and not
// to the key.
std::string Upper(const std::string& key) {
    return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(key));
}

std::string MoveName(const std::shared_ptr<AbilityItem>& move) {
    return move && move->Form() ? move->Form()->Name() : std::string();
}

// The move's card icon is packed with the game, not fetched on demand.
void LoadMoveIcon(const AbilityItem& move, Engine::Image* icon) {
    // Without a table row or an icon name the image keeps what it showed.
    if (icon && move.Form() && !move.Form()->MoveCardIconTexture().empty()) {
        UIUtils::ShowIcon(icon, OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(
                                    move.Form()->MoveCardIconTexture()));
    }
}

} // namespace

void PreMatchCharacterInfoBar::Populate(std::shared_ptr<CharacterItem> character, bool isOpponent) {
    characterItem = std::move(character);
    // Reset before the early return, so a character without moves, or none at all, does not leave
    // the former one's moves open to a tap.
    activeAbilityItem = nullptr;
    passiveAbilityItem = nullptr;
    UIUtils::SetShown(infoGroup, characterItem != nullptr);
    UIUtils::SetShown(instructionGroup, characterItem == nullptr);
    if (!characterItem) {
        return;
    }
    const CharacterData* row = characterItem->Form;
    // Without a table row the character's ID stands in for the name.
    UIUtils::SetText(nameText, row ? Upper(row->Name()) : characterItem->ID);
    // An empty text is written when there is no alternative name, which clears the former
    // character's.
    UIUtils::SetText(altNameText, row && !row->NameAlt().empty() ? Upper(row->NameAlt()) : std::string());
    UIUtils::SetText(classNameText, row ? Upper(row->Title()) : std::string());
    if (SharedSpritesHolder::HasInstance()) {
        const SharedSpritesHolder* sprites = SharedSpritesHolder::Instance();
        if (const auto material = sprites->GetClassFontMaterial(characterItem->GetMainGemType());
            material && classNameText) {
            classNameText->material = material->name;
            // The label takes the material by name; marking it dirty makes it apply the change.
            classNameText->SetMaterialDirty();
        }
        UIUtils::ShowIcon(classIcon, row ? sprites->GetClassIcon(row->GetCharacterClass(), false) : nullptr);
    }
    UIUtils::SetText(levelText, OrvCore::OrvLocalization::Get("!!LV", "Lv") + " " + std::to_string(characterItem->Level));
    UIUtils::SetText(gearLevelText,
                     OrvCore::OrvLocalization::Get("!!PREMATCH_GEAR_LEVEL", "Gear") + " " + std::to_string(characterItem->GearLevel));
    WrestlerTileScript::PopulateRarityStars(rarityStarGrid.Get(), rarityStarTemplate.Get(),
                                            WrestlerTileScript::StarCount(characterItem.get()), true);
    UIUtils::SetShown(buttonGroup, !isOpponent);
    // Decided here and not at the tap, so a screen has to set actionOnClickLoadout before it calls
    // Populate for the button to show.
    UIUtils::SetShown(loadoutButtonRoot, actionOnClickLoadout != nullptr);
    for (const auto& move : characterItem->AbilitySet) {
        if (move) {
            // Each move found replaces the one before, so with three active moves the third
            // supplies the name and the tip.
            activeAbilityItem = move;
            LoadMoveIcon(*move, activeMoveIcon.Get());
        }
    }
    // The full list is needed only for the lock mark, so it is not asked for without passives.
    const std::vector<CharacterItem::AbilityResult> all =
        characterItem->PassiveAbilitySet.empty()
            ? std::vector<CharacterItem::AbilityResult>{}
            : characterItem->GetAllAbilities(MiscParams::AbilityRevealRarityMax());
    for (const auto& move : characterItem->PassiveAbilitySet) {
        if (move) {
            passiveAbilityItem = move;
            LoadMoveIcon(*move, passiveMoveIcon.Get());
            // The mark shows the entry's lock: the passive shown is the character's own, so unlocked.
            const auto entry =
                std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.ability == move; });
            // The entry is matched by the ability object itself; a passive missing from the list
            // hides the mark as well.
            UIUtils::SetShown(passiveLockMark, entry != all.end() && !entry->unlocked);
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
    // Made once and kept, so a configuration set earlier is reused for later tips.
    if (!moveToolTipConfig) {
        moveToolTipConfig = std::make_shared<UIToolTipController::Config>();
    }
    Engine::GameObject* prefab =
        moveToolTipPrefab ? moveToolTipPrefab.Get() : Engine::Resources::Load(MoveTooltip::kTemplatePath);
    // Without an anchor the tip points at the bar itself.
    UIToolTipController::Instance()->Show(anchor ? anchor : gameObject(), moveToolTipConfig, prefab,
                                          std::move(info), -1);
}
