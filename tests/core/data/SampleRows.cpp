#include "SampleRows.h"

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
#include "battle/ui/VictoryAnimDataManager.h"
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
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "characters/tables/XPTableDataManager.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "characters/visuals/packages/CharacterPropDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "classic/ai/AILevelDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "content/bundles/RequiredWrestlerDataManager.h"
#include "core/data/TPModifierDataManager.h"
#include "crew/boosts/BoostDataManager.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "crew/trainers/TrainerBuffDescDataManager.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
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
#include "fightcard/FightCardSlotTemplateDataManager.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/gearslots/RecipeDataManager.h"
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
#include "menus/sidebar/SidebarLinkDataManager.h"
#include "menus/widgets/CreditsDataManager.h"
#include "menus/widgets/TipsDataManager.h"
#include "modes/racing/data/RacingScoringDataManager.h"
#include "modes/racing/data/RacingSkillsDataManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/CurrencyDataManager.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "social/ChatChannelDataManager.h"
#include "social/ProfanityFilterDataManager.h"
#include "store/StoreDataManager.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "store/offers/CashContractDataManager.h"
#include "tutorial/narrative/NarrativeDataManager.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/table/PopupTipsDataManager.h"
#include "tutorial/table/TutorialDataManager.h"

namespace TableTest {

std::vector<SampleRow> SampleRows() {
    return {
        {&RacingScoringDataManager::Instance(), "RacingScoring_1",
         [](const std::string& id) {
             return RacingScoringDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&CharacterGemDataManager::Instance(), "CharGem_1",
         [](const std::string& id) {
             return CharacterGemDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&ProfanityFilterDataManager::Instance(), "Profanity_1",
         [](const std::string& id) {
             return ProfanityFilterDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&CurrencyDataManager::Instance(), "SoftCurrency",
         [](const std::string& id) { return CurrencyDataManager::Instance().GetData(id, true) != nullptr; }},
        {&RecipeDataManager::Instance(), "Recipes_1",
         [](const std::string& id) { return RecipeDataManager::Instance().GetData(id, true) != nullptr; }},
        {&AllianceLogoDataManager::Instance(), "AllianceLogos_1",
         [](const std::string& id) {
             return AllianceLogoDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&StoreDataManager::Instance(), "Store_SoftCurrency_1",
         [](const std::string& id) { return StoreDataManager::Instance().GetData(id, true) != nullptr; }},
        {&XPTableDataManager::Instance(), "XPTables_1",
         [](const std::string& id) { return XPTableDataManager::Instance().GetData(id, true) != nullptr; }},
        {&TriggerScriptDataManager::Instance(), "AbilityTriggerScript_1",
         [](const std::string& id) {
             return TriggerScriptDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&AbilityDataManager::Instance(), "Ability_1",
         [](const std::string& id) { return AbilityDataManager::Instance().GetData(id, true) != nullptr; }},
        {&PassiveTriggerScriptDataManager::Instance(), "PassiveTriggerScript_1",
         [](const std::string& id) {
             return PassiveTriggerScriptDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PassiveAbilityDataManager::Instance(), "PassiveAbility_1",
         [](const std::string& id) {
             return PassiveAbilityDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&ConsumableTriggerScriptDataManager::Instance(), "ConsumableTriggerScript_1",
         [](const std::string& id) {
             return ConsumableTriggerScriptDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&ConsumableAbilityDataManager::Instance(), "ConsumableAbility_1",
         [](const std::string& id) {
             return ConsumableAbilityDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&ConsumableDataManager::Instance(), "Consumables_1",
         [](const std::string& id) {
             return ConsumableDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RacingSkillsDataManager::Instance(), "RacingSkills_1",
         [](const std::string& id) {
             return RacingSkillsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&CharacterCategoryDataManager::Instance(), "CharacterCategories_1",
         [](const std::string& id) {
             return CharacterCategoryDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&SkinBoostsDataManager::Instance(), "SkinBoosts_1",
         [](const std::string& id) {
             return SkinBoostsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&SkinVisualDataManager::Instance(), "SkinVisual_1",
         [](const std::string& id) {
             return SkinVisualDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&SSGroupDataManager::Instance(), "SSGroup_1",
         [](const std::string& id) { return SSGroupDataManager::Instance().GetData(id, true) != nullptr; }},
        {&CharacterStatsDataManager::Instance(), "CharacterStats_1",
         [](const std::string& id) {
             return CharacterStatsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&CharacterDataManager::Instance(), "Character_1",
         [](const std::string& id) { return CharacterDataManager::Instance().GetData(id, true) != nullptr; }},
        {&PosterDataManager::Instance(), "Poster_1",
         [](const std::string& id) { return PosterDataManager::Instance().GetData(id, true) != nullptr; }},
        {&AILevelDataManager::Instance(), "0",
         [](const std::string& id) { return AILevelDataManager::Instance().GetData(id, true) != nullptr; }},
        {&CharacterLevelDataManager::Instance(), "1",
         [](const std::string& id) {
             return CharacterLevelDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GantrekXPCurrencyValuesDataManager::Instance(), "GantrekXPCurrencyValues_1",
         [](const std::string& id) {
             return GantrekXPCurrencyValuesDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&AbilityUpgradeCostDataManager::Instance(), "AbilityUpgradeCost_1",
         [](const std::string& id) {
             return AbilityUpgradeCostDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&WeaponEffectDataManager::Instance(), "WeaponEffect_1",
         [](const std::string& id) {
             return WeaponEffectDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&WeaponDataManager::Instance(), "Weapon_1",
         [](const std::string& id) { return WeaponDataManager::Instance().GetData(id, true) != nullptr; }},
        {&WeaponCacheLimitDataManager::Instance(), "WeaponCacheLimits_1",
         [](const std::string& id) {
             return WeaponCacheLimitDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&WeaponLevelDataManager::Instance(), "1",
         [](const std::string& id) {
             return WeaponLevelDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&BattleBackgroundDataManager::Instance(), "BattleBackgrounds_1",
         [](const std::string& id) {
             return BattleBackgroundDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&QuestLoadoutDataManager::Instance(), "QuestLoadouts_1",
         [](const std::string& id) {
             return QuestLoadoutDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&QuestLoadoutDataManager_1::Instance(), "QuestLoadouts_1_1",
         [](const std::string& id) {
             return QuestLoadoutDataManager_1::Instance().GetData(id, true) != nullptr;
         }},
        {&QuestLoadoutDataManager_2::Instance(), "QuestLoadouts_2_1",
         [](const std::string& id) {
             return QuestLoadoutDataManager_2::Instance().GetData(id, true) != nullptr;
         }},
        {&QuestLoadoutGroupDataManager::Instance(), "QuestLoadoutGroups_1",
         [](const std::string& id) {
             return QuestLoadoutGroupDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&MapNodeTemplateDataManager::Instance(), "MapNodeTemplates_1",
         [](const std::string& id) {
             return MapNodeTemplateDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&LeagueDataManager::Instance(), "Leagues_1",
         [](const std::string& id) { return LeagueDataManager::Instance().GetData(id, true) != nullptr; }},
        {&LeagueRewardDataManager::Instance(), "LeagueRewards_1",
         [](const std::string& id) {
             return LeagueRewardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GachaPoolDataManager::Instance(), "GachaPoolsV2_1",
         [](const std::string& id) { return GachaPoolDataManager::Instance().GetData(id, true) != nullptr; }},
        {&GachaWeightDataManager::Instance(), "GachaWeights_1",
         [](const std::string& id) {
             return GachaWeightDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GachaEventDataManager::Instance(), "GachaEvents_1",
         [](const std::string& id) {
             return GachaEventDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&QuestStatDifficultyDataManager::Instance(), "QuestStatDifficulty_1",
         [](const std::string& id) {
             return QuestStatDifficultyDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&QuestDataManager::Instance(), "Quest_1",
         [](const std::string& id) { return QuestDataManager::Instance().GetData(id, true) != nullptr; }},
        {&QuestDataManager_1::Instance(), "Quest_1_1",
         [](const std::string& id) { return QuestDataManager_1::Instance().GetData(id, true) != nullptr; }},
        {&QuestDataManager_2::Instance(), "Quest_2_1",
         [](const std::string& id) { return QuestDataManager_2::Instance().GetData(id, true) != nullptr; }},
        {&GemDataManager::Instance(), "Gem_Black",
         [](const std::string& id) { return GemDataManager::Instance().GetData(id, true) != nullptr; }},
        {&GemModifierDataManager::Instance(), "Multiplier",
         [](const std::string& id) {
             return GemModifierDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&AnimationEventDataManager::Instance(), "AnimationEvent_1",
         [](const std::string& id) {
             return AnimationEventDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PVPLeaderboardDataManager::Instance(), "PVPLeaderboard_1",
         [](const std::string& id) {
             return PVPLeaderboardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PVPLeaderboardRewardDataManager::Instance(), "PVPLeaderboardReward_1",
         [](const std::string& id) {
             return PVPLeaderboardRewardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PVPMilestoneRewardDataManager::Instance(), "PVPMilestoneReward_1",
         [](const std::string& id) {
             return PVPMilestoneRewardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PVPScheduleDataManager::Instance(), "PVPSchedule_1",
         [](const std::string& id) {
             return PVPScheduleDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&TutorialDataManager::Instance(), "Race1_Start",
         [](const std::string& id) { return TutorialDataManager::Instance().GetData(id, true) != nullptr; }},
        {&DailyRewardDataManager::Instance(), "DailyReward_1",
         [](const std::string& id) {
             return DailyRewardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PlayerRankRewardsDataManager::Instance(), "1",
         [](const std::string& id) {
             return PlayerRankRewardsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&WrestlerLinksDataManager::Instance(), "WrestlerLinks_1",
         [](const std::string& id) {
             return WrestlerLinksDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&EventCarouselDataManager::Instance(), "EventCarousel_1",
         [](const std::string& id) {
             return EventCarouselDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GameAchievementDataDataManager::Instance(), "Achievements_1",
         [](const std::string& id) {
             return GameAchievementDataDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&BoostDataManager::Instance(), "Boost_Berrit_1",
         [](const std::string& id) { return BoostDataManager::Instance().GetData(id, true) != nullptr; }},
        {&CharacterGearDataManager::Instance(), "CharacterGear_1",
         [](const std::string& id) {
             return CharacterGearDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&SSPreviewDataManager::Instance(), "SSPreview_1",
         [](const std::string& id) { return SSPreviewDataManager::Instance().GetData(id, true) != nullptr; }},
        {&RequiredWrestlerDataManager::Instance(), "RequiredWrestlers_1",
         [](const std::string& id) {
             return RequiredWrestlerDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&VictoryAnimDataManager::Instance(), "VictoryAnim_1",
         [](const std::string& id) {
             return VictoryAnimDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&TipsDataManager::Instance(), "Tips_1",
         [](const std::string& id) { return TipsDataManager::Instance().GetData(id, true) != nullptr; }},
        {&MissionDataDataManager::Instance(), "Missions_1",
         [](const std::string& id) {
             return MissionDataDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GrabBagDataManager::Instance(), "GrabBags_1",
         [](const std::string& id) { return GrabBagDataManager::Instance().GetData(id, true) != nullptr; }},
        {&GrabBagPoolDataManager::Instance(), "BagPools_1",
         [](const std::string& id) {
             return GrabBagPoolDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&ChatChannelDataManager::Instance(), "ChatChannels_1",
         [](const std::string& id) {
             return ChatChannelDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionFeudTokenBoostsDataManager::Instance(), "FactionFeudTokenBoosts_1",
         [](const std::string& id) {
             return FactionFeudTokenBoostsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionFeudLeaderboardDataManager::Instance(), "FactionWarsLeaderboards_1",
         [](const std::string& id) {
             return FactionFeudLeaderboardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionFeudDataManager::Instance(), "FactionWars_1",
         [](const std::string& id) {
             return FactionFeudDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionFeudTrophyDataManager::Instance(), "FactionWarTrophies_1",
         [](const std::string& id) {
             return FactionFeudTrophyDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionFeudScoringDataManager::Instance(), "FactionWarsScoring_1",
         [](const std::string& id) {
             return FactionFeudScoringDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionFeudMultiplierDataManager::Instance(), "FactionFeudMultiplier_1",
         [](const std::string& id) {
             return FactionFeudMultiplierDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionPerksDataManager::Instance(), "1",
         [](const std::string& id) {
             return FactionPerksDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FactionPermissionsDataManager::Instance(), "FactionPermission_1",
         [](const std::string& id) {
             return FactionPermissionsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RPSDataManager::Instance(), "CharacterAdvantage_1",
         [](const std::string& id) { return RPSDataManager::Instance().GetData(id, true) != nullptr; }},
        {&CashContractDataManager::Instance(), "CashContract_1",
         [](const std::string& id) {
             return CashContractDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&SidebarLinkDataManager::Instance(), "SidebarLinks_1",
         [](const std::string& id) {
             return SidebarLinkDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GrabBagMysteryDataManager::Instance(), "GrabBagMysteryData_1",
         [](const std::string& id) {
             return GrabBagMysteryDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&ODLMiscDataManager::Instance(), "ODLMisc_1",
         [](const std::string& id) { return ODLMiscDataManager::Instance().GetData(id, true) != nullptr; }},
        {&TrainerBuffDescDataManager::Instance(), "TrainerBuffDesc_1",
         [](const std::string& id) {
             return TrainerBuffDescDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&StatusEffectDataManager::Instance(), "StatusEffects_1",
         [](const std::string& id) {
             return StatusEffectDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&TriggerScriptBuffTableDataManager::Instance(), "AbilityTriggerBuffTable_1",
         [](const std::string& id) {
             return TriggerScriptBuffTableDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&CreditsDataManager::Instance(), "Credits_1",
         [](const std::string& id) { return CreditsDataManager::Instance().GetData(id, true) != nullptr; }},
        {&RBEPointMethodDataManager::Instance(), "RBEPointMethods_1",
         [](const std::string& id) {
             return RBEPointMethodDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RBEPointMethodGroupDataManager::Instance(), "RBEPointMethodGroupEvent_1",
         [](const std::string& id) {
             return RBEPointMethodGroupDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RBEPointMethodGroupDataBonusManager::Instance(), "RBEPointMethodGroupBonus_1",
         [](const std::string& id) {
             return RBEPointMethodGroupDataBonusManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RBEMilestoneDataManager::Instance(), "RBEMilestones_1",
         [](const std::string& id) {
             return RBEMilestoneDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RBELeaderboardDataManager::Instance(), "RBELeaderboards_1",
         [](const std::string& id) {
             return RBELeaderboardDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RBESegmentDataManager::Instance(), "RBESegments_1",
         [](const std::string& id) {
             return RBESegmentDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&RBEEventDataManager::Instance(), "RBEEvents_1",
         [](const std::string& id) { return RBEEventDataManager::Instance().GetData(id, true) != nullptr; }},
        {&CharacterPropDataManager::Instance(), "CharacterProp_1",
         [](const std::string& id) {
             return CharacterPropDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&AgeFeaturesDataManager::Instance(), "None",
         [](const std::string& id) {
             return AgeFeaturesDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&NarrativeDataManager::Instance(), "Narrative_1",
         [](const std::string& id) { return NarrativeDataManager::Instance().GetData(id, true) != nullptr; }},
        {&NarrativeScriptDataManager::Instance(), "NarrativeScripts_1",
         [](const std::string& id) {
             return NarrativeScriptDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&OrvAdRewardsDataManager::Instance(), "Daily",
         [](const std::string& id) {
             return OrvAdRewardsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&SkinDataManager::Instance(), "Skins_1",
         [](const std::string& id) { return SkinDataManager::Instance().GetData(id, true) != nullptr; }},
        {&PVPLeaderboardRankRewardsDataManager::Instance(), "PVPLeaderboardRankRewards_1",
         [](const std::string& id) {
             return PVPLeaderboardRankRewardsDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&FightCardSlotTemplateDataManager::Instance(), "FightCardSlot_1",
         [](const std::string& id) {
             return FightCardSlotTemplateDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GXProto::GemDataManager::Instance(), "GX_Black",
         [](const std::string& id) {
             return GXProto::GemDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&GXProto::GemModifierDataManager::Instance(), "Multiplier",
         [](const std::string& id) {
             return GXProto::GemModifierDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&AnimationVariationDataManager::Instance(), "AnimationVariation_1",
         [](const std::string& id) {
             return AnimationVariationDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&CostumeDataManager::Instance(), "Costume_1",
         [](const std::string& id) { return CostumeDataManager::Instance().GetData(id, true) != nullptr; }},
        {&CharacterAccessoryDataManager::Instance(), "CharacterAccessory_1",
         [](const std::string& id) {
             return CharacterAccessoryDataManager::Instance().GetData(id, true) != nullptr;
         }},
        {&PopupTipsDataManager::Instance(), "PopupTips_1",
         [](const std::string& id) { return PopupTipsDataManager::Instance().GetData(id, true) != nullptr; }},
        {&TPModifierDataManager::Instance(), "TP_Win",
         [](const std::string& id) {
             return TPModifierDataManager::Instance().GetData(id, true) != nullptr;
         }},
    };
}

} // namespace TableTest
