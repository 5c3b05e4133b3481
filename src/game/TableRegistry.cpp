// The composition root's table list: every table the game loads, in load order. It lives above
// core/ because it names the tables of every subsystem.
#include <algorithm>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/effects/StatusEffectDataManager.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptBuffTableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/ui/AnimationEventDataManager.h"
#include "characters/tables/VictoryAnimDataManager.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestDataManager_1.h"
#include "campaign/tables/QuestDataManager_2.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager_1.h"
#include "campaign/tables/QuestLoadoutDataManager_2.h"
#include "campaign/tables/QuestLoadoutGroupDataManager.h"
#include "campaign/tables/QuestStatDifficultyDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/CharacterStatsDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/RequiredWrestlerDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "characters/visuals/packages/CharacterPropDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "campaign/tables/AILevelDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/powers/PowerData.h"
#include "content/audio/MusicTables.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/data/DataManagerBase.h"
#include "core/data/IDataManager.h"
#include "core/data/LoadingManager.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/TPModifierDataManager.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeatureManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/util/Enum.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/pvp/PVPBotConfigDataManager.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScheduleDataManager.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBEPointMethodGroupDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "factions/feud/FactionFeudScoringDataManager.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/gearslots/RecipeDataManager.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponCacheLimitDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/SSPreviewDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagMysteryDataManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "home/sidebar/SidebarLinkDataManager.h"
#include "home/widgets/CreditsDataManager.h"
#include "navigation/loading/TipsDataManager.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/data/RacingScoringDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "social/ChatChannelDataManager.h"
#include "social/ProfanityFilterDataManager.h"
#include "store/StoreDataManager.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/OffersDataManager.h"
#include "tutorial/narrative/NarrativeDataManager.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/table/TutorialDataManager.h"

// A part row's racing skill, from the racing mode's table.
OrvCore::IDataManager& WeaponSkillsTable() {
    return RacingSkillsDataManager::Instance();
}

RacingSkillsData* FindWeaponSkill(const std::string& id) {
    return RacingSkillsDataManager::HasInstance() ? RacingSkillsDataManager::Instance().GetData(id, true) : nullptr;
}

std::optional<std::string> FindBuffGemName(GemType gem) {
    const GemData* row = GemDataManager::HasInstance() ? GemDataManager::Instance().GetDataByGemType(gem) : nullptr;
    return row ? std::optional<std::string>(row->DisplayName) : std::nullopt;
}

std::optional<std::string> FindBuffGemModifierName(GemModifier modifier) {
    const GemModifierData* row = GemModifierDataManager::HasInstance()
                                     ? GemModifierDataManager::Instance().GetData(Engine::EnumToString(modifier), true)
                                     : nullptr;
    return row ? std::optional<std::string>(row->DisplayName) : std::nullopt;
}

