/*
 * Turns the parameter and value rows of the db_MiscParams.json table into typed settings and
 * derived lists, and answers lookups by setting name. ParseRows gathers the rows into one record,
 * reads it against the list in Settings(), then hands it to ParseTiers and ParseCompound for the
 * numbered key families. Values go to one of two stores, the class-wide one or the table object's
 * own, as the setting's classWide flag says, and the getters choose the same way. ParseCompound
 * sizes several lists from settings already stored, so the plain settings have to be read first.
 * The default spawn row is looked up on demand and forgotten at the next parse that has rows.
 */
#include "collapse/levelgame/MiscParams.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>

#include "campaign/tables/LeagueDataManager.h"
#include "collapse/board/tables/SpawnItemsDataManager.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/ReaderErrors.h"
#include "core/RJUtils.h"
#include "core/data/MiscParamsHost.h"
#include "core/data/TableInstance.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"

// Explicit instantiations, so the member code of both base templates for this row type is
// generated in this translation unit. They stand outside GXProto because an explicit instantiation
// has to be in a namespace that encloses the template's own.
template class OrvCore::DataManagerCore<GXProto::MiscParams, GXProto::DummyData>;
template class OrvCore::DataManager<GXProto::MiscParams, GXProto::DummyData>;

namespace GXProto {

namespace {

using OrvCore::RJUtils;
using Record = Engine::Json::Object;
using K = MiscParams::Kind;

// Builds the keys of numbered families: prefix "ResurrectCost_", 2 and suffix "Star" give
// "ResurrectCost_2Star", while "CoinBucketSize" and 1 give "CoinBucketSize1". The number is
// written without leading zeros.
std::string Key(std::string_view prefix, int n, std::string_view suffix = {}) {
    std::string key(prefix);
    key += std::to_string(n);
    key += suffix;
    return key;
}

// Splits at commas and trims each piece, keeping empty ones: "a, b," gives "a", "b" and "". The
// result therefore holds at least one piece, and an empty text gives one empty piece; a caller
// that wants an empty list for an empty text must test the text first.
std::vector<std::string> TrimmedPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For the last piece comma is npos, so the length is far too large; substr cuts it down to
        // what is left of the text.
        pieces.push_back(std::string(Engine::Trim(text.substr(start, comma - start))));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        start = comma + 1;
    }
}

// A whole number in the text, or 0 (the tiers' counts and bonus amounts).
int IntOrZero(std::string_view text) {
    // from_chars skips no leading blanks, so the text is trimmed first.
    text = Engine::Trim(text);
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text and fit an int: " 12 " gives 12, while "12x", an empty
    // text and an overflowing number give 0.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

// A bought-move key's text: present and not empty, else none; a value that is no text is an error.
std::optional<std::string> TierText(const Record& r, const std::string& key) {
    const Engine::Json::Value* v = r.if_contains(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        throw OrvCore::InvalidCastException(key + " must hold a text");
    }
    std::string text(v->get_string());
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

// The amount of a currency amount text ("SoftCurrency:500"), else the integer reader's answer:
// the game-wide table keeps such a setting as a currency amount, this one as its number.
int IntOrAmount(const Record& r, const char* key, int defaultValue) {
    // A text without a colon, like a value that is no text, goes to the plain integer read at the
    // end.
    if (const Engine::Json::Value* v = r.if_contains(key); v && v->is_string()) {
        const std::string_view text = v->get_string();
        if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
            // The part after the last colon is put in a one-entry record under the same key, so
            // "SoftCurrency:500" is read as "500" by the same LoadInt, with the same default, as a
            // plain number.
            Record amount;
            amount.emplace(key, Engine::Json::Value(std::string(text.substr(colon + 1))));
            return RJUtils::LoadInt(amount, key, defaultValue);
        }
    }
    return RJUtils::LoadInt(r, key, defaultValue);
}

// Reads one setting by its kind. The default's type has to match the kind, because std::get throws
// on a variant that holds another type; ParseRows then reports that under the setting's key.
MiscParams::Value Read(const Record& r, const MiscParams::Setting& s) {
    switch (s.kind) {
    case K::Int: return RJUtils::LoadInt(r, s.key, std::get<int>(s.defaultValue));
    case K::IntOrAmount: return IntOrAmount(r, s.key, std::get<int>(s.defaultValue));
    // An absent key gives 0 here, and the default from the settings list is not consulted.
    case K::OptionalInt: return r.contains(s.key) ? RJUtils::LoadInt(r, s.key, 0) : 0;
    // The table holds whole percents: 25 becomes 0.25. The conversion to float comes before the
    // division, so the fraction is kept.
    case K::Percent: return float(RJUtils::LoadInt(r, s.key, 0)) / 100.0f;
    case K::Float: return RJUtils::LoadFloat(r, s.key, std::get<float>(s.defaultValue));
    // No default is passed on; the 0.0f in the settings list of such an entry just gives the value
    // its type.
    case K::RequiredFloat: return RJUtils::LoadFloat(r, s.key);
    case K::Bool: return RJUtils::LoadBool(r, s.key, std::get<bool>(s.defaultValue));
    case K::Text: return RJUtils::LoadString(r, s.key, std::get<std::string>(s.defaultValue));
    }
    // Reached just for a kind outside the cases above, since each of them returns.
    return 0;
}

} // namespace

// ---- the plain settings ------------------------------------------------------------------------

