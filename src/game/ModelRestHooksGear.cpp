// Fills gear/'s slots with the abilities, character tables, owned characters and crew that sit
// above it in the model tier; part of the composition root because it names them all.
#include "gear/GearModelHooks.h"

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "crew/boosts/BoostController.h"
#include "session/PlayerInfoScript.h"
#include "ui/widgets/SharedSpritesHolder.h"

// Gives the gear code its view of abilities, character tables, owned characters and trophy boosts.
// Lookup slots mostly test HasInstance first and turn a missing manager or row into null, false,
// an empty string or nullopt, so a caller handles one kind of absence. Other slots condense a row
// or character into a small struct of facts. Several answers are pointers into the tables or the
// character, so they are borrowed and must not outlive their owner.
void GearModelHooks::Install() {
    PassiveAbility = [](std::string_view id) -> PassiveAbilityData* {
        return PassiveAbilityDataManager::HasInstance()
                   ? PassiveAbilityDataManager::Instance().GetData(id, true)
                   : nullptr;
    };
    PassiveTablesLoaded = [] {
        // Both tables come into being here, as the part-effect table has always made them.
        const PassiveTriggerScriptDataManager& scripts = PassiveTriggerScriptDataManager::Instance();
        // Fetched before the test rather than inside it, since && would skip this Instance() call
        // whenever the scripts are not loaded.
        const PassiveAbilityDataManager& abilities = PassiveAbilityDataManager::Instance();
        return scripts.IsLoaded() && abilities.IsLoaded();
    };
    AddPassiveRow = [](const std::string& id, const Engine::Json::Object& row) {
        PassiveTriggerScriptDataManager::Instance().AddDataRow(row);
        PassiveAbilityDataManager& abilities = PassiveAbilityDataManager::Instance();
        // The trigger script row is added on each call, but the ability row only when the id is
        // still free, so an ability already defined under that id keeps its own data.
        if (!abilities.GetData(id, true)) {
            abilities.AddDataRowFromWeaponEffect(id, row);
        }
    };
    MakePartAbility = [](PassiveAbilityData* row, int maxLevel, int level, int variance) {
        auto item = std::make_shared<AbilityItem>(row, true, false);
        item->SetOwnMaxLevel(maxLevel);
        item->SetAbilityLevel(level);
        item->SetVariantNo(variance);
        return item;
    };
    // An ability without a parsed description gives an empty string, so the caller can print the
    // result without a test.
    AbilityDescription = [](AbilityItem& ability) {
        return ability.GetParsedDescription(nullptr).value_or(std::string());
    };
    AbilityPreviewDescription = [](AbilityItem& ability, int level, int newLevel, std::string_view colour) {
        return ability.GetParsedPreviewDescription(level, newLevel, colour).value_or(std::string());
    };
    AbilityCooldown = [](const AbilityItem& ability) { return ability.CoolDown(); };
    AbilityIsPassive = [](const AbilityItem& ability) { return ability.isPassive; };
    StateCooldown = [](const AbilityState& state, const AbilityItem& ability) -> std::optional<float> {
        // Compares identity, not content: the state must hold this very item, and an equal copy
        // does not count. Nullopt thus means the state belongs to another ability, which differs
        // from a cooldown of 0.
        if (state.Item.get() != &ability) {
            return std::nullopt;
        }
        return state.CurrentCooldown;
    };

    CategoryLogo = [](std::string_view id) -> std::string {
        if (!CharacterCategoryDataManager::HasInstance()) {
            return {};
        }
        const CharacterCategoryData* row = CharacterCategoryDataManager::Instance().GetData(id, true);
        return row ? row->LogoTexture() : std::string();
    };
    IsEraCategory = [](std::string_view id) {
        const CharacterCategoryData* row = CharacterCategoryDataManager::HasInstance()
                                               ? CharacterCategoryDataManager::Instance().GetData(id, true)
                                               : nullptr;
        return row && row->Category() == Link_Category::Era;
    };
    LinkBuffOf = [](const CharacterCategoryData& row) {
        return LinkBuff{row.LinkResultValue1(), row.LinkResultValue2(), row.LogoTexture(), row.Buff()};
    };
    RowTargetOf = [](const CharacterData& row) {
        RowTarget target;
        target.groupId = row.GroupID();
        if (const SSGroupData* group = row.SSGroup()) {
            // A group that is neither human nor zombie gives kNone. Without a group the kind keeps
            // RowTarget's default, while groupId is filled in either way.
            target.kind = group->CharacterType == ::CharacterType::Human    ? RowTarget::kHuman
                          : group->CharacterType == ::CharacterType::Zombie ? RowTarget::kZombie
                                                                            : RowTarget::kNone;
        }
        return target;
    };
    SideIndex = [](const OrvCore::PlayerType& side) { return side.Index(); };
    EraLinkGroups = []() -> const std::map<std::string, std::vector<std::string>, std::less<>>* {
        // Null covers both a missing table and one that has not finished loading, so a caller
        // never reads a half-filled map through this slot.
        if (!WrestlerLinksDataManager::HasInstance() || !WrestlerLinksDataManager::Instance().IsLoaded()) {
            return nullptr;
        }
        // This is the table's own map, not a copy. Its transparent comparison lets callers search
        // with a string_view without building a string.
        return &WrestlerLinksDataManager::Instance().EraLinkGroups();
    };
    GroupPortrait = [](std::string_view id) -> std::shared_ptr<Engine::Sprite> {
        const SSGroupData* group =
            SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(id, true) : nullptr;
        // The portrait needs both the group's row, for the texture name, and the shared sprite
        // holder, which turns that name into a sprite.
        if (!group || !SharedSpritesHolder::HasInstance()) {
            return nullptr;
        }
        return SharedSpritesHolder::Instance()->GetWrestlerPortrait(group->PortraitTexture());
    };
    GroupExists = [](std::string_view id) {
        return SSGroupDataManager::HasInstance() && SSGroupDataManager::Instance().GetData(id, true);
    };
    StockPartOf = [](std::string_view characterId) -> std::optional<std::string> {
        if (!CharacterDataManager::HasInstance()) {
            return std::nullopt;
        }
        const CharacterData* row = CharacterDataManager::Instance().GetData(characterId, true);
        const SSGroupData* group = row ? row->SSGroup() : nullptr;
        // Two steps lead here, from the character's row to its group and from the group to its
        // stock part. A break at either step gives nullopt.
        return group ? std::optional<std::string>(group->StockWeapon()) : std::nullopt;
    };
    CharacterTables = [] {
        // Takes addresses of the managers themselves, so neither entry is null and the caller must
        // not delete them.
        return std::vector<OrvCore::IDataManager*>{&CharacterDataManager::Instance(),
                                                   &SSGroupDataManager::Instance()};
    };
    FactsOf = [](const CharacterItem& character) {
        CharacterFacts facts;
        // Tells the caller whether rowGroupId and rarity mean anything; without a row they keep
        // their defaults.
        facts.hasRow = character.Form != nullptr;
        if (character.Form) {
            facts.rowGroupId = character.Form->GroupID();
            facts.rarity = character.Form->Rarity();
        }
        // Read from the character, not from its row, so it is filled even when there is no row.
        facts.groupId = character.SSGroupID;
        facts.level = character.Level;
        facts.gearLevel = character.GearLevel;
        // Points into the character, so the facts must not be kept longer than the character they
        // describe.
        facts.gearSlots = &character.GearSlotState;
        return facts;
    };
    CanUpgradeGear = [](const CharacterItem& character) { return character.CanUpgradeGear(); };
    EquippedParts = [] {
        std::vector<std::shared_ptr<WeaponItem>> parts;
        PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        if (!info) {
            return parts;
        }
        for (const auto& character : info->SaveData.ResourceData.Characters) {
            if (character) {
                // Each weapon set is appended whole, in the order of the characters, with no test
                // of its entries. Characters with two and three entries give five. The shared
                // pointers keep these parts alive even if a character drops them later.
                parts.insert(parts.end(), character->WeaponSet.begin(), character->WeaponSet.end());
            }
        }
        return parts;
    };
    TrophyBoosts = [] { return BoostController::Instance().GetTrophyBoosts(); };
}
