/*
 * Turns a list of name/value rows into the typed game parameters that the getters at the end
 * answer from. ParseRows first folds the rows into one record keyed by name, then reads the
 * parameters from it through small typed readers, mostly with a default. Several lists are sized
 * by counts read earlier in the same pass, so those counts are range-checked and must stay ahead
 * of their lists. Tutorial blocks, store rows and currencies are looked up through the host during
 * the parse, and the constructor declares the host's dependencies. The getters either clamp a bad
 * index or answer with a fallback such as kNoEntry.
 */
#include "core/data/MiscParams.h"
#include "core/data/TableInstance.h"

#include "engine/util/Text.h"

#include <algorithm>
#include <cstdint>

#include "core/RJUtils.h"
#include "core/data/MiscParamsHost.h"
#include "engine/util/Log.h"

using OrvCore::RJUtils;

namespace {

using Record = Engine::Json::Object;

// These short readers fix the argument order (record, name, default) for the long list in
// ParseRows. How a missing or malformed value is treated is decided in RJUtils, so a change there
// reaches the parameters read here.
int Int(const Record& r, std::string_view key, int defaultValue) {
    return RJUtils::LoadInt(r, key, defaultValue);
}
// A count that sizes a list or a loop: a value outside [low, high] stops the load, so a wrong
// table cannot make the client build a list of millions or spin for seconds.
int Count(const Record& r, std::string_view key, int defaultValue, int low, int high) {
    // Both bounds are inclusive, and the default passes through the same check, so a new default
    // has to lie within [low, high] too or a table without the row would stop the load.
    const int value = Int(r, key, defaultValue);
    if (value < low || value > high) {
        throw OrvCore::ArgumentException(std::string(key) + " must be between " + std::to_string(low) +
                                         " and " + std::to_string(high) + ", not " + std::to_string(value));
    }
    return value;
}
float Decimal(const Record& r, std::string_view key, float defaultValue) {
    return RJUtils::LoadFloat(r, key, defaultValue);
}
bool Flag(const Record& r, std::string_view key, bool defaultValue) {
    return RJUtils::LoadBool(r, key, defaultValue);
}
std::string Text(const Record& r, std::string_view key, std::string_view defaultValue) {
    return RJUtils::LoadString(r, key, defaultValue);
}
// Keeps a parameter that has no text apart from one with an empty text. Callers that treat the two
// alike test both, as the upsell and first-run character reads do.
std::optional<std::string> NullableText(const Record& r, std::string_view key) {
    return RJUtils::TryLoadString(r, key);
}
// The amounts read here default to bare numbers ("0", "12000"), so the currency name is handed to
// the parser separately as SoftCurrency, together with the numeric default.
CurrencyAmount Amount(const Record& r, std::string_view key, std::string_view defaultText,
                      int defaultAmount) {
    return CurrencyAmountParser::ParseSingle(Text(r, key, defaultText), std::string("SoftCurrency"),
                                             defaultAmount);
}
// The pattern with its "{0}" replaced by n.
std::string Key(std::string_view pattern, int n) {
    // The pattern must contain "{0}", since the tail is taken from three characters after the
    // place where it was found. Only the first one is replaced: "ResurrectCost_{0}Star" with 2 is
    // cut into "ResurrectCost_" and "Star" and gives "ResurrectCost_2Star".
    const std::size_t at = pattern.find("{0}");
    std::string key(pattern.substr(0, at));
    key += std::to_string(n);
    key += pattern.substr(at + 3);
    return key;
}

using Engine::Trim;

// Gives one part more than there are separators and keeps empty parts: "a,,b" becomes "a", "" and
// "b". The loop ends on the part after the last separator, so a trailing comma yields a final
// empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Every entry trimmed, empty ones kept (an empty text gives one empty entry).
std::vector<std::string> TrimmedList(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& part : Split(text, ',')) {
        out.emplace_back(Trim(part));
    }
    return out;
}