const std::vector<MiscParams::Setting>& MiscParams::Settings() {
    using S = Setting;
    // An entry gives the name the getters use, the table's key, the kind, the default and the
    // class-wide flag. Name and key can differ: "DifficultyTypeCount" is read from the key
    // "DifficultyTypeMax". The default fixes the type SetClassValue accepts, so a text default is
    // spelled as std::string and a float one with an f. The list is built at the first call and
    // lasts until the program ends, so pointers to its entries stay valid.
    static const std::vector<Setting> settings = {
        S{"BuyMoveValue", "BuyMoveValue", K::Int, 0, false},
        S{"WrestlerRarityMax", "WrestlerRarityMax", K::Int, 10, false},
        S{"XPRatio", "XPRatio", K::Int, 150, false},
        S{"StartingLoadoutCount", "StartingLoadoutCount", K::Int, 1, false},
        S{"ReviveCost", "ReviveCost", K::Int, 1, false},
        S{"SecondsPerStaminaPVE", "SecondsPerStaminaPVE", K::Int, 1, false},
        S{"StaminaRefillCostPVE", "StaminaRefillCostPVE", K::Int, 1, false},
        S{"StartingStaminaPointPVE", "StartingStaminaPointPVE", K::Int, 1, false},
        S{"SecondsPerStaminaPVP", "SecondsPerStaminaPVP", K::Int, 1, false},
        S{"StaminaRefillCostPVP", "StaminaRefillCostPVP", K::Int, 1, false},
        S{"MaxPVPStamina", "MaxPVPStamina", K::Int, 1, false},
        S{"PVPStaminaCostPerMatch", "PVPStaminaCostPerMatch", K::Int, 1, false},
        S{"SpecialQuestPreviewHours", "SpecialQuestPreviewHours", K::Int, 0, false},
        S{"SpecialQuestExpiredHours", "SpecialQuestExpiredHours", K::Int, 0, false},
        S{"DailyPvEQuestPreviewHours", "DailyPvEQuestPreviewHours", K::Int, 0, false},
        S{"FiveMatchAIPriority", "FiveMatchAIPriority", K::Int, 0, true},
        S{"PVPCostToFindNewMatch", "PVPCostToFindNewMatch", K::Int, 0, false},
        S{"PVPFameForVictory", "PVPFameForVictory", K::Int, 0, false},
        S{"PVPFameBonusWinStreak", "PVPFameBonusWinStreak", K::Int, 0, false},
        S{"PVPFameForLostPerPin", "PVPFameForLostPerPin", K::Int, 0, false},
        S{"PVPStarCountThresholdForTurnCount", "PVPStarCountThresholdForTurnCount", K::Int, 0, false},
        S{"MissionRushCost", "MissionRushCost", K::Int, 50, false},
        S{"PVPAILevel", "PVPAILevel", K::Int, 0, true},
        S{"DailyGachaRespawnMin", "DailyGachaRespawnMin", K::Int, 0, false},
        S{"InternetConnectionWaitSec", "InternetConnectionWaitSec", K::Int, 10, false},
        S{"StartingAmountHardCurrency", "StartingAmountHardCurrency", K::Int, 0, false},
        S{"StartingAmountSoftCurrency", "StartingAmountSoftCurrency", K::Int, 0, false},
        S{"PinBarMovementMultiplierNoHealth", "PinBarMovementMultiplierNoHealth", K::Int, 0, false},
        S{"OneLootDropReq", "OneLootDropReq", K::Int, 0, true},
        S{"TwoLootDropReq", "TwoLootDropReq", K::Int, 0, true},
        S{"ThreeLootDropReq", "ThreeLootDropReq", K::Int, 0, true},
        S{"DailyPvEQuestCount", "DailyPvEQuestCount", K::Int, 4, true},
        S{"AutoAbilityChargeUpAmount", "AutoAbilityChargeUpAmount", K::Int, 1, true},
        S{"TPSoftValue", "TPSoftValue", K::Int, 0, false},
        S{"HealthPackBankMax", "HealthPackBankMax", K::Int, 5, false},
        S{"HealthPackBankMin", "HealthPackBankMin", K::Int, 5, false},
        S{"HealthPackBankCost", "HealthPackBankCost", K::Int, 1, false},
        S{"HealthPackBankPerPurchase", "HealthPackBankPerPurchase", K::Int, 5, false},
        S{"AllianceCreateCost", "AllianceCreateCost", K::IntOrAmount, 12000, false},
        S{"FactionJoinRequestBlockMin", "FactionJoinRequestBlockMin", K::Int, 1440, false},
        S{"TrainerBuildShareBlockMin", "TrainerBuildShareBlockMin", K::Int, 10, false},
        S{"TPTransferPercentage", "TPTransferPercentage", K::Int, 10, false},
        S{"ForcedNumberOfLootGemsBroken", "ForcedNumberOfLootGemsBroken", K::Int, -1, false},
        S{"StarChestOpenCount", "StarChestOpenCount", K::Int, 20, false},
        S{"LevelChestReach", "LevelChestReach", K::Int, 10, false},
        S{"HealthPackHealAmount", "HealthPackHealAmount", K::Int, 4000, true},
        S{"HealthPackRemoveInjuryCost", "HealthPackRemoveInjuryCost", K::Int, 1, true},
        S{"ConsumableUsageLimitPerType", "ConsumableUsageLimitPerType", K::Int, 10, true},
        S{"AdvertVideoCooldownMinutes", "AdvertVideoCooldownMinutes", K::Int, 0, true},
        S{"TrainerSlotsMax", "TrainerSlotsMax", K::Int, 0, true},
        S{"PlayerSideTrainerTalentMax", "PlayerSideTrainerTalentMax", K::Int, 10000, true},
        S{"GantrekGearSlotCount", "GantrekGearSlotCount", K::Int, 6, true},
        S{"GantrekLevelGraceProgressionCap", "GantrekLevelGraceProgressionCap", K::Int, 20, true},
        S{"PlayerRankAfterFtue", "PlayerRankAfterFtue", K::Int, 3, true},
        S{"MissionCountForRatingRequestTrigger", "MissionCountForRatingRequestTrigger", K::Int, 4, true},
        S{"PowerMax_FromLevel", "PowerMax_FromLevel", K::Int, 100, true},
        S{"PowerMax_FromMove", "PowerMax_FromMove", K::Int, 100, true},
        S{"Power_MaxMoveLevelForCalc", "Power_MaxMoveLevelForCalc", K::Int, 10, true},
        S{"Power_MaxGearLevelForCalc", "Power_MaxGearLevelForCalc", K::Int, 10, true},
        S{"Power_MoveEquipMax", "Power_MoveEquipMax", K::Int, 3, true},
        S{"PVPRefreshTime", "PVPRefreshTime", K::Int, 600, true},
        S{"TagCooldown", "TagCooldown", K::Int, 5, true},
        S{"DailyMissionResetTimeInUTC", "DailyMissionResetTimeInUTC", K::Int, 0, true},
        S{"SocialNetworkMinimumAge", "SocialNetworkMinimumAge", K::Int, 13, true},
        S{"EndingAmountSoftCurrency", "EndingAmountSoftCurrency", K::Int, 0, true},
        S{"EndingAmountHardCurrency", "EndingAmountHardCurrency", K::Int, 0, true},
        S{"EndingAmountXP", "EndingAmountXP", K::Int, 0, true},
        S{"InactiveTime_1", "InactiveTime_1", K::Int, 1440, true},
        S{"InactiveTime_2", "InactiveTime_2", K::Int, 4320, true},
        S{"InactiveTime_3", "InactiveTime_3", K::Int, 10080, true},
        S{"InactiveTime_4", "InactiveTime_4", K::Int, 17280, true},
        S{"Notification_IgnoreTime", "Notification_IgnoreTime", K::Int, 1209600, true},
        S{"WeaponEffectCheckArrayLength", "WeaponEffectCheckArrayLength", K::Int, 3, true},
        S{"LowMoveValue", "LowMoveValue", K::Int, 5, true},
        S{"FightCardTicketMin", "FightCardTicketMin", K::OptionalInt, 0, true},
        S{"FightCardTicketMax", "FightCardTicketMax", K::OptionalInt, 0, true},
        S{"SellPercentageofXP", "SellPercentageofXP", K::Percent, 0.0f, false},
        S{"SellPercentageofTP", "SellPercentageofTP", K::Percent, 0.0f, false},
        S{"HealthBarMult", "HealthBarMult", K::Float, 1.0f, false},
        S{"InjuredStateRecoveryModifier", "InjuredStateRecoveryModifier", K::Float, 3.0f, false},
        S{"LowHealthDamageMultiplierThreshold", "LowHealthDamageMultiplierThreshold", K::Float, 0.0f, false},
        S{"MedHealthDamageMultiplierThreshold", "MedHealthDamageMultiplierThreshold", K::Float, 0.0f, false},
        S{"HighHealthDamageMultiplierThreshold", "HighHealthDamageMultiplierThreshold", K::Float, 0.0f, false},
        S{"DamageMultiplierLowHealth", "DamageMultiplierLowHealth", K::Float, 0.0f, false},
        S{"DamageMultiplierMedHealth", "DamageMultiplierMedHealth", K::Float, 0.0f, false},
        S{"DamageMultiplierHighHealth", "DamageMultiplierHighHealth", K::Float, 0.0f, false},
        S{"FightCardLowestTalentMod", "FightCardLowestTalentMod", K::Float, 0.9f, true},
        S{"FightCardModifierAdjustment", "FightCardModifierAdjustment", K::Float, 0.05f, true},
        S{"HealthPackBankRatio", "HealthPackBankRatio", K::Float, 0.5f, false},
        S{"DesperateBuyGemConversionInitialDelay", "DesperateBuyGemConversionInitialDelay", K::Float, 1.5f, false},
        S{"DuplicateWeaponXPMultiplier", "DuplicateWeaponXPMultiplier", K::Float, 1.5f, true},
        S{"BattlePrepHealthWarning", "BattlePrepHealthWarning", K::RequiredFloat, 0.0f, true},
        S{"BattlePrepTalentWarning", "BattlePrepTalentWarning", K::RequiredFloat, 0.0f, true},
        S{"ForceDisableDebug", "ForceDisableDebug", K::Bool, false, false},
        S{"AutoAbilityChargeUpFinisherOnly", "AutoAbilityChargeUpFinisherOnly", K::Bool, false, true},
        S{"HPRecoveryScalingWithHP", "HPRecoveryScalingWithHP", K::Bool, false, true},
        S{"SidebarLinksAdsPreferred", "SidebarLinksAdsPreferred", K::Bool, false, true},
        S{"AllowFacebookConnect", "AllowFacebookConnect", K::Bool, true, true},
        S{"AllianceCarousel_CarouselID", "AllianceCarousel_CarouselID", K::Text, std::string(), false},
        S{"DailyGachaCurrencyName", "DailyGachaCurrencyName", K::Text, std::string(), false},
        S{"SurveyURL", "SurveyURL", K::Text, std::string(), false},
        S{"NoTP_SellItem_ID", "NoTP_SellItem_ID", K::Text, std::string(), false},
        S{"NoToken_SellItem_ID", "NoToken_SellItem_ID", K::Text, std::string(), false},
        S{"LevelChestReward", "LevelChestReward", K::Text, std::string(), false},
        S{"AdvertVideoReward", "AdvertVideoReward", K::Text, std::string("HardCurrency:1"), true},
        S{"GrabBagUpSell_Consumable", "GrabBagUpSell_Consumable", K::Text, std::string("Consumables_Bag_High"), false},
        S{"TutorialFirstID", "TutorialFirstID", K::Text, std::string("Fight1_v2_LoadBattleScene"), true},
        S{"TutorialConsumable", "TutorialConsumable", K::Text, std::string("TutorialConsumable"), true},
        S{"Upsell_HealthPack", "Upsell_HealthPack", K::Text, std::string("Conversion_HC_to_HP_1"), true},
        S{"Upsell_SimTicket", "Upsell_SimTicket", K::Text, std::string("Conversion_HC_to_SimTickets"), true},
        S{"WeaponCacheLimitExpandCurrency", "WeaponCacheLimitExpandCurrency", K::Text, std::string("HardCurrency"), true},
        S{"DefaultSpawnGem", "DefaultSpawnGem", K::Text, std::string(), true},
        S{"AbilityRevealRarityMax", "MoveRevealRarityMax", K::Int, 5, false},
        S{"HealRequestSlotCount", "HelpCount", K::Int, 0, false},
        S{"PVE_OnboardingCarousel_DeleteLevel", "PVE_OnBoardingCarousel_DeleteLevel", K::Int, 5, false},
        S{"PVE_OnboardingCarousel_CarouselID", "PVE_OnBoardingCarousel_EventCarousel_ID", K::Text, std::string(), false},
        S{"DifficultyTypeCount", "DifficultyTypeMax", K::Int, 3, true},
        S{"QuestResultStarCount", "QuestStarCountMax", K::Int, 3, true},
        S{"OTAAssetbaseURL", "OTAAssetBaseURL", K::Text, std::string(), false},
        S{"OneStarHPReq", "1StarHPReq", K::Int, 0, true},
        S{"TwoStarHPReq", "2StarHPReq", K::Int, 0, true},
        S{"ThreeStarHPReq", "3StarHPReq", K::Int, 0, true},
        S{"DurationAsOnline", "PlayerHeartbeatDurationAsOnline", K::Int, 300, false},
        S{"FactionFeudAILevel", "FW_AILevel", K::Int, 0, false},
        S{"GrabBagID_TP_Upsell_Default", "GrabBagUpSell_TP_Default", K::Text, std::string("TokenBag_Low"), false},
        S{"GrabBagID_Token_Upsell_Default", "GrabBagUpSell_Token_Default", K::Text, std::string("TokenBag_Low"), false},
        S{"PubnubGlobalChannelInitialPull", "PubnubGlobalChannel_InitialPull", K::Int, 9, true},
        S{"PubnubGlobalChannelSubsequentPull", "PubnubGlobalChannel_SubsequentPull", K::Int, 9, true},
        S{"PubnubFactionChannelInitialPull", "PubnubFactionChannel_InitialPull", K::Int, 9, true},
        S{"PubnubFactionChannelSubsequentPull", "PubnubFactionChannel_SubsequentPull", K::Int, 9, true},
        S{"PubnubFactionFeudChannelInitialPull", "PubnubFactionFeudChannel_InitialPull", K::Int, 9, true},
        S{"PubnubFactionFeudChannelSubsequentPull", "PubnubFactionFeudChannel_SubsequentPull", K::Int, 9, true},
        S{"OfferPriorityDropCountWhenSeen", "OfferPriorityDropNumber", K::Int, 100, true},
        S{"LeanPlumOfferUA_UpdateInterval", "LeanPlumOfferUAUpdateInterval", K::Int, 5, true},
        S{"GantrekAbilityUpgradeTokenTierCount", "GantrekAbilityUpgradeTierCount", K::Int, 6, true},
        S{"FtueCharacter1", "TutorialCharacter_1", K::Text, std::string("Character_1"), true},
        S{"FtueCharacter2", "TutorialCharacter_2", K::Text, std::string("Character_2"), true},
        S{"FtueCharacter3", "TutorialCharacter_3", K::Text, std::string("Character_3"), true},
        S{"Power_MaxLevelForCalc", "Power_MaxLevelForCalcFromLevel", K::Int, 120, true},
        S{"Upsell_PVPReplalyToken", "Upsell_PvpReplayTicket", K::Text, std::string("Conversion_HC_to_PVPReplayToken"), true},
        S{"CharacterUnlock_DefaultCurrency", "CharacterUnlockDefaultCurrency", K::Text, std::string("SoftCurrency"), true},
        S{"CharacterProgression_DefaultCurrency", "CharacterProgressionDefaultCurrency", K::Text, std::string("SoftCurrency"), true},
        S{"VarianceModifier", "BaseVarianceModifier", K::Float, 0.05f, true},
        S{"_DefaultSpawnItemsStr", "DefaultSpawnTable", K::Text, std::string(), true},
    };
    return settings;
}

