// Fills battle/'s slots with the owned characters and the crew's boost controller; part of the
// composition root because it names those folders.
#include "battle/BattleModelHooks.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Enum.h"

namespace {
// The portrait names: the equipped skin's first, else the group's (the ability and critical ones
// fall back to the portrait).
std::string PortraitTexture(const CharacterItem& c) {
    if (c.EquipedSkinVisual && c.EquipedSkinVisual->PortraitTexture()) {
        return *c.EquipedSkinVisual->PortraitTexture();
    }
    return c.Form ? c.Form->PortraitTexture() : std::string();
}
std::string PortraitAbilityTexture(const CharacterItem& c) {
    if (c.EquipedSkinVisual) {
        return c.EquipedSkinVisual->PortraitAbilityTexture().value_or(std::string());
    }
    return PortraitTexture(c);
}
std::string PortraitCriticalTexture(const CharacterItem& c) {
    if (c.EquipedSkinVisual) {
        return c.EquipedSkinVisual->PortraitCriticalTexture().value_or(std::string());
    }
    return PortraitTexture(c);
}
std::string PortraitTextureAltCombinedODL(const CharacterItem& c) {
    std::string name;
    if (c.EquipedSkinVisual && c.EquipedSkinVisual->PortraitTextureAltCombined()) {
        name = *c.EquipedSkinVisual->PortraitTextureAltCombined();
    } else if (c.Form) {
        name = c.Form->PortraitTextureAltCombined();
    }
    return "UI/PortraitAltCombined/" + name;
}
} // namespace

void BattleModelHooks::Install() {
    BoardDisplayName = [](const std::any& value) -> std::optional<std::string> {
        if (const GemModifier* m = std::any_cast<GemModifier>(&value)) {
            if (const GemModifierData* row =
                    GemModifierDataManager::Instance().GetData(Engine::EnumToString(*m), true)) {
                return row->DisplayName;
            }
        }
        if (const GemType* g = std::any_cast<GemType>(&value)) {
            if (const GemData* row = GemDataManager::Instance().GetDataByGemType(*g)) {
                return row->DisplayName;
            }
        }
        return std::nullopt;
    };
    MakeWaveCharacter = [](const QuestLoadoutData* loadout, bool useAltAbilities) {
        std::shared_ptr<CharacterItem> character = CharacterItem::Create();
        if (loadout) {
            character->Populate(*loadout, useAltAbilities);
        }
        return character;
    };
    RowOf = [](const CharacterItem& character) -> const CharacterData* { return character.Form; };
    HasMoveMakingModifier = [](const CharacterItem& character, GemModifier modifier) {
        return character.HasAbilityGemModifierEquipped(modifier);
    };
    HasMoveOfColour = [](const CharacterItem& character, GemType colour, bool& aboveMin, bool& belowMax) {
        return character.HasAbilityColorEquipped(colour, aboveMin, belowMax);
    };
    DamageBoost = [](const DamageBoostAsk& ask) {
        return BoostController::Instance().GetWrestlerDamageBoostFloat(
            ask.side, ask.asked, ask.own, ask.opponent, ask.value, ask.secondly, ask.gem, ask.gemMod,
            ask.moveColor, ask.moveType, ask.ability, ask.triggerScript, ask.basePercent, ask.baseAbsolute);
    };
    ExtraMP = [](const PlayerState* player, GemType colour) {
        return BoostController::Instance().GetExtraMP(player, colour);
    };
    AbilityCostReduce = [](const PlayerState* player, int cost) {
        return BoostController::Instance().ApplyAbilityCostReduce(player, cost);
    };
    Stat = [](const CharacterItem& character, int stat) { return character.GetStat(stat); };
    CurrentHP = [](CharacterItem& character) { return character.CalculateCurrentHP(); };
    SetCurrentHP = [](CharacterItem& character, int hp) { character.SetCurrentHP(hp); };
    AILevel = [](const CharacterItem& character) { return character.AILevel; };
    Moves = [](const CharacterItem& character) { return &character.AbilitySet; };
    Passives = [](const CharacterItem& character) { return &character.PassiveAbilitySet; };
    Parts = [](const CharacterItem& character) { return &character.WeaponSet; };
    PortraitOf = [](const CharacterItem& character, Portrait kind) {
        switch (kind) {
        case Portrait::Ability:
            return PortraitAbilityTexture(character);
        case Portrait::Critical:
            return PortraitCriticalTexture(character);
        case Portrait::AltCombined:
            return PortraitTextureAltCombinedODL(character);
        case Portrait::Plain:
            break;
        }
        return PortraitTexture(character);
    };
    StatForGemType = [](GemType gem) { return CharacterData::StatForGemType(gem); };
    ApplyHealth = [](int side, int health, const CharacterItem& character) {
        return BoostController::Instance().ApplyHealth(side, health, character);
    };
}
