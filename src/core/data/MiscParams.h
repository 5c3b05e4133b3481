// The game's global parameter table: rows of name/value pairs read into named settings with
// built-in defaults, and the queries computed from them. Settings are read without an instance
// (MiscParams::CharacterRarityMax()); each lives either in the table object ("table": gone with
// the instance) or in class-level storage ("class": kept for the whole process, with a setter
// that only the parser uses). Before the first parse they hold zero, false or nothing.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/AbilityValue.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"
#include "core/data/QuestLineEnum.h"

class StoreData;
class ItemDataStrings;

// A table-held setting: a field of the instance, read through it.
#define MISC_TABLE_PARAM(Type, Name)                                                                         \
public:                                                                                                      \
    static const Type& Name() {                                                                              \
        return Instance().m_##Name;                                                                          \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##Name{};

// A class-held setting: kept for the process; the setter is the parser's.
#define MISC_CLASS_PARAM(Type, Name)                                                                         \
public:                                                                                                      \
    static const Type& Name() {                                                                              \
        return s_##Name;                                                                                     \
    }                                                                                                        \
    static void Set##Name(Type value) {                                                                      \
        s_##Name = std::move(value);                                                                         \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    static inline Type s_##Name{};

class MiscParams : public OrvCore::DataManager<MiscParams, OrvCore::DummyData> {
public:
    // The cost and time queries' answer for no entry: unaffordable or unlimited.
    static constexpr int kNoEntry = 2147483647;
    // The bounds of the counts that size lists and loops ("DifficultyTypeMax" 1 up to this,
    // "WrestlerRarityMax", "TrainerSlotsMax", "DailyPvEQuestCount" (a league's daily races),
    // "GantrekGearSlotCount" (a racer's part slots) and "WeaponEffectCheckArrayLength" (the effect
    // columns a part row is read for) 0 up to theirs); a table value outside them stops the load
    // with "DATA ERROR".
    static constexpr int kMaxDifficultyCount = 16;
    static constexpr int kMaxRarityCount = 20;
    static constexpr int kMaxTrainerSlotCount = 16;
    static constexpr int kMaxDailyQuestCount = 16;
    static constexpr int kMaxGearSlotCount = 16;
    static constexpr int kMaxPartEffectCount = 16;
    using OptText = std::optional<std::string>;
    using TextList = std::vector<std::string>;
    using IntList = std::vector<int>;
    using FlagList = std::vector<bool>;
    using OptTextList = std::vector<std::optional<std::string>>;

    // Declares the store and tutorial tables as dependencies.
    MiscParams();

    // ---- collection, rarity and experience ------------------------------------------------------
    MISC_TABLE_PARAM(int, CharacterRarityMax)
    MISC_TABLE_PARAM(int, AbilityRevealRarityMax)
    MISC_TABLE_PARAM(int, XPRatio)
    MISC_TABLE_PARAM(int, StartingLoadoutCount)
    MISC_TABLE_PARAM(int, MaxLevelUpCap)
    MISC_CLASS_PARAM(std::string, CharacterLevelUpCurrency)
    MISC_CLASS_PARAM(std::string, CharacterUnlock_DefaultCurrency)
    MISC_CLASS_PARAM(std::string, CharacterProgression_DefaultCurrency)
    MISC_CLASS_PARAM(OptText, DefaultCharacterGroup)
    MISC_CLASS_PARAM(int, GantrekGearSlotCount)
    MISC_CLASS_PARAM(int, GantrekAbilityUpgradeTokenTierCount)
    MISC_CLASS_PARAM(int, GantrekLevelGraceProgressionCap)

    // ---- stamina --------------------------------------------------------------------------------
    MISC_TABLE_PARAM(int, ReviveCost)
    MISC_TABLE_PARAM(int, SecondsPerStaminaPVE)
    MISC_TABLE_PARAM(int, StaminaRefillCostPVE)
    MISC_TABLE_PARAM(int, StartingStaminaPointPVE)
    MISC_TABLE_PARAM(int, SecondsPerStaminaPVP)
    MISC_TABLE_PARAM(int, StaminaRefillCostPVP)
    MISC_TABLE_PARAM(int, MaxPVPStamina)
    MISC_TABLE_PARAM(int, PVPStaminaCostPerMatch)

    // ---- quests, leagues and difficulty ---------------------------------------------------------
    MISC_TABLE_PARAM(int, SpecialQuestPreviewHours)
    MISC_TABLE_PARAM(int, SpecialQuestExpiredHours)
    MISC_TABLE_PARAM(int, DailyPvEQuestPreviewHours)
    MISC_TABLE_PARAM(int, PVE_OnboardingCarousel_DeleteLevel)
    MISC_TABLE_PARAM(std::string, PVE_OnboardingCarousel_CarouselID)
    MISC_TABLE_PARAM(int, MissionRushCost)
    MISC_CLASS_PARAM(int, DailyPvEQuestCount)
    MISC_CLASS_PARAM(int, DifficultyTypeCount)
    MISC_CLASS_PARAM(int, QuestResultStarCount)
    MISC_CLASS_PARAM(FlagList, DifficultyAvailabilityPVEMain)
    MISC_CLASS_PARAM(FlagList, DifficultyAvailabilityPVEMission)
    MISC_CLASS_PARAM(FlagList, DifficultyAvailabilityPVEDaily)
    // No key fills it.
    MISC_CLASS_PARAM(std::optional<FlagList>, DifficultyAvailabilityPVECharacter)
    MISC_CLASS_PARAM(int, MissionCountForRatingRequestTrigger)
    MISC_CLASS_PARAM(int, DailyMissionResetTimeInUTC)
    MISC_CLASS_PARAM(std::string, FirstPostFTUEQuest)
    MISC_CLASS_PARAM(std::string, FirstFTUEQuest)
    MISC_CLASS_PARAM(std::string, LastTutorialQuest)

    // ---- battle ---------------------------------------------------------------------------------
    MISC_TABLE_PARAM(float, HealthBarMult)
    MISC_TABLE_PARAM(float, InjuredStateRecoveryModifier)
    MISC_CLASS_PARAM(int, FiveMatchAIPriority)
    MISC_TABLE_PARAM(float, LowHealthDamageMultiplierThreshold)
    MISC_TABLE_PARAM(float, MedHealthDamageMultiplierThreshold)
    MISC_TABLE_PARAM(float, HighHealthDamageMultiplierThreshold)
    MISC_TABLE_PARAM(float, DamageMultiplierLowHealth)
    MISC_TABLE_PARAM(float, DamageMultiplierMedHealth)
    MISC_TABLE_PARAM(float, DamageMultiplierHighHealth)
    MISC_TABLE_PARAM(int, PinBarMovementMultiplierNoHealth)
    MISC_CLASS_PARAM(int, OneLootDropReq)
    MISC_CLASS_PARAM(int, TwoLootDropReq)
    MISC_CLASS_PARAM(int, ThreeLootDropReq)
    MISC_CLASS_PARAM(float, BattlePrepHealthWarning)
    MISC_CLASS_PARAM(float, BattlePrepTalentWarning)
    MISC_CLASS_PARAM(int, AutoAbilityChargeUpAmount)
    MISC_CLASS_PARAM(int, AutoAbilityChargeUpAmountOpponent)
    MISC_CLASS_PARAM(bool, AutoAbilityChargeUpFinisherOnly)
    MISC_CLASS_PARAM(int, AutoAbilityChargeUpAmountOpponentWhenDamaged)
    MISC_CLASS_PARAM(int, OneStarHPReq)
    MISC_CLASS_PARAM(int, TwoStarHPReq)
    MISC_CLASS_PARAM(int, ThreeStarHPReq)
    // Cumulative: entry k is the sum of the multipliers for combos 2 .. k + 2.
    MISC_CLASS_PARAM(std::vector<float>, ComboMultipliers)
    MISC_CLASS_PARAM(float, VarianceModifier)
    MISC_CLASS_PARAM(bool, IsAbilityBoostedByRPS)
    MISC_CLASS_PARAM(float, BattleSpeedUp)
    MISC_CLASS_PARAM(bool, EnableMatch5ExtraTurn)
    MISC_CLASS_PARAM(GemModifier, WildMatchGemModifier)
    MISC_CLASS_PARAM(AbilityValue, WildMatchGemModifierParam1)
    MISC_CLASS_PARAM(AbilityValue, WildMatchGemModifierParam2)
    MISC_CLASS_PARAM(TextList, AutoBattleExcludeList)

    // ---- PVP ------------------------------------------------------------------------------------
    MISC_TABLE_PARAM(CurrencyAmount, PVPCostToFindNewMatch)
    MISC_TABLE_PARAM(int, PVPFameForVictory)
    MISC_TABLE_PARAM(int, PVPFameBonusWinStreak)
    MISC_TABLE_PARAM(int, PVPFameForLostPerPin)
    MISC_TABLE_PARAM(int, PVPStarCountThresholdForTurnCount)
    MISC_CLASS_PARAM(int, PVPAILevel)
    MISC_TABLE_PARAM(IntList, PVPFameDropReq)
    MISC_TABLE_PARAM(IntList, PVPFameDropBonuses)

    // ---- health, injury and revive --------------------------------------------------------------
    MISC_TABLE_PARAM(int, HealRequestSlotCount)
    MISC_TABLE_PARAM(int, HealthPackBankMax)
    MISC_TABLE_PARAM(int, HealthPackBankMin)
    MISC_TABLE_PARAM(int, HealthPackBankCost)
    MISC_TABLE_PARAM(int, HealthPackBankPerPurchase)
    MISC_TABLE_PARAM(float, HealthPackBankRatio)
    // One entry per rarity, rarity 1 first.
    MISC_TABLE_PARAM(IntList, ResurrectCost)
    MISC_TABLE_PARAM(IntList, ResurrectCostIncrease)
    MISC_TABLE_PARAM(IntList, InjuryRecoveryCost)
    MISC_TABLE_PARAM(IntList, InjuryMinute)
    MISC_CLASS_PARAM(int, HealthPackHealAmount)
    MISC_CLASS_PARAM(int, HealthPackRemoveInjuryCost)
    MISC_CLASS_PARAM(bool, HPRecoveryScalingWithHP)
    MISC_CLASS_PARAM(int, ConsumableUsageLimitPerType)

    // ---- economy, store and upsells -------------------------------------------------------------
    MISC_TABLE_PARAM(int, DailyGachaRespawnMin)
    MISC_TABLE_PARAM(std::string, DailyGachaCurrencyName)
    MISC_TABLE_PARAM(int, StartingAmountHardCurrency)
    MISC_TABLE_PARAM(int, StartingAmountSoftCurrency)
    MISC_CLASS_PARAM(int, EndingAmountSoftCurrency)
    MISC_CLASS_PARAM(int, EndingAmountHardCurrency)
    MISC_CLASS_PARAM(int, EndingAmountXP)
    MISC_TABLE_PARAM(float, SellPercentageofXP)
    MISC_TABLE_PARAM(float, SellPercentageofTP)
    MISC_TABLE_PARAM(int, TPSoftValue)
    MISC_TABLE_PARAM(int, TPTransferPercentage)
    MISC_TABLE_PARAM(std::string, NoTP_SellItem_ID)
    MISC_TABLE_PARAM(std::string, NoToken_SellItem_ID)
    // One entry per gem colour index (SharedSpritesHolder::GetGemTypeIndex); Loot and the rest
    // stay empty.
    MISC_TABLE_PARAM(OptTextList, GrabBagID_TP_Upsell)
    MISC_TABLE_PARAM(OptTextList, GrabBagID_Token_Upsell)
    MISC_TABLE_PARAM(std::string, GrabBagID_TP_Upsell_Default)
    MISC_TABLE_PARAM(std::string, GrabBagID_Token_Upsell_Default)
    MISC_TABLE_PARAM(std::string, GrabBagUpSell_Consumable)
    // Entries 1 and 2 from "Loot2OpenCost" and "Loot3OpenCost"; 0, 3 and 4 stay empty.
    MISC_CLASS_PARAM(std::vector<std::shared_ptr<ItemDataStrings>>, LootOpenCost)
    MISC_CLASS_PARAM(TextList, LootRedirectExcludeList)
    MISC_TABLE_PARAM(TextList, LT_Boost_ID_List_In_Roster)
    MISC_CLASS_PARAM(int, OfferPriorityDropCountWhenSeen)
    MISC_CLASS_PARAM(int, LeanPlumOfferUA_UpdateInterval)

    // ---- weapons and gear -----------------------------------------------------------------------
    MISC_CLASS_PARAM(int, WeaponEffectCheckArrayLength)
    MISC_CLASS_PARAM(float, DuplicateWeaponXPMultiplier)
    MISC_CLASS_PARAM(std::string, WeaponCacheLimitExpandCurrency)
    MISC_CLASS_PARAM(std::string, GetWeaponsUpsellGrabBagID)
    MISC_CLASS_PARAM(std::string, GetWeaponsUpsellGachaID)
    MISC_CLASS_PARAM(std::string, WeaponLevelUpCurrency)
    MISC_CLASS_PARAM(TextList, DefaultWeaponsR2)

    // ---- trainers -------------------------------------------------------------------------------
    MISC_TABLE_PARAM(int, TrainerBuildShareBlockMin)
    MISC_CLASS_PARAM(int, TrainerSlotsMax)
    MISC_CLASS_PARAM(int, PlayerSideTrainerTalentMax)
    MISC_CLASS_PARAM(IntList, TrainerSlotPlayerLevelRequirement)

    // ---- factions, feud and chat ----------------------------------------------------------------
    MISC_TABLE_PARAM(CurrencyAmount, AllianceCreateCost)
    MISC_TABLE_PARAM(int, FactionJoinRequestBlockMin)
    MISC_TABLE_PARAM(int, DurationAsOnline)
    MISC_TABLE_PARAM(IntList, LootBoxHealBonus)
    MISC_TABLE_PARAM(int, FactionFeudAILevel)
    MISC_CLASS_PARAM(int, FactionFeudBannerTimeout)
    MISC_CLASS_PARAM(int, PubnubGlobalChannelInitialPull)
    MISC_CLASS_PARAM(int, PubnubGlobalChannelSubsequentPull)
    MISC_CLASS_PARAM(int, PubnubFactionChannelInitialPull)
    MISC_CLASS_PARAM(int, PubnubFactionChannelSubsequentPull)
    MISC_CLASS_PARAM(int, PubnubFactionFeudChannelInitialPull)
    MISC_CLASS_PARAM(int, PubnubFactionFeudChannelSubsequentPull)

    // ---- first run and tutorial -----------------------------------------------------------------
    MISC_CLASS_PARAM(TextList, FtueCharacters)
    MISC_CLASS_PARAM(TextList, FirstPlayableCharacters)
    MISC_CLASS_PARAM(IntList, FirstPlayableCharacterLvls)
    MISC_CLASS_PARAM(IntList, FirstPlayableCharacterAbilityLvls)
    MISC_CLASS_PARAM(IntList, FirstPlayableCharacterPassiveLvls)
    MISC_CLASS_PARAM(std::string, TutorialFirstID)
    MISC_CLASS_PARAM(std::string, TutorialConsumable)
    MISC_CLASS_PARAM(int, PlayerRankAfterFtue)
    MISC_CLASS_PARAM(TextList, FtueLastBlocks)
    MISC_CLASS_PARAM(TextList, FtueBlocks)

    // ---- notifications, ads, legal and platform -------------------------------------------------
    MISC_CLASS_PARAM(int, InactiveTime_1)
    MISC_CLASS_PARAM(int, InactiveTime_2)
    MISC_CLASS_PARAM(int, InactiveTime_3)
    MISC_CLASS_PARAM(int, InactiveTime_4)
    MISC_CLASS_PARAM(int, Notification_IgnoreTime)
    MISC_TABLE_PARAM(OptText, LocalNote_Energy_PVE_Currency_ID)
    MISC_TABLE_PARAM(OptText, LocalNote_Energy_PVP_Currency_ID)
    MISC_CLASS_PARAM(bool, SidebarLinksAdsPreferred)
    MISC_CLASS_PARAM(OptText, AdvertVideoReward)
    MISC_CLASS_PARAM(int, AdvertVideoCooldownMinutes)
    MISC_TABLE_PARAM(int, ChildDirectedAdsAge)
    MISC_CLASS_PARAM(int, SocialNetworkMinimumAge)
    MISC_CLASS_PARAM(bool, AllowFacebookConnect)
    MISC_CLASS_PARAM(int, ToSVersion)
    MISC_CLASS_PARAM(int, PermissionsVersion)
    MISC_CLASS_PARAM(std::string, AdjustTrigger_Node1Complete)
    MISC_CLASS_PARAM(std::string, AdjustTrigger_FTUECompleteTutorialBlockID)
    MISC_CLASS_PARAM(std::string, AdjustTrigger_Chapter1Complete)
    MISC_CLASS_PARAM(std::string, AdjustTrigger_Book11Complete)
    MISC_CLASS_PARAM(int, AdjustTrigger_PlayerLevel_Tier1)
    MISC_CLASS_PARAM(int, AdjustTrigger_PlayerLevel_Tier2)
    MISC_CLASS_PARAM(int, AdjustTrigger_PlayerLevel_Tier3)
    MISC_CLASS_PARAM(int, TagCooldown)
    MISC_TABLE_PARAM(std::string, SurveyURL)
    MISC_TABLE_PARAM(std::string, OTAAssetbaseURL)
    MISC_TABLE_PARAM(int, InternetConnectionWaitSec)
    MISC_TABLE_PARAM(bool, ForceDisableDebug)

public:
    // Currency id -> the store item that sells it for hard currency (null: none), rebuilt by
    // every parse.
    static const std::unordered_map<std::string, StoreData*>& HCUpsells() { return s_HCUpsells; }

    // ---- queries on the instance ----------------------------------------------------------------
    // ResurrectCost + resurrectCount x ResurrectCostIncrease of the rarity (counted from 1),
    // capped at kNoEntry; kNoEntry for a rarity outside the lists.
    int GetResurrectionCost(int rarity, int resurrectCount) const;
    int GetRecoveryFromInjuryCost(int rarity) const;
    int GetInjuryMinute(int rarity) const;
    // The flag of that difficulty in the list of the league's quest line; false for quest lines
    // without one and for a difficulty outside the list.
    template <class League>
    requires requires(const League& l) { QuestLineEnum(l.QuestLine); }
    bool IsDifficultyOpen(int difficulty, const League& league) const {
        return IsDifficultyOpen(difficulty, QuestLineEnum(league.QuestLine));
    }
    bool IsDifficultyOpen(int difficulty, QuestLineEnum questLine) const;
    // The store item that sells currencyId for hard currency, or null.
    StoreData* GetUpsellForCurrency(std::string_view currencyId) const;

    // ---- class-level queries --------------------------------------------------------------------
    // 0 -> OneStarHPReq, 1 -> TwoStarHPReq, 2 -> ThreeStarHPReq, else kNoEntry.
    static int GetStarHPReq(int stars);
    // The requirement at slotIndex clamped into the list; 0 when the list is empty.
    static int GetTrainerSlotRequirement(int slotIndex);
    // Whether the player's rank level is below the slot's requirement.
    static bool IsTrainerSlotLocked(int slotIndex);
    static bool IsTrainerSlotLocked(int slotIndex, int playerRankLevel);
    // How many of the slots 0, 1 and 2 are open.
    static int GetTrainerSlotCount();
    static int GetTrainerSlotCount(int playerRankLevel);
    // The sorted requirements' entry for trainer_count - 1, clamped into the list; 0 when empty.
    static int GetPlayerLevelForRequiredTrainerCount(int trainer_count);
    // 1 below a combo of 2; else 1 + the cumulative multiplier of the combo, the last one beyond.
    static float GetMatchComboMultiplier(int comboCount);

protected:
    std::string BuildFilePath() override;
    // Reads the settings from the rows; the rows are not kept.
    void ParseRows(const Engine::Json::Array& rows) override;

private:
    static inline std::unordered_map<std::string, StoreData*> s_HCUpsells;
};

#undef MISC_TABLE_PARAM
#undef MISC_CLASS_PARAM

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<MiscParams, OrvCore::DummyData>;
extern template class OrvCore::DataManager<MiscParams, OrvCore::DummyData>;