namespace {
// Searches by the getters' name, not the table's key: "QuestResultStarCount" is found,
// "QuestStarCountMax" is not. Null means there is no such setting.
const MiscParams::Setting* SettingNamed(std::string_view name) {
    for (const MiscParams::Setting& s : MiscParams::Settings()) {
        if (name == s.name) {
            return &s;
        }
    }
    return nullptr;
}
} // namespace

// Names the tables this one depends on. ParseCompound walks the currency rows itself to find their
// upsells, so the currency table must stay in this list.
MiscParams::MiscParams() {
    AddDependency(CurrencyDataManager::Instance());
    AddDependency(StoreDataManager::Instance());
    AddDependency(LeagueDataManager::Instance());
}

std::string MiscParams::BuildFilePath() { return OrvCore::DataTables::BlueprintPath("db_MiscParams.json"); }

namespace {
// Finds the setting, then its value in the store that its class-wide flag selects. An unknown
// name, a setting not yet stored and a value of another type all give an empty T (0, false or an
// empty text), not the default from the settings list.
template <class T> const T& ValueOf(std::string_view name) {
    // Static, because a reference to it is returned and has to outlive the call.
    static const T none{};
    const MiscParams::Setting* s = SettingNamed(name);
    if (!s) {
        return none;
    }
    // Per-table settings read through the table object, which is made on first use.
    const auto& values = s->classWide ? MiscParams::ClassValues() : MiscParams::Instance().TableValues();
    const auto it = values.find(name);
    // The type must match exactly, with no conversion: asking for the int of a percent or float
    // setting gives 0.
    if (it == values.end() || !std::holds_alternative<T>(it->second)) {
        return none;
    }
    return std::get<T>(it->second);
}
} // namespace

