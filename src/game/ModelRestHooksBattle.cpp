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

// Binds battle's slots to code that lives outside battle: a character's stats, health, move sets
// and portraits, the gem tables' display names, and the boost controller's damage, cost and health
// adjustments. The lambdas capture nothing, so a slot finds its table or controller when it is
// called, not when Install runs. Install therefore has to come before the first battle call
// through a slot, but needs no table loaded yet. Character slots work on the object the caller
// passes in and keep no reference to it afterwards.
void BattleModelHooks::Install() {
    BoardDisplayName = [](const std::any& value) -> std::optional<std::string> {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // value of another type simply moves on to the next test. A value that is neither kind, or
        // has no row, ends as nullopt.
        if (const GemModifier* m = std::any_cast<GemModifier>(&value)) {
            // The modifier's enum name is the key into its table, so renaming an enumerator
            // without its row loses the display name.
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
        // A null loadout skips Populate, and the caller gets the character just as Create made it.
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
    // The ask is unpacked by position, so this order must follow the controller's parameter list.
    // Neighbours of compatible types would swap without a compile error.
    DamageBoost = [](const DamageBoostAsk& ask) {
        return BoostController::Instance().GetWrestlerDamageBoostFloat(
            ask.side, ask.asked, ask.own, ask.opponent, ask.value, ask.secondly, ask.gem, ask.gemMod,
            ask.moveColor, ask.moveType, ask.ability, ask.triggerScript, ask.basePercent, ask.baseAbsolute,
            ask.calculated);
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
    // This and the next two slots return addresses inside the character, valid only while that
    // character lives. The caller sees later changes to the set.
    Moves = [](const CharacterItem& character) { return &character.AbilitySet; };
    Passives = [](const CharacterItem& character) { return &character.PassiveAbilitySet; };
    Parts = [](const CharacterItem& character) { return &character.WeaponSet; };
    PortraitOf = [](const CharacterItem& character, Portrait kind) {
        switch (kind) {
        case Portrait::Ability:
            return character.PortraitAbilityTexture();
        case Portrait::Critical:
            return character.PortraitCriticalTexture();
        case Portrait::AltCombined:
            return character.PortraitTextureAltCombinedODL();
        // Plain leaves the switch for the shared return below, which also serves a value outside
        // the enum.
        case Portrait::Plain:
            break;
        }
        return character.PortraitTexture();
    };
    StatForGemType = [](GemType gem) { return CharacterData::StatForGemType(gem); };
    ApplyHealth = [](int side, int health, const CharacterItem& character) {
        return BoostController::Instance().ApplyHealth(side, health, character);
    };
}