// Trimmed entries appended unless already held; nothing for an empty text.
std::vector<std::string> DistinctList(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) {
        return out;
    }
    // Trimming comes before the comparison, so "A, B,A" gives A and B. The first occurrence fixes
    // the position. The search is linear, which suits short lists. Blank entries between commas
    // are not dropped; they collapse into a single empty entry.
    for (const std::string& part : Split(text, ',')) {
        std::string entry(Trim(part));
        if (std::find(out.begin(), out.end(), entry) == out.end()) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

// The blocks the tutorial table holds, walked from the last entry to the first, in their order.
std::vector<std::string> TutorialBlocks(std::string_view text) {
    // An unknown block is logged and dropped, and the load goes on. With "A, ,B,C" and B unknown,
    // the walk keeps C, logs B, skips the blank and keeps A; the final reverse turns C, A back
    // into A, C. The backward walk therefore shows only in the order of the logged errors.
    std::vector<std::string> parts = Split(text, ',');
    std::vector<std::string> kept;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        std::string id(Trim(*it));
        if (id.empty()) {
            continue;
        }
        if (OrvCore::GetMiscParamsHost().HasTutorialBlock(id)) {
            kept.push_back(std::move(id));
        } else {
            Engine::Debug::LogError("DATA ERROR: tutorial block does not exist: " + id);
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// The shared bounds check of the per-rarity getters. It takes a zero-based index, so callers
// subtract 1 from the rarity first; a rarity of 0 arrives as -1 and gives kNoEntry.
int Entry(const std::vector<int>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : MiscParams::kNoEntry;
}

// The rank is asked for at each call and not stored, so the trainer-slot getters that use it
// follow the player's current rank.
int PlayerRankLevel() {
    return OrvCore::GetMiscParamsHost().PlayerRankLevel();
}

} // namespace

MiscParams::MiscParams() {
    // Dependencies make the loading manager place those tables ahead of this one. ParseRows asks
    // the host about their rows, so a new lookup into another table also needs that table in the
    // host's list. The host must already be available when this object is built.
    for (OrvCore::IDataManager* table : OrvCore::GetMiscParamsHost().Dependencies()) {
        AddDependency(*table);
    }
    // Three zeros each, the same size ParseRows gives these lists, so indexes 0 to 2 are valid
    // before a table has been read.
    m_PVPFameDropReq.assign(3, 0);
    m_PVPFameDropBonuses.assign(3, 0);
    m_LootBoxHealBonus.assign(3, 0);
}

std::string MiscParams::BuildFilePath() {
    return OrvCore::DataTables::BlueprintPath("db_MiscParams.json");
}

// Works in two steps: build the record, then assign from it. In a non-empty table a parameter
// without a row goes back to its default, so a reload does not carry over an earlier value; an
// empty table leaves the earlier values in place. When adding a list, clear or reassign it here
// for the same reason.
void MiscParams::ParseRows(const Engine::Json::Array& rows) {
    if (rows.empty()) {
        // Nothing is assigned, but a level-up currency never set would price every merge in a
        // currency of no name: it takes its default instead.
        if (s_WeaponLevelUpCurrency.empty()) {
            s_WeaponLevelUpCurrency = "SoftCurrency";
        }
        return;
    }
    // Room for all rows is taken at once, so the record does not have to grow while it is filled.
    Record r;
    r.reserve(rows.size());
    for (const Engine::Json::Value& element : rows) {
        // An element that is not an object becomes a null row, and the lookups below test for that
        // before they use it.
        const Engine::Json::Object* row = element.is_object() ? &element.as_object() : nullptr;
        // The name is read in place when it is a text; anything else goes through the checked read.
        const Engine::Json::Value* name = row ? row->if_contains("Parameter") : nullptr;
        // Declared outside the branch because key may be a view into it; the text has to live
        // until the emplace below has copied the name.
        std::string readName;
        std::string_view key;
        if (name && name->is_string()) {
            key = name->get_string();
        } else {
            readName = RJUtils::LoadString(row, "Parameter", "");
            key = readName;
        }
        // A row without "Value" is stored as an empty text and still counts as present. This
        // matters where the code asks only whether a name exists, as the match-combo loop does.
        const Engine::Json::Value* value = row ? row->if_contains("Value") : nullptr;
        // One lookup: the entry is added unless the name is already there.
        if (!r.emplace(key, value ? *value : Engine::Json::Value("")).second) {
            // A repeated name stops the load and neither row wins. The record is finished before
            // the first assignment, so at this point no parameter has changed yet.
            throw OrvCore::ArgumentException("An item with the same key has already been added. Key: " +
                                             std::string(key));
        }
    }

    // Collection, rarity and experience.
    m_CharacterRarityMax = Count(r, "WrestlerRarityMax", 10, 0, MiscParams::kMaxRarityCount);
    m_AbilityRevealRarityMax = Int(r, "MoveRevealRarityMax", 5);
    m_XPRatio = Int(r, "XPRatio", 150);
    m_StartingLoadoutCount = Int(r, "StartingLoadoutCount", 1);
    m_MaxLevelUpCap = Int(r, "MaxLevelUpCap", 9999);
    // Level-ups are not capped by the table, whatever it holds.
    m_MaxLevelUpCap = kNoEntry;
    s_CharacterLevelUpCurrency = Text(r, "CharacterLevelUpCurrency", "SoftCurrency");
    s_CharacterUnlock_DefaultCurrency = Text(r, "CharacterUnlockDefaultCurrency", "SoftCurrency");
    s_CharacterProgression_DefaultCurrency = Text(r, "CharacterProgressionDefaultCurrency", "SoftCurrency");
    // Stays without a value when no text is found, which its readers can tell from a named group.
    s_DefaultCharacterGroup = NullableText(r, "DefaultCharacterGroup");
    s_GantrekGearSlotCount = Count(r, "GantrekGearSlotCount", 6, 0, MiscParams::kMaxGearSlotCount);
    s_GantrekAbilityUpgradeTokenTierCount = Int(r, "GantrekAbilityUpgradeTierCount", 6);
    s_GantrekLevelGraceProgressionCap = Int(r, "GantrekLevelGraceProgressionCap", 20);

    // Stamina.
    m_ReviveCost = Int(r, "ReviveCost", 1);
    m_SecondsPerStaminaPVE = Int(r, "SecondsPerStaminaPVE", 1);
    m_StaminaRefillCostPVE = Int(r, "StaminaRefillCostPVE", 1);
    m_StartingStaminaPointPVE = Int(r, "StartingStaminaPointPVE", 1);
    m_SecondsPerStaminaPVP = Int(r, "SecondsPerStaminaPVP", 1);
    m_StaminaRefillCostPVP = Int(r, "StaminaRefillCostPVP", 1);
    m_MaxPVPStamina = Int(r, "MaxPVPStamina", 1);
    m_PVPStaminaCostPerMatch = Int(r, "PVPStaminaCostPerMatch", 1);

    // Quests, leagues and difficulty.
    m_SpecialQuestPreviewHours = Int(r, "SpecialQuestPreviewHours", 0);
    m_SpecialQuestExpiredHours = Int(r, "SpecialQuestExpiredHours", 0);
    m_DailyPvEQuestPreviewHours = Int(r, "DailyPvEQuestPreviewHours", 0);
    // The row names here write "OnBoarding" while the fields write "Onboarding". The row name is
    // what has to match the table, so the two spellings cannot be unified on this side alone.
    m_PVE_OnboardingCarousel_DeleteLevel = Int(r, "PVE_OnBoardingCarousel_DeleteLevel", 5);
    m_PVE_OnboardingCarousel_CarouselID = Text(r, "PVE_OnBoardingCarousel_EventCarousel_ID", "");
    m_MissionRushCost = Int(r, "MissionRushCost", 50);
    s_DailyPvEQuestCount = Count(r, "DailyPvEQuestCount", 4, 0, MiscParams::kMaxDailyQuestCount);
    // The lower bound is 1, not 0, because entry 0 of the three availability lists is written
    // below without a check.
    s_DifficultyTypeCount = Count(r, "DifficultyTypeMax", 3, 1, MiscParams::kMaxDifficultyCount);
    s_QuestResultStarCount = Int(r, "QuestStarCountMax", 3);
    const std::size_t difficulties = std::size_t(s_DifficultyTypeCount);
    // Reassigned in full, so that a reload with fewer difficulties also shortens the lists and
    // flags from the previous table do not survive.
    s_DifficultyAvailabilityPVEMain.assign(difficulties, false);
    s_DifficultyAvailabilityPVEMission.assign(difficulties, false);
    s_DifficultyAvailabilityPVEDaily.assign(difficulties, false);
    // Difficulty 0 is open in all three groups and has no row of its own; the loop below starts at
    // 1. With the default count of 3 it reads the rows for 1 and 2, for example
    // "Difficulty_1_PVE_Regular" and "Difficulty_2_PVE_Regular", and a missing row leaves that
    // difficulty closed.
    s_DifficultyAvailabilityPVEMain[0] = true;
    s_DifficultyAvailabilityPVEMission[0] = true;
    s_DifficultyAvailabilityPVEDaily[0] = true;
    for (int n = 1; n < s_DifficultyTypeCount; ++n) {
        s_DifficultyAvailabilityPVEMain[std::size_t(n)] =
            Flag(r, Key("Difficulty_{0}_PVE_Regular", n), false);
        s_DifficultyAvailabilityPVEMission[std::size_t(n)] =
            Flag(r, Key("Difficulty_{0}_PVE_Mission", n), false);
        s_DifficultyAvailabilityPVEDaily[std::size_t(n)] = Flag(r, Key("Difficulty_{0}_PVE_Daily", n), false);
    }
    s_MissionCountForRatingRequestTrigger = Int(r, "MissionCountForRatingRequestTrigger", 4);
    s_DailyMissionResetTimeInUTC = Int(r, "DailyMissionResetTimeInUTC", 0);
    s_FirstPostFTUEQuest = Text(r, "FirstPostFTUEQuest", "Q_B1_CH1_N1");
    s_FirstFTUEQuest = Text(r, "FirstFTUEQuest", "Q_FTUE_001");
    s_LastTutorialQuest = Text(r, "LastTutorialQuest", "Q_B1_CH1_N7");

    // Battle.
    m_HealthBarMult = Decimal(r, "HealthBarMult", 1.0f);
    m_InjuredStateRecoveryModifier = Decimal(r, "InjuredStateRecoveryModifier", 3.0f);
    s_FiveMatchAIPriority = Int(r, "FiveMatchAIPriority", 0);
    m_LowHealthDamageMultiplierThreshold = Decimal(r, "LowHealthDamageMultiplierThreshold", 0.0f);
    m_MedHealthDamageMultiplierThreshold = Decimal(r, "MedHealthDamageMultiplierThreshold", 0.0f);
    m_HighHealthDamageMultiplierThreshold = Decimal(r, "HighHealthDamageMultiplierThreshold", 0.0f);
    m_DamageMultiplierLowHealth = Decimal(r, "DamageMultiplierLowHealth", 0.0f);
    m_DamageMultiplierMedHealth = Decimal(r, "DamageMultiplierMedHealth", 0.0f);
    m_DamageMultiplierHighHealth = Decimal(r, "DamageMultiplierHighHealth", 0.0f);
    m_PinBarMovementMultiplierNoHealth = Int(r, "PinBarMovementMultiplierNoHealth", 0);
    s_OneLootDropReq = Int(r, "OneLootDropReq", 0);
    s_TwoLootDropReq = Int(r, "TwoLootDropReq", 0);
    s_ThreeLootDropReq = Int(r, "ThreeLootDropReq", 0);
    // No default is passed for these two warnings, so a missing row gets whatever
    // RJUtils::LoadFloat gives on its own.
    s_BattlePrepHealthWarning = RJUtils::LoadFloat(r, "BattlePrepHealthWarning");
    s_BattlePrepTalentWarning = RJUtils::LoadFloat(r, "BattlePrepTalentWarning");
    s_AutoAbilityChargeUpAmount = Int(r, "AutoAbilityChargeUpAmount", 1);
    s_AutoAbilityChargeUpAmountOpponent = Int(r, "AutoAbilityChargeUpAmountOpponent", 1);
    s_AutoAbilityChargeUpFinisherOnly = Flag(r, "AutoAbilityChargeUpFinisherOnly", false);
    s_AutoAbilityChargeUpAmountOpponentWhenDamaged =
        Int(r, "AutoAbilityChargeUpAmountOpponentWhenDamaged", 0);
    s_OneStarHPReq = Int(r, "1StarHPReq", 0);
    s_TwoStarHPReq = Int(r, "2StarHPReq", 0);
    s_ThreeStarHPReq = Int(r, "3StarHPReq", 0);
    // The list is filled by push_back, so without this a reload would append to the old steps.
    s_ComboMultipliers.clear();
    // The row for a combo of 2 decides for the whole list: without it the built-in steps are used,
    // even when rows for higher combos exist. The built-in values are already running totals, like
    // those computed below.
    if (!r.contains(Key("MatchCombo{0}Multiplier", 2))) {
        s_ComboMultipliers = {0.25f, 0.5f, 0.75f, 1.0f};
    } else {
        float sum = 0.0f;
        // The rows hold increments and the list holds their running sum: 0.25, 0.25 and 0.5 for
        // combos 2, 3 and 4 are stored as 0.25, 0.5 and 1.0. The loop ends at the first missing
        // number, so with rows for 2 and 4 but not 3, the row for 4 is not read.
        for (int n = 2; r.contains(Key("MatchCombo{0}Multiplier", n)); ++n) {
            sum += Decimal(r, Key("MatchCombo{0}Multiplier", n), 0.0f);
            s_ComboMultipliers.push_back(sum);
        }
    }
    s_VarianceModifier = Decimal(r, "BaseVarianceModifier", 0.05f);
    s_IsAbilityBoostedByRPS = Flag(r, "IsAbilityBoostedByRPS", false);
    s_BattleSpeedUp = Decimal(r, "BattleSpeedUp", 1.5f);
    s_EnableMatch5ExtraTurn = Flag(r, "EnableMatch5ExtraTurn", false);
    {
        const std::string name = Text(r, "WildMatchGemModifier", "WildBlast");
        // The text has to name a GemModifier value. An unknown name stops the load and is not
        // replaced by the default, which applies only when the text is read from the record.
        auto modifier = Engine::ParseEnum<GemModifier>(name);
        if (!modifier) {
            throw OrvCore::ArgumentException("Requested value '" + name + "' was not found in GemModifier");
        }
        s_WildMatchGemModifier = *modifier;
        // An output the parser asks for; its value is not used for either parameter.
        bool damage = false;
        s_WildMatchGemModifierParam1 =
            AbilityValueParser::ParseValData(Text(r, "WildMatchGemModifierParam1", ""), damage);
        s_WildMatchGemModifierParam2 =
            AbilityValueParser::ParseValData(Text(r, "WildMatchGemModifierParam2", ""), damage);
    }
    s_AutoBattleExcludeList = DistinctList(Text(r, "AutoBattleExcludeList", ""));

    // PVP.
    m_PVPCostToFindNewMatch = Amount(r, "PVPCostToFindNewMatch", "0", 0);
    m_PVPFameForVictory = Int(r, "PVPFameForVictory", 0);
    m_PVPFameBonusWinStreak = Int(r, "PVPFameBonusWinStreak", 0);
    m_PVPFameForLostPerPin = Int(r, "PVPFameForLostPerPin", 0);
    m_PVPStarCountThresholdForTurnCount = Int(r, "PVPStarCountThresholdForTurnCount", 0);
    s_PVPAILevel = Int(r, "PVPAILevel", 0);
    m_PVPFameDropReq.assign(3, 0);
    m_PVPFameDropBonuses.assign(3, 0);
    // These row names spell the number out, so Key cannot build them. Index 1 reads
    // "TwoPVPDropReq" and "TwoPVPFameDropBonus".
    static constexpr const char* kOrdinals[] = {"One", "Two", "Three"};
    for (std::size_t i = 0; i < 3; ++i) {
        m_PVPFameDropReq[i] = Int(r, std::string(kOrdinals[i]) + "PVPDropReq", 0);
        m_PVPFameDropBonuses[i] = Int(r, std::string(kOrdinals[i]) + "PVPFameDropBonus", 0);
    }

    // Health, injury and revive.
    m_HealRequestSlotCount = Int(r, "HelpCount", 0);
    m_HealthPackBankMax = Int(r, "HealthPackBankMax", 5);
    m_HealthPackBankMin = Int(r, "HealthPackBankMin", 5);
    m_HealthPackBankCost = Int(r, "HealthPackBankCost", 1);
    m_HealthPackBankPerPurchase = Int(r, "HealthPackBankPerPurchase", 5);
    m_HealthPackBankRatio = Decimal(r, "HealthPackBankRatio", 0.5f);
    // The four lists below share this size, which comes from the rarity maximum read at the start
    // of the parse. A maximum of 0 is allowed and leaves them empty; the getters then answer
    // kNoEntry for any rarity.
    const std::size_t rarities = std::size_t(m_CharacterRarityMax);
    m_ResurrectCost.assign(rarities, 0);
    m_ResurrectCostIncrease.assign(rarities, 0);
    m_InjuryRecoveryCost.assign(rarities, 0);
    m_InjuryMinute.assign(rarities, 0);
    for (std::size_t i = 0; i < rarities; ++i) {
        // Row names count stars from 1 and the lists from 0, so the "ResurrectCost_1Star" row
        // lands in entry 0. The getters undo this with rarity - 1. A missing cost becomes
        // kNoEntry, while a missing injury time becomes 10000.
        const int n = int(i) + 1;
        m_ResurrectCost[i] = Int(r, Key("ResurrectCost_{0}Star", n), kNoEntry);
        m_ResurrectCostIncrease[i] = Int(r, Key("ResurrectCostIncrease_{0}Star", n), kNoEntry);
        m_InjuryRecoveryCost[i] = Int(r, Key("InjuryCost_{0}Star", n), kNoEntry);
        m_InjuryMinute[i] = Int(r, Key("InjuryTimeInMin_{0}Star", n), 10000);
    }
    s_HealthPackHealAmount = Int(r, "HealthPackHealAmount", 4000);
    s_HealthPackRemoveInjuryCost = Int(r, "HealthPackRemoveInjuryCost", 1);
    s_HPRecoveryScalingWithHP = Flag(r, "HPRecoveryScalingWithHP", false);
    s_ConsumableUsageLimitPerType = Int(r, "ConsumableUsageLimitPerType", 10);

    // Economy, store and upsells.
    m_DailyGachaRespawnMin = Int(r, "DailyGachaRespawnMin", 0);
    m_DailyGachaCurrencyName = Text(r, "DailyGachaCurrencyName", "");
    m_StartingAmountHardCurrency = Int(r, "StartingAmountHardCurrency", 0);
    m_StartingAmountSoftCurrency = Int(r, "StartingAmountSoftCurrency", 0);
    s_EndingAmountSoftCurrency = Int(r, "EndingAmountSoftCurrency", 0);
    s_EndingAmountHardCurrency = Int(r, "EndingAmountHardCurrency", 0);
    s_EndingAmountXP = Int(r, "EndingAmountXP", 0);
    // The table holds whole percents and the field a fraction: 25 becomes 0.25. The cast to float
    // keeps the division from cutting the fraction off. The transfer percentage further down is
    // stored undivided, so the two kinds must not be mixed in one formula.
    m_SellPercentageofXP = float(Int(r, "SellPercentageofXP", 0)) / 100.0f;
    m_SellPercentageofTP = float(Int(r, "SellPercentageofTP", 0)) / 100.0f;
    m_TPSoftValue = Int(r, "TPSoftValue", 0);
    m_TPTransferPercentage = Int(r, "TPTransferPercentage", 10);
    m_NoTP_SellItem_ID = Text(r, "NoTP_SellItem_ID", "");
    m_NoToken_SellItem_ID = Text(r, "NoToken_SellItem_ID", "");
    {
        static constexpr std::pair<const char*, GemType> kColours[] = {
            {"Black", GemType::Black},   {"Blue", GemType::Blue}, {"Green", GemType::Green},
            {"Purple", GemType::Purple}, {"Red", GemType::Red},   {"Yellow", GemType::Yellow},
        };
        // The nine entries are indexed by gem type, and the host's index for each colour must lie
        // in 0 to 8. Only the six colours listed above get a text; the other entries stay without
        // a value, and readers have to allow for that.
        m_GrabBagID_TP_Upsell.assign(9, std::nullopt);
        m_GrabBagID_Token_Upsell.assign(9, std::nullopt);
        for (const auto& [colour, gem] : kColours) {
            const std::size_t index = std::size_t(OrvCore::GetMiscParamsHost().GemTypeIndex(gem));
            m_GrabBagID_TP_Upsell[index] = Text(r, std::string("GrabBagUpSell_TP_") + colour, "TPBag_Mid");
            m_GrabBagID_Token_Upsell[index] =
                Text(r, std::string("GrabBagUpSell_Token_") + colour, "TokenBag_Low");
        }
    }
    m_GrabBagID_TP_Upsell_Default = Text(r, "GrabBagUpSell_TP_Default", "TokenBag_Low");
    m_GrabBagID_Token_Upsell_Default = Text(r, "GrabBagUpSell_Token_Default", "TokenBag_Low");
    m_GrabBagUpSell_Consumable = Text(r, "GrabBagUpSell_Consumable", "Consumables_Bag_High");
    {
        OrvCore::MiscParamsHost& host = OrvCore::GetMiscParamsHost();
        // Rebuilt from nothing, so that store rows found in an earlier load are not kept. The
        // three entries that follow are always made, whether or not the host finds a row for them.
        s_HCUpsells.clear();
        s_HCUpsells["HealthPack"] = host.FindStoreItem(Text(r, "Upsell_HealthPack", "Conversion_HC_to_HP_1"));
        s_HCUpsells["SimTicket"] =
            host.FindStoreItem(Text(r, "Upsell_SimTicket", "Conversion_HC_to_SimTickets"));
        // The row name and the map key differ here: the table says "PvpReplayTicket" and the
        // currency is "PVPReplayToken". GetUpsellForCurrency looks up by the latter.
        s_HCUpsells["PVPReplayToken"] =
            host.FindStoreItem(Text(r, "Upsell_PvpReplayTicket", "Conversion_HC_to_PVPReplayToken"));
        for (const std::string& id : host.CurrencyIds()) {
            // The three currencies entered above are skipped because they already have an entry,
            // so a generic "Upsell_" row cannot replace them. This holds only while they are
            // entered before this loop. HardCurrency gets no entry.
            if (id == "HardCurrency" || s_HCUpsells.count(id)) {
                continue;
            }
            std::optional<std::string> item = NullableText(r, "Upsell_" + id);
            // Without a named item no entry is made, which leaves the currency to the fallback
            // names in GetUpsellForCurrency. Storing a null here would switch that search off.
            if (item && !item->empty()) {
                s_HCUpsells[id] = host.FindStoreItem(*item);
            }
        }
    }
    {
        // Static, so that the address given to the host stays valid after this function returns.
        static OrvCore::DummyData lootCostOwner;
        // The number in the row name is one above the index: "Loot2OpenCost" fills entry 1 and
        // "Loot3OpenCost" entry 2. Entries 0, 3 and 4 stay null, so a reader must test before use.
        s_LootOpenCost.assign(5, nullptr);
        OrvCore::MiscParamsHost& host = OrvCore::GetMiscParamsHost();
        s_LootOpenCost[1] = host.ReadItemList(&lootCostOwner, Text(r, "Loot2OpenCost", "HardCurrency:100"));
        s_LootOpenCost[2] = host.ReadItemList(&lootCostOwner, Text(r, "Loot3OpenCost", "HardCurrency:100"));
    }
    s_LootRedirectExcludeList = DistinctList(Text(r, "LootRedirectExcludeList", ""));
    // Unlike the exclude lists, this one keeps repeated entries and their positions.
    m_LT_Boost_ID_List_In_Roster =
        TrimmedList(Text(r, "TBoost_ID_List", "Boost_Champion_Major,Boost_Challenger_Minor"));
    s_OfferPriorityDropCountWhenSeen = Int(r, "OfferPriorityDropNumber", 100);
    s_LeanPlumOfferUA_UpdateInterval = Int(r, "LeanPlumOfferUAUpdateInterval", 5);

    // Weapons and gear.
    s_WeaponEffectCheckArrayLength =
        Count(r, "WeaponEffectCheckArrayLength", 3, 0, MiscParams::kMaxPartEffectCount);
    s_DuplicateWeaponXPMultiplier = Decimal(r, "DuplicateWeaponXPMultiplier", 1.5f);
    s_WeaponCacheLimitExpandCurrency = Text(r, "WeaponCacheLimitExpandCurrency", "HardCurrency");
    s_GetWeaponsUpsellGrabBagID = Text(r, "GetWeaponsUpsellGrabBagID", "");
    s_GetWeaponsUpsellGachaID = Text(r, "GetWeaponsUpsellGachaID", "");
    // The same default as in the empty-table branch at the top; change both together.
    s_WeaponLevelUpCurrency = Text(r, "WeaponLevelUpCurrency", "SoftCurrency");
    s_DefaultWeaponsR2 = TrimmedList(Text(r, "DefaultWeaponsR2", ""));

    // Trainers.
    m_TrainerBuildShareBlockMin = Int(r, "TrainerBuildShareBlockMin", 10);
    // Bounded because it sizes the requirement list just below.
    s_TrainerSlotsMax = Count(r, "TrainerSlotsMax", 0, 0, MiscParams::kMaxTrainerSlotCount);
    s_PlayerSideTrainerTalentMax = Int(r, "PlayerSideTrainerTalentMax", 10000);
    // One requirement per slot, set to 0, which leaves a slot open to a player of rank 0 or above.
    s_TrainerSlotPlayerLevelRequirement.assign(std::size_t(s_TrainerSlotsMax), 0);

    // Factions, feud and chat.
    m_AllianceCreateCost = Amount(r, "AllianceCreateCost", "12000", 12000);
    m_FactionJoinRequestBlockMin = Int(r, "FactionJoinRequestBlockMin", 1440);
    m_DurationAsOnline = Int(r, "PlayerHeartbeatDurationAsOnline", 300);
    m_LootBoxHealBonus.assign(3, 0);
    // Each of the three boxes has its own default: a table without these rows gives 2, 3 and 5.
    static constexpr int kHealBonusDefaults[] = {2, 3, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        m_LootBoxHealBonus[i] = Int(r, Key("FW_LootBoxHealBonus_{0}", int(i) + 1), kHealBonusDefaults[i]);
    }
    m_FactionFeudAILevel = Int(r, "FW_AILevel", 0);
    s_FactionFeudBannerTimeout = Int(r, "FactionFeudBannerTimeout", 30);
    s_PubnubGlobalChannelInitialPull = Int(r, "PubnubGlobalChannel_InitialPull", 9);
    s_PubnubGlobalChannelSubsequentPull = Int(r, "PubnubGlobalChannel_SubsequentPull", 9);
    s_PubnubFactionChannelInitialPull = Int(r, "PubnubFactionChannel_InitialPull", 9);
    s_PubnubFactionChannelSubsequentPull = Int(r, "PubnubFactionChannel_SubsequentPull", 9);
    s_PubnubFactionFeudChannelInitialPull = Int(r, "PubnubFactionFeudChannel_InitialPull", 9);
    s_PubnubFactionFeudChannelSubsequentPull = Int(r, "PubnubFactionFeudChannel_SubsequentPull", 9);

    // First run and tutorial.
    s_FtueCharacters.clear();
    s_FirstPlayableCharacters.clear();
    // Five entries each, set to level 1 and indexed by character number minus 1. The two name
    // lists above are packed instead: a number without a name adds nothing. With names only for 1
    // and 3, the second name sits at index 1 while its level sits at index 2.
    s_FirstPlayableCharacterLvls.assign(5, 1);
    s_FirstPlayableCharacterAbilityLvls.assign(5, 1);
    s_FirstPlayableCharacterPassiveLvls.assign(5, 1);
    for (int n = 1; n <= 5; ++n) {
        if (auto c = NullableText(r, "TutorialCharacter_" + std::to_string(n)); c && !c->empty()) {
            s_FtueCharacters.push_back(*c);
        }
        if (auto c = NullableText(r, Key("FirstPlayableCharacter_{0}", n)); c && !c->empty()) {
            s_FirstPlayableCharacters.push_back(*c);
        }
        const std::size_t i = std::size_t(n - 1);
        s_FirstPlayableCharacterLvls[i] = Int(r, Key("FirstPlayableCharacter_Lvl_{0}", n), 1);
        s_FirstPlayableCharacterAbilityLvls[i] = Int(r, Key("FirstPlayableCharacter_Ability_Lvl_{0}", n), 1);
        s_FirstPlayableCharacterPassiveLvls[i] = Int(r, Key("FirstPlayableCharacter_Passive_Lvl_{0}", n), 1);
    }
    s_TutorialFirstID = Text(r, "TutorialFirstID", "Fight1_LoadBattleScene");
    s_TutorialConsumable = Text(r, "TutorialConsumable", "TutorialConsumable");
    s_PlayerRankAfterFtue = Int(r, "PlayerRankAfterFtue", 3);
    // Read as a comma-separated list although the row name is singular. Both block lists drop
    // names the tutorial table does not hold.
    s_FtueLastBlocks = TutorialBlocks(Text(r, "TutorialLastBlock", ""));
    s_FtueBlocks = TutorialBlocks(Text(r, "TutorialBlocks", ""));

    // Notifications, ads, legal and platform.
    s_InactiveTime_1 = Int(r, "InactiveTime_1", 1440);
    s_InactiveTime_2 = Int(r, "InactiveTime_2", 4320);
    s_InactiveTime_3 = Int(r, "InactiveTime_3", 10080);
    s_InactiveTime_4 = Int(r, "InactiveTime_4", 17280);
    s_Notification_IgnoreTime = Int(r, "Notification_IgnoreTime", 1209600);
    m_LocalNote_Energy_PVE_Currency_ID = NullableText(r, "LocalNote_Energy_PVE_Currency_ID");
    m_LocalNote_Energy_PVP_Currency_ID = NullableText(r, "LocalNote_Energy_PVP_Currency_ID");
    s_SidebarLinksAdsPreferred = Flag(r, "SidebarLinksAdsPreferred", false);
    s_AdvertVideoReward = NullableText(r, "AdvertVideoReward");
    s_AdvertVideoCooldownMinutes = Int(r, "AdvertVideoCooldownMinutes", 0);
    m_ChildDirectedAdsAge = RJUtils::LoadInt(r, "ChildDirectedAdsAge");
    s_SocialNetworkMinimumAge = Int(r, "SocialNetworkMinimumAge", 13);
    s_AllowFacebookConnect = Flag(r, "AllowFacebookConnect", true);
    s_ToSVersion = Int(r, "TermOfServiceVersion", -9999);
    s_PermissionsVersion = Int(r, "PermissionsVersion", -9999);
    s_AdjustTrigger_Node1Complete = Text(r, "Adjust_NodeCompleteTrigger_QuestID", "Q_B1_CH1_N3");
    s_AdjustTrigger_FTUECompleteTutorialBlockID =
        Text(r, "AdjustTrigger_FTUECompleteTutorialBlockID", "CheckMissions");
    s_AdjustTrigger_Chapter1Complete = Text(r, "Adjust_Chapter1CompleteTrigger_QuestID", "Q_B1_CH1_N7");
    s_AdjustTrigger_Book11Complete = Text(r, "Adjust_Book1CompleteTrigger_QuestID", "Q_B1_CH5_N8");
    s_AdjustTrigger_PlayerLevel_Tier1 = Int(r, "Adjust_PlayerLevelTrigger_Tier1", 5);
    s_AdjustTrigger_PlayerLevel_Tier2 = Int(r, "Adjust_PlayerLevelTrigger_Tier2", 10);
    s_AdjustTrigger_PlayerLevel_Tier3 = Int(r, "Adjust_PlayerLevelTrigger_Tier3", 15);
    s_TagCooldown = Int(r, "TagCooldown", 5);
    m_SurveyURL = Text(r, "SurveyURL", "");
    m_OTAAssetbaseURL = Text(r, "OTAAssetBaseURL", "");
    m_InternetConnectionWaitSec = Int(r, "InternetConnectionWaitSec", 10);
    m_ForceDisableDebug = Flag(r, "ForceDisableDebug", false);
}

// ---- queries --------------------------------------------------------------------------------------

int MiscParams::GetResurrectionCost(int rarity, int resurrectCount) const {
    // Rarity counts from 1. The price is the base plus the increase once per earlier revive: base
    // 10, increase 5 and a count of 3 give 10 + 3 * 5 = 25. Both lists are checked because the
    // entry is read from each. A rarity outside them costs kNoEntry.
    const int i = rarity - 1;
    if (i < 0 || i >= int(m_ResurrectCost.size()) || i >= int(m_ResurrectCostIncrease.size())) {
        return kNoEntry;
    }
    // In 64 bits and capped: the default entries are the unaffordable value itself.
    const std::int64_t cost =
        std::int64_t(m_ResurrectCost[std::size_t(i)]) +
        std::int64_t(resurrectCount) * std::int64_t(m_ResurrectCostIncrease[std::size_t(i)]);
    // The upper limit is kNoEntry, so a missing base plus one missing increase, twice kNoEntry in
    // the sum, comes back as kNoEntry and not as a wrapped number.
    return int(std::clamp<std::int64_t>(cost, INT32_MIN, kNoEntry));
}

int MiscParams::GetRecoveryFromInjuryCost(int rarity) const {
    return Entry(m_InjuryRecoveryCost, rarity - 1);
}

// Two different fallbacks can come back: 10000 for a rarity in range whose row is missing, and
// kNoEntry for a rarity outside the list.
int MiscParams::GetInjuryMinute(int rarity) const {
    return Entry(m_InjuryMinute, rarity - 1);
}

// Several quest lines share one flag list: Tutorial follows Main, and Special, Event, Recurrent
// and Character all follow the "Mission" rows. A quest line not named in the switch is closed at
// every difficulty, so a new one needs a case here. A difficulty below 0 or past the list is
// closed too.
bool MiscParams::IsDifficultyOpen(int difficulty, QuestLineEnum questLine) const {
    const FlagList* flags = nullptr;
    switch (questLine) {
    case QuestLineEnum::Main:
    case QuestLineEnum::Tutorial:
        flags = &s_DifficultyAvailabilityPVEMain;
        break;
    case QuestLineEnum::Special:
    case QuestLineEnum::Event:
    case QuestLineEnum::Recurrent:
    case QuestLineEnum::Character:
        flags = &s_DifficultyAvailabilityPVEMission;
        break;
    case QuestLineEnum::Daily:
        flags = &s_DifficultyAvailabilityPVEDaily;
        break;
    default:
        return false;
    }
    return difficulty >= 0 && difficulty < int(flags->size()) && (*flags)[std::size_t(difficulty)];
}

// Searches from the most specific source to the least. For SoftCurrency without an entry in the
// map it tries the store items "Conversion_HC_to_SoftCurrency" and "HC_to_SoftCurrency", then
// leaves the choice to the host. An entry in the map settles the answer even when its store row is
// null, so the result has to be tested.
StoreData* MiscParams::GetUpsellForCurrency(std::string_view currencyId) const {
    const std::string id(currencyId);
    if (auto it = s_HCUpsells.find(id); it != s_HCUpsells.end()) {
        return it->second;
    }
    OrvCore::MiscParamsHost& host = OrvCore::GetMiscParamsHost();
    if (StoreData* row = host.FindStoreItem("Conversion_HC_to_" + id)) {
        return row;
    }
    if (StoreData* row = host.FindStoreItem("HC_to_" + id)) {
        return row;
    }
    return host.SmallestHardCurrencyConversion(id);
}

// The argument counts from 0: 0 asks for the one-star requirement and 2 for the three-star one.
// Anything else gives kNoEntry.
int MiscParams::GetStarHPReq(int stars) {
    switch (stars) {
    case 0:
        return s_OneStarHPReq;
    case 1:
        return s_TwoStarHPReq;
    case 2:
        return s_ThreeStarHPReq;
    default:
        return kNoEntry;
    }
}

// An index past either end takes the nearest slot's requirement: with 0, 10 and 20, slot 5 gives
// 20 and slot -1 gives 0. The empty check must come first, as the clamp would otherwise get an
// upper limit of -1, below its lower one.
int MiscParams::GetTrainerSlotRequirement(int slotIndex) {
    const auto& list = s_TrainerSlotPlayerLevelRequirement;
    if (list.empty()) {
        return 0;
    }
    return list[std::size_t(std::clamp(slotIndex, 0, int(list.size()) - 1))];
}

bool MiscParams::IsTrainerSlotLocked(int slotIndex) {
    return IsTrainerSlotLocked(slotIndex, PlayerRankLevel());
}

// A player whose rank equals the requirement has the slot; only a lower rank locks it.
bool MiscParams::IsTrainerSlotLocked(int slotIndex, int playerRankLevel) {
    return playerRankLevel < GetTrainerSlotRequirement(slotIndex);
}

int MiscParams::GetTrainerSlotCount() {
    return GetTrainerSlotCount(PlayerRankLevel());
}

// Counts the open slots among the first three, in any order of requirements. With 0, 10 and 20, a
// rank of 12 opens slots 0 and 1 and gives 2.
int MiscParams::GetTrainerSlotCount(int playerRankLevel) {
    int open = 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (!IsTrainerSlotLocked(slot, playerRankLevel)) {
            ++open;
        }
    }
    return open;
}

int MiscParams::GetPlayerLevelForRequiredTrainerCount(int trainer_count) {
    // Sorts a copy, because the original's positions are slot numbers. In ascending order, entry n
    // - 1 is the lowest rank at which n slots are open: 20, 0, 10 sorts to 0, 10, 20, and a count
    // of 2 gives 10. A count below 1 is treated as 1, and one above the list's size gives the
    // highest requirement.
    std::vector<int> sorted = s_TrainerSlotPlayerLevelRequirement;
    if (sorted.empty()) {
        return 0;
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::size_t(std::clamp(trainer_count - 1, 0, int(sorted.size()) - 1))];
}

// Stored steps are bonuses on top of 1, and entry 0 belongs to a combo of 2. With the built-in
// steps a combo of 3 gives 1.5 and a combo of 5 gives 2.0; longer combos stay at the last step. A
// combo below 2, or an empty list, leaves the damage factor at 1.
float MiscParams::GetMatchComboMultiplier(int comboCount) {
    if (comboCount < 2 || s_ComboMultipliers.empty()) {
        return 1.0f;
    }
    const int index = std::min(comboCount - 2, int(s_ComboMultipliers.size()) - 1);
    return 1.0f + s_ComboMultipliers[std::size_t(index)];
}

template class OrvCore::DataManagerCore<MiscParams, OrvCore::DummyData>;
template class OrvCore::DataManager<MiscParams, OrvCore::DummyData>;