int MiscParams::GetInt(std::string_view name) { return ValueOf<int>(name); }
float MiscParams::GetFloat(std::string_view name) { return ValueOf<float>(name); }
bool MiscParams::GetBool(std::string_view name) { return ValueOf<bool>(name); }
// The reference leads into the store, so a later parse or SetClassValue can change the text behind
// it; copy the text to keep it.
const std::string& MiscParams::GetText(std::string_view name) { return ValueOf<std::string>(name); }

// Replaces one class-wide value until the next parse that has rows writes it again. It refuses,
// with false and no change, an unknown name, a per-table setting and a value of another type than
// the default's. Lists sized from a setting during a parse keep their size: a new
// "TrainerSlotsMax" does not resize the slot requirements.
bool MiscParams::SetClassValue(std::string_view name, Value value) {
    const Setting* s = SettingNamed(name);
    if (!s || !s->classWide || value.index() != s->defaultValue.index()) {
        return false;
    }
    s_values[s->name] = std::move(value);
    return true;
}

// Parses the whole table. Rows that no plain setting names stay in the record, where ParseTiers
// and ParseCompound look for their own keys.
void MiscParams::ParseRows(const Engine::Json::Array& rows) {
    // No rows means no change: earlier values, lists and the remembered spawn row all stay.
    if (rows.empty()) {
        return;
    }
    Record r;
    for (const Engine::Json::Value& element : rows) {
        const Record* row = element.is_object() ? &element.as_object() : nullptr;
        const std::string name = RJUtils::LoadString(row, "Parameter", "");
        // A row without a "Value" counts as one holding an empty text, so its key is still present
        // in the record.
        const Engine::Json::Value* value = row ? row->if_contains("Value") : nullptr;
        // emplace does not overwrite, so a false second result means the name came twice. That
        // stops the load, where a plain assignment would silently let the last row win.
        if (!r.emplace(name, value ? *value : Engine::Json::Value("")).second) {
            throw OrvCore::ArgumentException("An item with the same key has already been added. Key: " + name);
        }
    }
    // Goes through the settings, not the rows, so a setting whose row is absent still gets a
    // value, or an error, from its reader.
    for (const Setting& s : Settings()) {
        Value v;
        try {
            v = Read(r, s);
        } catch (const std::exception& error) {
            // The reader's message quotes the value; the load's report also names the key.
            throw OrvCore::FormatException(std::string(s.key) + ": " + error.what());
        }
        (s.classWide ? s_values : values_)[s.name] = std::move(v);
    }
    // ParseCompound makes difficulty lists of this size and writes their first element, which
    // needs at least one.
    if (GetInt("DifficultyTypeCount") < 1) {
        throw OrvCore::ArgumentException("DifficultyTypeMax must be 1 or more, not " +
                                         std::to_string(GetInt("DifficultyTypeCount")));
    }
    // The count becomes an unsigned list size in ParseCompound, where a negative number would turn
    // into a huge one. Zero is fine and gives an empty list.
    if (GetInt("TrainerSlotsMax") < 0) {
        throw OrvCore::ArgumentException("TrainerSlotsMax must be 0 or more");
    }
    // Both run after the loop above, since ParseCompound takes its list sizes from the settings
    // just stored.
    ParseTiers(r);
    ParseCompound(r);
    // The remembered row belongs to the previous id; clearing it makes GetDefaultSpawnItems look
    // up the id just read.
    s_defaultSpawnItems = nullptr;
}

