/*
 * Pairs the singleton of each listed table with one row ID and a function that looks that ID up. A
 * caller uses the table pointer for what the common interface offers, such as unloading or naming
 * the table, and calls found(id) for the typed lookup that goes through the concrete class.
 * Nothing is loaded or looked up while the list is built, so it can be made before a load and
 * asked afterwards. The load tests lean on it twice: to unload the tables left over from other
 * tests, and to check that a loaded table answers for a row of its file.
 */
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
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "characters/visuals/packages/CharacterPropDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "campaign/tables/AILevelDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "content/audio/MusicTables.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/data/TPModifierDataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "crew/trainers/TrainerDataManager.h"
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
#include "factions/feud/FightCardSlotTemplateDataManager.h"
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
#include "home/sidebar/SidebarLinkDataManager.h"
#include "home/widgets/CreditsDataManager.h"
#include "navigation/loading/TipsDataManager.h"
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
#include "modes/tips/PopupTipsDataManager.h"
#include "tutorial/table/TutorialDataManager.h"

namespace TableTest {

namespace {
// One plain function per table rather than a lambda each: the list stays quick to compile.
template <class P> bool Found(const std::string& id) {
    // The singleton is fetched again on each call and no row pointer is kept, so the answer
    // reflects what the table holds at that moment: the same SampleRow can be asked again after an
    // unload and a new load. Going through P rather than the IDataManager pointer gives access to
    // the GetData of the concrete class, whose row type differs from table to table. Comparing
    // with nullptr reduces those row types to one bool, which lets each instantiation share the
    // signature that SampleRow::found expects. A missing row thus becomes false, and the caller
    // can report the table and ID itself.
    return P::Instance().GetData(id, true) != nullptr;
}
} // namespace

// Each call builds a new vector that the caller owns, while the table pointers inside it refer to
// singletons and must not be deleted. The load fixture unloads the tables named here plus a short
// list of its own before each test, so a table absent from both keeps its rows from one test to
// the next. The full load test skips an entry whose table did not load, as happens to
// AgeFeaturesDataManager when its gate is off, but still wants at least 100 entries checked, so
// removing many rows here makes it fail.
std::vector<SampleRow> SampleRows() {
    // The class must be the same in both places of an entry: with different ones, found would
    // search another table than the one reported. An ID means something only together with its
    // table, since "Color_Red", "SSGroup_1", "Poster_1" and "Multiplier" each occur under two of
    // them. IDs that look like numbers, such as "0" or "50", are still string keys. The GXProto
    // qualifier matters too, because GemDataManager and GemModifierDataManager also exist outside
    // that namespace as separate tables. Entries are evaluated from top to bottom, so the
    // Instance() calls run in this order.
    return {
        {&RacingScoringDataManager::Instance(), "CoinPickup", &Found<RacingScoringDataManager>},
        {&CharacterGemDataManager::Instance(), "CharGem_1", &Found<CharacterGemDataManager>},
        {&ProfanityFilterDataManager::Instance(), "Profanity_1", &Found<ProfanityFilterDataManager>},
        {&CurrencyDataManager::Instance(), "SoftCurrency", &Found<CurrencyDataManager>},
        {&RecipeDataManager::Instance(), "Recipe_Gear_Gasket", &Found<RecipeDataManager>},
        {&AllianceLogoDataManager::Instance(), "AllianceLogos_1", &Found<AllianceLogoDataManager>},
        {&StoreDataManager::Instance(), "Store_SoftCurrency_1", &Found<StoreDataManager>},
        {&XPTableDataManager::Instance(), "PlayerRank", &Found<XPTableDataManager>},
        {&TriggerScriptDataManager::Instance(), "AbilityTriggerScript_1", &Found<TriggerScriptDataManager>},
        {&AbilityDataManager::Instance(), "Ability_1", &Found<AbilityDataManager>},
        {&PassiveTriggerScriptDataManager::Instance(), "PassiveTriggerScript_1",
         &Found<PassiveTriggerScriptDataManager>},
        {&PassiveAbilityDataManager::Instance(), "PassiveAbility_1", &Found<PassiveAbilityDataManager>},
        {&ConsumableTriggerScriptDataManager::Instance(), "ConsumableTriggerScript_1",
         &Found<ConsumableTriggerScriptDataManager>},
        {&ConsumableAbilityDataManager::Instance(), "ConsumableAbility_1",
         &Found<ConsumableAbilityDataManager>},
        {&ConsumableDataManager::Instance(), "Consumables_1", &Found<ConsumableDataManager>},
        {&RacingSkillsDataManager::Instance(), "RacingSkills_1", &Found<RacingSkillsDataManager>},
        {&CharacterCategoryDataManager::Instance(), "Color_Red", &Found<CharacterCategoryDataManager>},
        {&SkinBoostsDataManager::Instance(), "SkinBoosts_1", &Found<SkinBoostsDataManager>},
        {&SkinVisualDataManager::Instance(), "SkinVisual_1", &Found<SkinVisualDataManager>},
        {&SSGroupDataManager::Instance(), "SSGroup_1", &Found<SSGroupDataManager>},
        {&CharacterStatsDataManager::Instance(), "Power", &Found<CharacterStatsDataManager>},
        {&CharacterDataManager::Instance(), "Character_1", &Found<CharacterDataManager>},
        {&PosterDataManager::Instance(), "Poster_1", &Found<PosterDataManager>},
        {&AILevelDataManager::Instance(), "0", &Found<AILevelDataManager>},
        {&CharacterLevelDataManager::Instance(), "1", &Found<CharacterLevelDataManager>},
        {&GantrekXPCurrencyValuesDataManager::Instance(), "GantrekXPCurrencyValues_1",
         &Found<GantrekXPCurrencyValuesDataManager>},
        {&AbilityUpgradeCostDataManager::Instance(), "2_Pattern_1",
         &Found<AbilityUpgradeCostDataManager>},
        {&WeaponEffectDataManager::Instance(), "WeaponEffect_Drift", &Found<WeaponEffectDataManager>},
        {&WeaponDataManager::Instance(), "Weapon_Engine_1", &Found<WeaponDataManager>},
        {&WeaponCacheLimitDataManager::Instance(), "50", &Found<WeaponCacheLimitDataManager>},
        {&WeaponLevelDataManager::Instance(), "1", &Found<WeaponLevelDataManager>},
        {&BattleBackgroundDataManager::Instance(), "BattleBackgrounds_1",
         &Found<BattleBackgroundDataManager>},
        {&QuestLoadoutDataManager::Instance(), "LO_B1_Rookie", &Found<QuestLoadoutDataManager>},
        {&QuestLoadoutDataManager_1::Instance(), "LO_B1_Rookie", &Found<QuestLoadoutDataManager_1>},
        {&QuestLoadoutDataManager_2::Instance(), "LO_B1_Rival", &Found<QuestLoadoutDataManager_2>},
        {&QuestLoadoutGroupDataManager::Instance(), "LG_B1", &Found<QuestLoadoutGroupDataManager>},
        {&MapNodeTemplateDataManager::Instance(), "Map_B1_CH1", &Found<MapNodeTemplateDataManager>},
        {&LeagueDataManager::Instance(), "B1_CH1", &Found<LeagueDataManager>},
        {&LeagueRewardDataManager::Instance(), "LR_B1_CH1", &Found<LeagueRewardDataManager>},
        {&GachaPoolDataManager::Instance(), "GachaPoolsV2_1", &Found<GachaPoolDataManager>},
        {&GachaWeightDataManager::Instance(), "GachaWeights_1", &Found<GachaWeightDataManager>},
        {&GachaEventDataManager::Instance(), "GachaEvents_1", &Found<GachaEventDataManager>},
        {&QuestStatDifficultyDataManager::Instance(), "Rating_Easy", &Found<QuestStatDifficultyDataManager>},
        {&QuestDataManager::Instance(), "Q_B1_CH1_N1", &Found<QuestDataManager>},
        {&QuestDataManager_1::Instance(), "Q_B1_CH1_N1", &Found<QuestDataManager_1>},
        {&QuestDataManager_2::Instance(), "Q_B1_CH1_N1", &Found<QuestDataManager_2>},
        {&GemDataManager::Instance(), "Gem_Black", &Found<GemDataManager>},
        {&GemModifierDataManager::Instance(), "Multiplier", &Found<GemModifierDataManager>},
        {&AnimationEventDataManager::Instance(), "AnimationEvent_1", &Found<AnimationEventDataManager>},
        {&PVPLeaderboardDataManager::Instance(), "PVPLeague_Bronze", &Found<PVPLeaderboardDataManager>},
        {&PVPLeaderboardRewardDataManager::Instance(), "PVPLeagueRewards_Season1",
         &Found<PVPLeaderboardRewardDataManager>},
        {&PVPMilestoneRewardDataManager::Instance(), "PVPFame_Season1",
         &Found<PVPMilestoneRewardDataManager>},
        {&PVPScheduleDataManager::Instance(), "PVP_Season1", &Found<PVPScheduleDataManager>},
        {&TutorialDataManager::Instance(), "Race1_LoadBattleScene", &Found<TutorialDataManager>},
        {&DailyRewardDataManager::Instance(), "0", &Found<DailyRewardDataManager>},
        {&PlayerRankRewardsDataManager::Instance(), "1", &Found<PlayerRankRewardsDataManager>},
        {&WrestlerLinksDataManager::Instance(), "WrestlerLinks_1", &Found<WrestlerLinksDataManager>},
        {&EventCarouselDataManager::Instance(), "EventCarousel_1", &Found<EventCarouselDataManager>},
        {&GameAchievementDataDataManager::Instance(), "Achievements_1",
         &Found<GameAchievementDataDataManager>},
        {&BoostDataManager::Instance(), "Boost_Berrit_1", &Found<BoostDataManager>},
        {&CharacterGearDataManager::Instance(), "CharacterGear_SSGroup_1_T1", &Found<CharacterGearDataManager>},
        {&SSPreviewDataManager::Instance(), "SSPreview_1", &Found<SSPreviewDataManager>},
        {&RequiredWrestlerDataManager::Instance(), "SSGroup_1", &Found<RequiredWrestlerDataManager>},
        {&VictoryAnimDataManager::Instance(), "VictoryAnim_1", &Found<VictoryAnimDataManager>},
        {&TipsDataManager::Instance(), "Tips_1", &Found<TipsDataManager>},
        {&MissionDataDataManager::Instance(), "Missions_1", &Found<MissionDataDataManager>},
        {&GrabBagDataManager::Instance(), "GB_Gems", &Found<GrabBagDataManager>},
        {&GrabBagPoolDataManager::Instance(), "Poster_1", &Found<GrabBagPoolDataManager>},
        {&ChatChannelDataManager::Instance(), "en", &Found<ChatChannelDataManager>},
        {&FactionFeudTokenBoostsDataManager::Instance(), "FactionToken",
         &Found<FactionFeudTokenBoostsDataManager>},
        {&FactionFeudLeaderboardDataManager::Instance(), "FactionWarsLeaderboards_1",
         &Found<FactionFeudLeaderboardDataManager>},
        {&FactionFeudDataManager::Instance(), "FactionWars_1", &Found<FactionFeudDataManager>},
        {&FactionFeudTrophyDataManager::Instance(), "FactionWarTrophies_1",
         &Found<FactionFeudTrophyDataManager>},
        {&FactionFeudScoringDataManager::Instance(), "FactionWarsScoring_1",
         &Found<FactionFeudScoringDataManager>},
        {&FactionFeudMultiplierDataManager::Instance(), "FactionFeudMultiplier_1",
         &Found<FactionFeudMultiplierDataManager>},
        {&FactionPerksDataManager::Instance(), "1", &Found<FactionPerksDataManager>},
        {&FactionPermissionsDataManager::Instance(), "Leader",
         &Found<FactionPermissionsDataManager>},
        {&RPSDataManager::Instance(), "Color_Red", &Found<RPSDataManager>},
        {&CashContractDataManager::Instance(), "CashContract_1", &Found<CashContractDataManager>},
        {&SidebarLinkDataManager::Instance(), "SidebarLinks_1", &Found<SidebarLinkDataManager>},
        {&OffersDataManager::Instance(), "Offer_GemsWeek", &Found<OffersDataManager>},
        {&GrabBagMysteryDataManager::Instance(), "PosterWrestler", &Found<GrabBagMysteryDataManager>},
        {&ODLMiscDataManager::Instance(), "ODLMisc_1", &Found<ODLMiscDataManager>},
        {&MusicPlaylistDataManager::Instance(), "FrontEnd", &Found<MusicPlaylistDataManager>},
        {&MusicStemsDataManager::Instance(), "golden_straight", &Found<MusicStemsDataManager>},
        {&TrainerBuffDescDataManager::Instance(), "Power_Perc", &Found<TrainerBuffDescDataManager>},
        {&TrainerDataManager::Instance(), "Trainer_SSGroup_1_Power", &Found<TrainerDataManager>},
        {&StatusEffectDataManager::Instance(), "Bleed", &Found<StatusEffectDataManager>},
        {&TriggerScriptBuffTableDataManager::Instance(), "default",
         &Found<TriggerScriptBuffTableDataManager>},
        {&CreditsDataManager::Instance(), "Credits_1", &Found<CreditsDataManager>},
        {&RBEPointMethodDataManager::Instance(), "RBE_Rally_Win", &Found<RBEPointMethodDataManager>},
        {&RBEPointMethodGroupDataManager::Instance(), "RBE_Rally_Methods",
         &Found<RBEPointMethodGroupDataManager>},
        {&RBEPointMethodGroupDataBonusManager::Instance(), "RBE_Rally_Bonus",
         &Found<RBEPointMethodGroupDataBonusManager>},
        {&RBEMilestoneDataManager::Instance(), "RBE_Rally_Milestones", &Found<RBEMilestoneDataManager>},
        {&RBELeaderboardDataManager::Instance(), "RBE_Rally_Board", &Found<RBELeaderboardDataManager>},
        {&RBESegmentDataManager::Instance(), "RBE_Rally_Segments", &Found<RBESegmentDataManager>},
        {&RBEEventDataManager::Instance(), "RBE_Rally", &Found<RBEEventDataManager>},
        {&CharacterPropDataManager::Instance(), "CharacterProp_1", &Found<CharacterPropDataManager>},
        {&AgeFeaturesDataManager::Instance(), "None", &Found<AgeFeaturesDataManager>},
        {&NarrativeDataManager::Instance(), "Narrative_1", &Found<NarrativeDataManager>},
        {&NarrativeScriptDataManager::Instance(), "Narrative_1", &Found<NarrativeScriptDataManager>},
        {&OrvAdRewardsDataManager::Instance(), "Daily", &Found<OrvAdRewardsDataManager>},
        {&SkinDataManager::Instance(), "Skins_1", &Found<SkinDataManager>},
        {&PVPLeaderboardRankRewardsDataManager::Instance(), "PVPRankRewards_Season1",
         &Found<PVPLeaderboardRankRewardsDataManager>},
        {&FightCardSlotTemplateDataManager::Instance(), "FightCardSlot_1",
         &Found<FightCardSlotTemplateDataManager>},
        {&GXProto::GemDataManager::Instance(), "GX_Black", &Found<GXProto::GemDataManager>},
        {&GXProto::GemModifierDataManager::Instance(), "Multiplier", &Found<GXProto::GemModifierDataManager>},
        {&AnimationVariationDataManager::Instance(), "AnimationVariation_1",
         &Found<AnimationVariationDataManager>},
        {&CostumeDataManager::Instance(), "Costume_1", &Found<CostumeDataManager>},
        {&CharacterAccessoryDataManager::Instance(), "CharacterAccessory_1",
         &Found<CharacterAccessoryDataManager>},
        {&PopupTipsDataManager::Instance(), "PopupTips_1", &Found<PopupTipsDataManager>},
        {&TPModifierDataManager::Instance(), "TP_Win", &Found<TPModifierDataManager>},
    };
}

} // namespace TableTest