namespace OrvCore {

namespace {

// A dependency between tables of two layers, which the lower table cannot name itself.
void DependOn(DataManagerBase& table, IDataManager& dependency) {
    const auto& known = table.Dependencies();
    if (std::find(known.begin(), known.end(), &dependency) == known.end()) {
        table.AddDependency(dependency);
    }
}

} // namespace

// The tables every run loads, in this order; a gate decides the bracketed groups. Each table is
// taken through its Instance, which also creates the tables it depends on.
void LoadingManager::InitDataManagers() {
    Add(&RacingScoringDataManager::Instance());
    Add(&CharacterGemDataManager::Instance());
    Add(&ProfanityFilterDataManager::Instance());
    Add(&LocalizationDataManager::Instance());
    Add(&CurrencyDataManager::Instance());
    Add(&RecipeDataManager::Instance());
    Add(&AllianceLogoDataManager::Instance());
    Add(&StoreDataManager::Instance());
    Add(&MiscParams::Instance());
    Add(&RacingGameSettingsData::Instance());
    Add(&XPTableDataManager::Instance());
    Add(&TriggerScriptDataManager::Instance());
    Add(&AbilityDataManager::Instance());
    Add(&PassiveTriggerScriptDataManager::Instance());
    Add(&PassiveAbilityDataManager::Instance());
    Add(&ConsumableTriggerScriptDataManager::Instance());
    Add(&ConsumableAbilityDataManager::Instance());
    Add(&ConsumableDataManager::Instance());
    Add(&RacingSkillsDataManager::Instance());
    Add(&CharacterCategoryDataManager::Instance());
    Add(&SkinBoostsDataManager::Instance());
    Add(&SkinVisualDataManager::Instance());
    Add(&SSGroupDataManager::Instance());
    Add(&CharacterStatsDataManager::Instance());
    Add(&CharacterDataManager::Instance());
    Add(&PosterDataManager::Instance());
    Add(&AILevelDataManager::Instance());
    // The battle model finds a computer fighter's row by its level through a hook it cannot fill
    // itself; connected with the table so every mode's match finds it, not only the classic board.
    AILevelDataManager::ConnectToPlayers();
    Add(&CharacterLevelDataManager::Instance());
    Add(&GantrekXPCurrencyValuesDataManager::Instance());
    Add(&AbilityUpgradeCostDataManager::Instance());
    Add(&WeaponEffectDataManager::Instance());
    Add(&WeaponDataManager::Instance());
    Add(&WeaponCacheLimitDataManager::Instance());
    Add(&WeaponLevelDataManager::Instance());
    Add(&BattleBackgroundDataManager::Instance());
    Add(&QuestLoadoutDataManager::Instance());
    Add(&QuestLoadoutDataManager_1::Instance());
    Add(&QuestLoadoutDataManager_2::Instance());
    Add(&QuestLoadoutGroupDataManager::Instance());
    Add(&MapNodeTemplateDataManager::Instance());
    Add(&LeagueDataManager::Instance());
    Add(&LeagueRewardDataManager::Instance());
    // Beyond the fixed list: the level game's own parameter table, whose load list is left open
    // by its owner; without a load its readers would see only the built-in defaults. Placed after
    // the currency, store and league tables its settings read.
    Add(&GXProto::MiscParams::Instance());
    // Beyond the fixed list: the collapse level's one power is a row of this table (the level
    // mode checks the named power and the level charges it), so the table loads with the rest.
    Add(&GXProto::PowerDataManager::Instance());
    Add(&GachaPoolDataManager::Instance());
    Add(&GachaWeightDataManager::Instance());
    Add(&GachaEventDataManager::Instance());
    Add(&QuestStatDifficultyDataManager::Instance());
    Add(&QuestDataManager::Instance());
    Add(&QuestDataManager_1::Instance());
    Add(&QuestDataManager_2::Instance());
    Add(&GemDataManager::Instance());
    Add(&GemModifierDataManager::Instance());
    Add(&AnimationEventDataManager::Instance());
    Add(&TPModifierDataManager::Instance());
    Add(&PVPLeaderboardDataManager::Instance());
    Add(&PVPLeaderboardRewardDataManager::Instance());
    Add(&PVPMilestoneRewardDataManager::Instance());
    Add(&PVPScheduleDataManager::Instance());
    Add(&TutorialDataManager::Instance());
    Add(&DailyRewardDataManager::Instance());
    Add(&PlayerRankRewardsDataManager::Instance());
    // The rank rewards load after the leagues, as their table declares; the session layer cannot
    // name the campaign's league table, so the dependency is declared here.
    DependOn(PlayerRankRewardsDataManager::Instance(), LeagueDataManager::Instance());
    Add(&WrestlerLinksDataManager::Instance());
    Add(&EventCarouselDataManager::Instance());
    Add(&GameAchievementDataDataManager::Instance());
    Add(&BoostDataManager::Instance());
    Add(&CharacterGearDataManager::Instance());
    Add(&SSPreviewDataManager::Instance());
    Add(&RequiredWrestlerDataManager::Instance());
    Add(&VictoryAnimDataManager::Instance());
    Add(&TipsDataManager::Instance());
    Add(&PVPConfigDataManager::Instance());
    // Beyond the fixed list: the PVP tables all load at start-up, and the computer opponents'
    // configuration (which groups may fight at which rarity) is among them.
    Add(&PVPBotConfigDataManager::Instance());
    Add(&MissionDataDataManager::Instance());
    Add(&GrabBagDataManager::Instance());
    Add(&GrabBagPoolDataManager::Instance());
    Add(&ChatChannelDataManager::Instance());
    Add(&FactionFeudTokenBoostsDataManager::Instance());
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        Add(&FactionFeudLeaderboardDataManager::Instance());
        Add(&FactionFeudDataManager::Instance());
        Add(&FactionFeudTrophyDataManager::Instance());
        Add(&FactionFeudScoringDataManager::Instance());
        Add(&FactionFeudMultiplierDataManager::Instance());
    }
    Add(&FactionPerksDataManager::Instance());
    Add(&FactionPermissionsDataManager::Instance());
    Add(&RPSDataManager::Instance());
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract)) {
        Add(&CashContractDataManager::Instance());
    }
    Add(&SidebarLinkDataManager::Instance());
    // Beyond the fixed list: the offers are read from their table like the rest until the
    // server's list replaces them; placed after every table their bonuses and gifts name.
    Add(&OffersDataManager::Instance());
    Add(&GrabBagMysteryDataManager::Instance());
    Add(&ODLMiscDataManager::Instance());
    Add(&TrainerBuffDescDataManager::Instance());
    // Beyond the fixed list: the trainer table loads once per run with the other tables, after
    // its buff descriptions (a dependency it declares), so trainers give their buffs.
    Add(&TrainerDataManager::Instance());
    Add(&StatusEffectDataManager::Instance());
    Add(&TriggerScriptBuffTableDataManager::Instance());
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        Add(&CreditsDataManager::Instance());
    }
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_rbe)) {
        Add(&RBEPointMethodDataManager::Instance());
        Add(&RBEPointMethodGroupDataManager::Instance());
        Add(&RBEPointMethodGroupDataBonusManager::Instance());
        Add(&RBEMilestoneDataManager::Instance());
        Add(&RBELeaderboardDataManager::Instance());
        Add(&RBESegmentDataManager::Instance());
        Add(&RBEEventDataManager::Instance());
    }
    Add(&CharacterPropDataManager::Instance());
    if (FeatureGateManager::IsFeatureActive(FeatureGate::age_gate)) {
        Add(&AgeFeaturesDataManager::Instance());
    }
    Add(&NarrativeDataManager::Instance());
    Add(&NarrativeScriptDataManager::Instance());
    Add(&OrvAdRewardsDataManager::Instance());
    // Beyond the fixed list: the game's music controller takes its playlists and stemmed tracks
    // from these once the tables are done loading.
    Add(&MusicPlaylistDataManager::Instance());
    Add(&MusicStemsDataManager::Instance());

    // The features were created when the gate table had loaded; without the manager none is on.
    if (Orv::GameFeatures::GameFeatureManager* features =
            Orv::GameFeatures::GameFeatureManager::FindInstance()) {
        for (Orv::GameFeatures::GameFeature* feature : features->GetFeatures()) {
            for (IDataManager* table : feature->GetDataManagers()) {
                Add(table);
            }
        }
    }

    SortLoadableListByDependencies();
}

} // namespace OrvCore