// Reads the coin buckets and the bought-move tiers. The lists are made anew here, so nothing from
// an earlier parse is left in them.
void MiscParams::ParseTiers(const Record& r) {
    coinBuckets_.emplace();
    for (int n = 1; n <= 9; ++n) {
        const std::string size = Key("CoinBucketSize", n), value = Key("CoinBucketValue", n);
        // Buckets end at the first number that lacks its size or its value: with 1, 2 and 4
        // complete, just 1 and 2 are kept.
        if (!r.contains(size) || !r.contains(value)) {
            break;
        }
        const auto read = [&](const std::string& key) {
            const Engine::Json::Value& v = r.at(key);
            // An empty text stands for -1 without asking the integer reader. The bucket is kept
            // all the same, so those after it hold their positions.
            return v.is_string() && v.get_string().empty() ? -1 : RJUtils::LoadInt(r, key, -1);
        };
        coinBuckets_->emplace_back(read(size), read(value));
    }
    buyMoveCosts_.emplace();
    buyMoveCounts_.emplace();
    buyMoveDrops_.emplace();
    // Declared outside the loop on purpose, because bonuses add up from tier to tier. If tier 1
    // gives 1 of an item, tier 2 nothing and tier 3 gives 2, the stored totals are 1, 1 and 3.
    BuyMoveBonusEntry tier;
    for (int n = 1; n <= 10; ++n) {
        // Unlike the coin buckets, a missing or empty tier does not end the loop. Costs and counts
        // are stored without gaps, so with costs 1 and 3 alone the third tier's cost sits at index
        // 1.
        if (auto cost = TierText(r, Key("BuyMoveCost", n))) {
            buyMoveCosts_->push_back(std::make_shared<RewardEntry>(*cost));
        }
        if (auto count = TierText(r, Key("BuyMoveCount", n))) {
            buyMoveCounts_->push_back(IntOrZero(*count));
        }
        if (auto bonus = TierText(r, Key("BuyMoveAdditionalBonus", n))) {
            for (const std::string& piece : TrimmedPieces(*bonus)) {
                const std::size_t colon = piece.find(':');
                // Without a colon the length is npos and the whole piece is the name.
                const std::string name(Engine::Trim(std::string_view(piece).substr(0, colon)));
                const auto item = Engine::ParseEnum<BasicDropItem>(name);
                // A name that is no drop item, None, and items numbered outside 0 to 3 are passed
                // over without an error; the other pieces of the text still count.
                if (!item || *item == BasicDropItem::None || int(*item) < 0 || int(*item) > 3) {
                    continue;
                }
                // A bare name counts as 1. After a colon the number decides, and text that is no
                // whole number gives 0: "Rocket" adds 1, "Rocket:3" adds 3, "Rocket:x" adds 0.
                tier.AccumulateItem(*item, colon == std::string::npos ? 1 : IntOrZero(piece.substr(colon + 1)));
            }
        }
        // Stores a copy of the totals so far for each of the ten tiers, even one without a bonus,
        // so index n - 1 is tier n here.
        buyMoveDrops_->push_back(tier);
    }
}

// Reads the settings made of several keys or needing more than a plain read. Most lists are
// refilled from scratch; the currency upsells are the exception and keep what they have.
void MiscParams::ParseCompound(const Record& r) {
    // A negative maximum counts as 0, which leaves the four lists empty instead of asking for a
    // huge size.
    const int rarities = std::max(0, GetInt("WrestlerRarityMax"));
    resurrectCost_.assign(std::size_t(rarities), 0);
    resurrectCostIncrease_.assign(std::size_t(rarities), 0);
    injuryRecoveryCost_.assign(std::size_t(rarities), 0);
    injuryMinute_.assign(std::size_t(rarities), 0);
    for (int n = 1; n <= rarities; ++n) {
        // Stars count from 1 and the lists from 0: "InjuryCost_3Star" lands at index 2.
        const std::size_t i = std::size_t(n - 1);
        resurrectCost_[i] = RJUtils::LoadInt(r, Key("ResurrectCost_", n, "Star"), kNoEntry);
        resurrectCostIncrease_[i] = RJUtils::LoadInt(r, Key("ResurrectCostIncrease_", n, "Star"), kNoEntry);
        injuryRecoveryCost_[i] = RJUtils::LoadInt(r, Key("InjuryCost_", n, "Star"), kNoEntry);
        // The default here is a number of minutes, 10000, not the kNoEntry mark that the three
        // costs use.
        injuryMinute_[i] = RJUtils::LoadInt(r, Key("InjuryTimeInMin_", n, "Star"), 10000);
    }
    const char* words[] = {"One", "Two", "Three"};
    // Defaults for the loot box bonuses 1, 2 and 3, in that order.
    static constexpr int kHealBonus[] = {2, 3, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        pvpFameDropReq_[i] = RJUtils::LoadInt(r, std::string(words[i]) + "PVPDropReq", 0);
        pvpFameDropBonuses_[i] = RJUtils::LoadInt(r, std::string(words[i]) + "PVPFameDropBonus", 0);
        lootBoxHealBonus_[i] = RJUtils::LoadInt(r, Key("FW_LootBoxHealBonus_", int(i) + 1), kHealBonus[i]);
    }
    s_ticketRestoreDate = ParseTicketDate(RJUtils::TryLoadString(r, "TicketRestoreDate"),
                                          OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()));

    const int difficulties = GetInt("DifficultyTypeCount");
    for (auto* list : {&s_difficultyMain, &s_difficultyMission, &s_difficultyDaily}) {
        list->assign(std::size_t(difficulties), false);
        // The first difficulty is on in all three lists and has no key of its own. front() needs a
        // list that is not empty, which the check in ParseRows has ensured.
        list->front() = true;
    }
    // The key's number is the index itself, with no shift: with 3 difficulties the keys numbered 1
    // and 2 are read, into slots 1 and 2.
    for (int n = 1; n < difficulties; ++n) {
        s_difficultyMain[std::size_t(n)] = RJUtils::LoadBool(r, Key("Difficulty_", n, "_PVE_Regular"), false);
        s_difficultyMission[std::size_t(n)] = RJUtils::LoadBool(r, Key("Difficulty_", n, "_PVE_Mission"), false);
        s_difficultyDaily[std::size_t(n)] = RJUtils::LoadBool(r, Key("Difficulty_", n, "_PVE_Daily"), false);
    }

    // One slot per board gem type; the six colours by their sprite-holder index.
    grabBagTPUpsell_.assign(25, std::nullopt);
    // Slots that belong to none of the six colours stay empty in both lists, so a reader must test
    // a slot before using it.
    grabBagTokenUpsell_.assign(25, std::nullopt);
    for (GemType colour : {GemType::Black, GemType::Blue, GemType::Green, GemType::Purple, GemType::Red, GemType::Yellow}) {
        // The slot is used below without a bounds check, so the index of each of these colours has
        // to lie between 0 and 24.
        const int slot = SharedSpritesHolderGX::GetGemTypeIndex(colour, true);
        const std::string name = Engine::EnumToString(colour);
        grabBagTPUpsell_[std::size_t(slot)] = RJUtils::LoadString(r, "GrabBagUpSell_TP_" + name, "TPBag_Mid");
        grabBagTokenUpsell_[std::size_t(slot)] = RJUtils::LoadString(r, "GrabBagUpSell_Token_" + name, "TokenBag_Low");
    }

    const std::string modifier = RJUtils::LoadString(r, "GenericSubmissionDefaultReplacementGemModifier", "Injured");
    const auto parsed = Engine::ParseEnum<GemModifier>(modifier);
    // The fallback name "Injured" passes through this check too. If the modifier were renamed in
    // the enum, a table without this key would stop loading here.
    if (!parsed) {
        throw OrvCore::ArgumentException("GenericSubmissionDefaultReplacementGemModifier names no gem modifier: " +
                                         modifier);
    }
    s_replacementModifier = *parsed;
    for (auto [key, param] :
         {std::pair{"GenericSubmissionDefaultReplacementGemModifierParam1", &s_replacementModifierParam1},
          std::pair{"GenericSubmissionDefaultReplacementGemModifierParam2", &s_replacementModifierParam2}}) {
        bool damage = false; // a modifier parameter is never damage
        *param = AbilityValueParser::ParseValData(RJUtils::LoadString(r, key, ""), damage);
    }
    s_trainerSlotRequirement.assign(std::size_t(GetInt("TrainerSlotsMax")), 0);
    boostIds_ = TrimmedPieces(RJUtils::LoadString(r, "TBoost_ID_List", "Boost_Champion_Major,Boost_Challenger_Minor"));
    s_firstPlayable.clear();
    for (int n = 1; n <= 5; ++n) {
        std::string id = RJUtils::LoadString(r, Key("FirstPlayableCharacter_", n), "Character_" + std::to_string(n));
        // An id that reads as empty is left out and the later ones move up, so the list can be
        // shorter than five and a position need not match the key's number.
        if (!id.empty()) {
            s_firstPlayable.push_back(std::move(id));
        }
    }
    const std::string weapons = RJUtils::LoadString(r, "DefaultWeaponsR2", "");
    // The test is needed because TrimmedPieces turns an empty text into one empty piece, which
    // would look like a weapon without an id.
    s_defaultWeaponsR2 = weapons.empty() ? std::vector<std::string>{} : TrimmedPieces(weapons);
    s_ftueLastBlocks = TrimmedPieces(RJUtils::LoadString(r, "TutorialLastBlock", "Backstage4"));

    // Power ranges: the values of 1 or more of each key family, paired by position.
    std::vector<int> lists[4];
    const char* prefixes[] = {"PowerMax_FromLevel_", "PowerMin_FromLevel_", "PowerMax_FromMove_", "PowerMin_FromMove_"};
    for (int n = 1; n <= 19; ++n) {
        for (int k = 0; k < 4; ++k) {
            // Missing stars read as 0 and are skipped, so values pair by their order within a
            // family, not by star number. If all four families skip the same star, the pairs still
            // match.
            if (const int v = RJUtils::LoadInt(r, Key(prefixes[k], n, "Star"), 0); v >= 1) {
                lists[k].push_back(v);
            }
        }
    }
    for (int k = 1; k < 4; ++k) {
        // The first family sets the number of ranges and the loop below indexes the other three by
        // it, so a shorter one must stop the load. Extra values in the others are ignored.
        if (lists[k].size() < lists[0].size()) {
            throw OrvCore::ArgumentException(std::string(prefixes[k]) + " has fewer values than PowerMax_FromLevel_");
        }
    }
    s_powerRangeLevel.clear();
    s_powerRangeMove.clear();
    for (std::size_t j = 0; j < lists[0].size(); ++j) {
        // The minimum goes first: lists 1 and 3 hold the minimums, 0 and 2 the maximums.
        s_powerRangeLevel.emplace_back(std::any(lists[1][j]), std::any(lists[0][j]));
        s_powerRangeMove.emplace_back(std::any(lists[3][j]), std::any(lists[2][j]));
    }

    // Upsells by store row id. The map outlives a parse: a currency mapped once keeps its row.
    for (const CurrencyData* currency : CurrencyDataManager::Instance().GetDatabase()) {
        // Passes over null rows, the hard currency itself, and currencies that an earlier parse
        // has mapped.
        if (!currency || currency->ID() == "HardCurrency" || s_hcUpsells.contains(currency->ID())) {
            continue;
        }
        // A missing or empty text leaves the currency unmapped, so a later parse can still give it
        // a row.
        if (auto upsell = RJUtils::TryLoadString(r, "Upsell_" + currency->ID()); upsell && !upsell->empty()) {
            s_hcUpsells[currency->ID()] = *upsell;
        }
    }
    OrvCore::MiscParamsHost& host = OrvCore::GetMiscParamsHost();
    // One lasting parent row: a fresh row per parse would leave earlier costs with a dead parent.
    static DummyData costOwner;
    s_pvpReplayCost = host.ReadItemList(&costOwner, RJUtils::LoadString(r, "PVP_ReplayCost", "HardCurrency:100"));
    // Five slots, of which just 1 and 2 are filled below, from the keys for loot 2 and loot 3.
    // Slots 0, 3 and 4 stay null, so a reader has to test for that.
    s_lootOpenCost.assign(5, nullptr);
    s_lootOpenCost[1] = host.ReadItemList(&costOwner, RJUtils::LoadString(r, "Loot2OpenCost", "HardCurrency:100"));
    s_lootOpenCost[2] = host.ReadItemList(&costOwner, RJUtils::LoadString(r, "Loot3OpenCost", "HardCurrency:100"));

    // Combo multipliers: running sums from a combo of 2 on.
    s_comboMultipliers.clear();
    float sum = 0;
    // Stops at the first combo number without a key, so keys after a gap are not read. Index 0 is
    // a combo of 2: steps of 0.25 and 0.5 for combos 2 and 3 are stored as 0.25 and 0.75.
    for (int n = 2; r.contains(Key("MatchCombo", n, "Multiplier")); ++n) {
        sum += RJUtils::LoadFloat(r, Key("MatchCombo", n, "Multiplier"), 0.0f);
        s_comboMultipliers.push_back(sum);
    }
    if (s_comboMultipliers.empty()) {
        // Used when there is no key for a combo of 2. These numbers are already running sums, in
        // steps of 0.25.
        s_comboMultipliers = {0.25f, 0.5f, 0.75f, 1.0f};
    }

    s_profilePictures.clear();
    for (const std::string& piece : TrimmedPieces(RJUtils::LoadString(r, "DefaultProfilePictureCharacters", ""))) {
        s_profilePictures.push_back(piece);
    }
}

// Works out the restore time in epoch seconds from the setting's text and the given time. A
// weekday with a time gives the start of the next such day; other text goes to the date reader; a
// missing or unreadable text gives the start of the next Sunday.
std::int64_t MiscParams::ParseTicketDate(const std::optional<std::string>& text, std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    const auto nextWeekday = [now](int weekday) {
        // Rounds down for times before 1970 as well: now = -1 gives day -1, where plain division
        // would give day 0.
        const std::int64_t today = now >= 0 ? now / kDay : (now - kDay + 1) / kDay;
        const int todayWeekday = int((today + 4) % 7); // 1970-01-01 was a Thursday
        // Adding 7 before the remainder keeps the result between 0 and 6 when the wanted weekday
        // comes earlier in the week than today.
        int ahead = (weekday - todayWeekday + 7) % 7;
        // The same weekday means a week from now, not today, so the answer lies after now. With
        // now = 0, a Thursday, Sunday (0) is 3 days ahead and the result is 259200.
        return (today + (ahead == 0 ? 7 : ahead)) * kDay;
    };
    if (!text) {
        return nextWeekday(0);
    }
    // A weekday and a time name no calendar day: the date reader would put them on today's date
    // by the machine's clock (and only on that weekday), so that form is read first.
    static const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
    const std::size_t comma = text->find(',');
    // A comma alone does not settle the form: if the part before it is not one of the names,
    // spelled exactly so, the text still goes to the date reader below.
    if (comma != std::string::npos) {
        const std::string day(Engine::Trim(std::string_view(*text).substr(0, comma)));
        const auto* found = std::find(std::begin(names), std::end(names), day);
        if (found != std::end(names)) {
            const std::string time(Engine::Trim(std::string_view(*text).substr(comma + 1)));
            const std::size_t colon = time.find(':');
            // The colon may be neither first nor last, and all the characters must be digits or
            // colons. Checking the characters first matters, because IntOrZero turns unreadable
            // text into 0, which would pass the range tests.
            const bool timeOk =
                colon != std::string::npos && colon > 0 && colon + 1 < time.size() &&
                std::all_of(time.begin(), time.end(),
                            [](char c) { return c == ':' || std::isdigit((unsigned char)c); }) &&
                IntOrZero(time.substr(0, colon)) < 24 && IntOrZero(time.substr(colon + 1)) < 60;
            // The time just decides whether the named weekday counts; it is not added to the
            // result. "Monday, 10:30" gives the start of next Monday, while "Monday, 24:00" falls
            // back to Sunday.
            return nextWeekday(timeOk ? int(found - std::begin(names)) : 0);
        }
    }
    // The invariant culture keeps the reading independent of the machine's language settings. A
    // full date may lie in the past; FightCardTicketRestoreDate moves it on.
    if (auto date = Engine::DateTime::TryParse(*text, Engine::CultureInfo::Invariant())) {
        return OrvCore::RJUtils::EpochTime(*date);
    }
    return nextWeekday(0);
}

// Gives a restore time later than the server's present time. The stored date itself is not
// changed, so each call works from the parsed date again.
std::int64_t MiscParams::FightCardTicketRestoreDate() {
    const std::int64_t now = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    if (s_ticketRestoreDate > now) {
        return s_ticketRestoreDate;
    }
    // Whole weeks, so a date read long ago still answers the next restore, never a past one.
    constexpr std::int64_t kWeek = 7 * 86400;
    // The division counts the full weeks gone by, and one more leads past now. A date 10 days old
    // has 1 full week behind it, so 2 weeks are added and the answer is 4 days ahead; a date equal
    // to now moves on by one week.
    return s_ticketRestoreDate + ((now - s_ticketRestoreDate) / kWeek + 1) * kWeek;
}

// Looks the row up at the first call that needs it and remembers it until the next parse. With an
// empty id the answer is null, and a null is not remembered as final: the next call tries again.
SpawnItemsData* MiscParams::GetDefaultSpawnItems() {
    if (!s_defaultSpawnItems) {
        const std::string& id = GetText("_DefaultSpawnItemsStr");
        if (!id.empty()) {
            s_defaultSpawnItems = SpawnItemsDataManager::Instance().GetData(id, true);
        }
    }
    return s_defaultSpawnItems;
}

// ---- bonus entries -------------------------------------------------------------------------------

void BuyMoveBonusEntry::AccumulateItem(BasicDropItem item, int amount) {
    // Adding to an existing entry keeps one entry per item, which Count relies on. New items go to
    // the end, so the order is that of first appearance.
    for (auto& [kind, count] : CumulativeDropItems) {
        if (kind == item) {
            count += amount;
            return;
        }
    }
    CumulativeDropItems.emplace_back(item, amount);
}

// The first match is the whole total, as AccumulateItem never makes a second entry for an item. An
// item not held counts 0.
int BuyMoveBonusEntry::Count(BasicDropItem item) const {
    for (const auto& [kind, count] : CumulativeDropItems) {
        if (kind == item) {
            return count;
        }
    }
    return 0;
}

// Writes the totals as power names with counts, in the order the items were first added: 2 rockets
// and then 1 bomb give "Power_ClearVertical:2,Power_ClearArea:1".
std::string BuyMoveBonusEntry::ToString() const {
    std::string text;
    for (const auto& [kind, count] : CumulativeDropItems) {
        const char* piece = kind == BasicDropItem::Rocket ? "Power_ClearVertical"
                            : kind == BasicDropItem::Bomb ? "Power_ClearArea"
                            : kind == BasicDropItem::Magnet ? "Power_ClearColor"
                                                            : nullptr;
        // Items without a power name are left out before the comma is written, so they leave no
        // empty piece in the text.
        if (!piece) {
            continue;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += std::string(piece) + ":" + std::to_string(count);
    }
    return text;
}

} // namespace GXProto
