// The level game's own parameter table: it reads the rows of "db_MiscParams.json" (the file the
// game-wide table reads too) into named settings, each with its own default for a missing key,
// and answers the level game's queries over them (coins from buckets, the price and bonus pieces
// of bought moves, combo multipliers, per-rarity costs, upsells, difficulties, spawn defaults, the
// ticket date). The plain settings are one table of name, key, kind and default; the compound
// ones (buckets, bought-move tiers, per-rarity arrays, combo sums, power ranges, upsells) are
// members of their own. Before a parse every setting reads its constructed value (0, false or
// empty); the defaults apply from the first parse on.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/MinMax.h"
#include "core/data/AbilityValue.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"
#include "core/data/LoadableData.h"
#include "core/data/QuestLineEnum.h"
#include "engine/util/Enum.h"

class ItemDataStrings;
class LeagueData;
class RewardEntry;
class StoreData;

namespace GXProto {

class SpawnItemsData;
using DummyData = OrvCore::DummyData;

// The bonus pieces a bought move may drop.
enum class BasicDropItem { None = 0, Rocket = 1, Bomb = 2, Magnet = 3 };

// One coin bucket: up to CoinThreshold units paying a coin per CoinValue units (the breakdown
// reads the pair the other way round: a coin worth CoinThreshold, at most CoinValue of them).
class CoinBucket {
public:
    CoinBucket() = default;
    CoinBucket(int threshold, int value) : CoinThreshold(threshold), CoinValue(value) {}
    int CoinThreshold = 0;
    int CoinValue = 0;
};

// The bonus pieces owed after a number of bought moves, in the order the items were first added.
class BuyMoveBonusEntry {
public:
    BuyMoveBonusEntry() = default;
    void AccumulateItem(BasicDropItem item, int amount);
    int Count(BasicDropItem item) const;
    // "Power_ClearVertical:1,Power_ClearArea:2,...", the pieces the continue power drops.
    std::string ToString() const;
    std::vector<std::pair<BasicDropItem, int>> CumulativeDropItems;
};

class MiscParams : public OrvCore::DataManager<MiscParams, DummyData> {
public:
    static constexpr int kNoEntry = 2147483647;
    // RequiredFloat: a float with no default; a missing key ends the parse.
    enum class Kind { Int, Float, Bool, Text, OptionalInt, Percent, IntOrAmount, RequiredFloat };
    using Value = std::variant<int, float, bool, std::string>;
    // One plain setting: its name, the key it is read from, its kind, its default and whether it
    // is kept for the process (class-wide) rather than by the table object.
    struct Setting {
        const char* name;
        const char* key;
        Kind kind;
        Value defaultValue;
        bool classWide;
    };
    static const std::vector<Setting>& Settings();
    // The parsed values of the plain settings: the class-wide ones and this table's own.
    static const std::map<std::string, Value, std::less<>>& ClassValues() { return s_values; }
    const std::map<std::string, Value, std::less<>>& TableValues() const { return values_; }

    // A bought move's coin breakdown entry.
    struct TravelCoin {
        TravelCoin(int amount, float size, int value) : coinAmount(amount), coinValue(value), coinScale(size) {}
        int coinAmount = 0;
        int coinValue = 0;
        float coinScale = 0;
    };

    // The currency, store and league tables the parse and the queries read (the spawn-item table
    // loads when first asked for).
    MiscParams();

    // ---- plain settings, by name (the constructed value before a parse; an unknown name is 0) ----
    static int GetInt(std::string_view name);
    static float GetFloat(std::string_view name);
    static bool GetBool(std::string_view name);
    static const std::string& GetText(std::string_view name);
    // Writes a class-wide plain setting; false (and nothing written) for a per-table or unknown
    // name, or a value of another kind than the setting's.
    static bool SetClassValue(std::string_view name, Value value);

    // The settings the level game reads.
    static int LowMoveValue() { return GetInt("LowMoveValue"); }
    // Never set by a key: 0.
    static int MinLoadScreenSecs() { return 0; }
    static float DesperateBuyGemConversionInitialDelay() { return GetFloat("DesperateBuyGemConversionInitialDelay"); }
    static int BuyMoveValue() { return GetInt("BuyMoveValue"); }
    void SetBuyMoveValue(int value) { values_["BuyMoveValue"] = value; }
    static float BattlePrepHealthWarning() { return GetFloat("BattlePrepHealthWarning"); }
    static float BattlePrepTalentWarning() { return GetFloat("BattlePrepTalentWarning"); }
    static int WrestlerRarityMax() { return GetInt("WrestlerRarityMax"); }
    static int DifficultyTypeCount() { return GetInt("DifficultyTypeCount"); }
    static int SpecialQuestPreviewDays() { return GetInt("SpecialQuestPreviewHours") * 24; }
    static int MaxLevelUpCap() { return kNoEntry; }
    // The spawn-gem rows' template when a row names none (a block template name).
    static const std::string& DefaultSpawnGem() { return GetText("DefaultSpawnGem"); }
    static const std::string& GetDefaultSpawnGem() { return DefaultSpawnGem(); }
    // The spawn-items row named by "DefaultSpawnTable", found on first request; none while the
    // table has no such row (a miss is searched again next time).
    static SpawnItemsData* GetDefaultSpawnItems();
    static SpawnItemsData* DefaultSpawnItems() { return GetDefaultSpawnItems(); }

    // ---- compound settings ----------------------------------------------------------------------
    const std::optional<std::vector<CoinBucket>>& CoinBuckets() const { return coinBuckets_; }
    const std::optional<std::vector<std::shared_ptr<RewardEntry>>>& BuyMoveCosts() const { return buyMoveCosts_; }
    const std::optional<std::vector<int>>& BuyMoveCounts() const { return buyMoveCounts_; }
    const std::optional<std::vector<BuyMoveBonusEntry>>& BuyMoveDropItemsCumulative() const { return buyMoveDrops_; }
    const std::vector<int>& PVPFameDropReq() const { return pvpFameDropReq_; }
    const std::vector<int>& PVPFameDropBonuses() const { return pvpFameDropBonuses_; }
    const std::vector<int>& LootBoxHealBonus() const { return lootBoxHealBonus_; }
    const std::vector<std::optional<std::string>>& GrabBagID_TP_Upsell() const { return grabBagTPUpsell_; }
    const std::vector<std::optional<std::string>>& GrabBagID_Token_Upsell() const { return grabBagTokenUpsell_; }
    const std::vector<std::string>& LT_Boost_ID_List_In_Roster() const { return boostIds_; }
    static const std::vector<float>& ComboMultipliers() { return s_comboMultipliers; }
    static const std::vector<bool>& DifficultyAvailabilityPVEMain() { return s_difficultyMain; }
    static const std::vector<bool>& DifficultyAvailabilityPVEMission() { return s_difficultyMission; }
    static const std::vector<bool>& DifficultyAvailabilityPVEDaily() { return s_difficultyDaily; }
    static const std::vector<int>& TrainerSlotPlayerLevelRequirement() { return s_trainerSlotRequirement; }
    static const std::vector<std::string>& FirstPlayableCharacters() { return s_firstPlayable; }
    static const std::vector<std::string>& DefaultWeaponsR2() { return s_defaultWeaponsR2; }
    static const std::vector<std::string>& FtueLastBlocks() { return s_ftueLastBlocks; }
    static const std::vector<std::string>& DefaultProfilePictures() { return s_profilePictures; }
    static const std::vector<MinMaxVal>& Power_RangeForCharacterLevel() { return s_powerRangeLevel; }
    static const std::vector<MinMaxVal>& Power_RangeForMove() { return s_powerRangeMove; }
    static GemModifier GenericSubmissionDefaultReplacementGemModifier() { return s_replacementModifier; }
    // The modifier's parameters as the trigger-script cells read them (a number, an enumeration
    // member or the text); absent before a parse.
    static const std::optional<AbilityValue>& GenericSubmissionDefaultReplacementGemModifierParam1() {
        return s_replacementModifierParam1;
    }
    static const std::optional<AbilityValue>& GenericSubmissionDefaultReplacementGemModifierParam2() {
        return s_replacementModifierParam2;
    }
    // Upsell store rows by currency id, kept as row ids so a store reload leaves none dangling.
    // The first parse that maps a currency wins; later parses only add currencies.
    static const std::map<std::string, std::string>& HCUpsells() { return s_hcUpsells; }
    static const std::shared_ptr<ItemDataStrings>& PVP_ReplayCost() { return s_pvpReplayCost; }
    static const std::vector<std::shared_ptr<ItemDataStrings>>& LootOpenCost() { return s_lootOpenCost; }
    // The stored restore date (seconds since 1970, UTC), and the accessor that moves it a week on
    // once the server clock has reached it.
    static std::int64_t StoredTicketRestoreDate() { return s_ticketRestoreDate; }
    static std::int64_t FightCardTicketRestoreDate();
    static constexpr int RARITY_STAR_UI_COUNT = 6;

    // ---- setters of the compound settings ---------------------------------------------------------
    void SetCoinBuckets(std::optional<std::vector<CoinBucket>> v) { coinBuckets_ = std::move(v); }
    void SetBuyMoveCosts(std::optional<std::vector<std::shared_ptr<RewardEntry>>> v) {
        buyMoveCosts_ = std::move(v);
    }
    void SetBuyMoveCounts(std::optional<std::vector<int>> v) { buyMoveCounts_ = std::move(v); }
    void SetBuyMoveDropItemsCumulative(std::optional<std::vector<BuyMoveBonusEntry>> v) {
        buyMoveDrops_ = std::move(v);
    }
    static void SetComboMultipliers(std::vector<float> v) { s_comboMultipliers = std::move(v); }
    static void SetDifficultyAvailabilityPVEMain(std::vector<bool> v) { s_difficultyMain = std::move(v); }
    static void SetDifficultyAvailabilityPVEMission(std::vector<bool> v) {
        s_difficultyMission = std::move(v);
    }
    static void SetDifficultyAvailabilityPVEDaily(std::vector<bool> v) { s_difficultyDaily = std::move(v); }
    static void SetTrainerSlotPlayerLevelRequirement(std::vector<int> v) {
        s_trainerSlotRequirement = std::move(v);
    }
    static void SetFirstPlayableCharacters(std::vector<std::string> v) { s_firstPlayable = std::move(v); }
    static void SetDefaultWeaponsR2(std::vector<std::string> v) { s_defaultWeaponsR2 = std::move(v); }
    static void SetFtueLastBlocks(std::vector<std::string> v) { s_ftueLastBlocks = std::move(v); }
    static void SetDefaultProfilePictures(std::vector<std::string> v) { s_profilePictures = std::move(v); }
    static void SetPower_RangeForCharacterLevel(std::vector<MinMaxVal> v) {
        s_powerRangeLevel = std::move(v);
    }
    static void SetPower_RangeForMove(std::vector<MinMaxVal> v) { s_powerRangeMove = std::move(v); }
    static void SetGenericSubmissionDefaultReplacementGemModifier(GemModifier v) {
        s_replacementModifier = v;
    }
    static void SetGenericSubmissionDefaultReplacementGemModifierParam1(std::optional<AbilityValue> v) {
        s_replacementModifierParam1 = std::move(v);
    }
    static void SetGenericSubmissionDefaultReplacementGemModifierParam2(std::optional<AbilityValue> v) {
        s_replacementModifierParam2 = std::move(v);
    }
    static void SetHCUpsells(std::map<std::string, std::string> v) { s_hcUpsells = std::move(v); }
    static void SetPVP_ReplayCost(std::shared_ptr<ItemDataStrings> v) { s_pvpReplayCost = std::move(v); }
    static void SetLootOpenCost(std::vector<std::shared_ptr<ItemDataStrings>> v) {
        s_lootOpenCost = std::move(v);
    }
    static void SetFightCardTicketRestoreDate(std::int64_t stored) { s_ticketRestoreDate = stored; }
    static void SetDefaultSpawnItems(SpawnItemsData* row) { s_defaultSpawnItems = row; }

    // ---- queries --------------------------------------------------------------------------------
    int GetTravelCoinCount(int realCount) const;
    std::vector<TravelCoin> GetTravelCoinCount2(int realCount) const;
    // None when no cost is known; bonusItems gets the tier's cumulative bonus pieces.
    std::shared_ptr<RewardEntry> GetBuyMoveCost(int count, BuyMoveBonusEntry& bonusItems) const;
    int GetResurrectionCost(int rarity, int resurrectCount) const;
    int GetRecoveryFromInjuryCost(int rarity) const;
    int GetInjuryMinute(int rarity) const;
    StoreData* GetUpsellForCurrency(const std::string& currencyId, int amount) const;
    bool CanLeagueUnlock(int difficulty, const std::string& leagueId) const;
    bool CanLeagueUnlock(int difficulty, const LeagueData* league) const;
    bool IsDifficultyOpen(int difficulty, const LeagueData* league) const;
    static float GetMatchComboMultiplier(int comboCount);
    static int GetStarHPReq(int stars);
    static int GetTrainerSlotRequirement(int slotIndex);
    static bool IsTrainerSlotLocked(int slotIndex);
    static int GetTrainerSlotCount();
    static int GetPlayerLevelForRequiredTrainerCount(int trainerCount);

    // The next given weekday after the server clock's today at 00:00 (a date text is taken as
    // it stands, in UTC); a text that is neither gives the next Sunday. now: seconds since 1970.
    static std::int64_t ParseTicketDate(const std::optional<std::string>& text, std::int64_t now);

protected:
    std::string BuildFilePath() override;
    void ParseRows(const Engine::Json::Array& rows) override;

private:
    void ParseTiers(const Engine::Json::Object& r);
    void ParseCompound(const Engine::Json::Object& r);

    std::map<std::string, Value, std::less<>> values_;
    std::optional<std::vector<CoinBucket>> coinBuckets_;
    std::optional<std::vector<std::shared_ptr<RewardEntry>>> buyMoveCosts_;
    std::optional<std::vector<int>> buyMoveCounts_;
    std::optional<std::vector<BuyMoveBonusEntry>> buyMoveDrops_;
    std::vector<int> resurrectCost_, resurrectCostIncrease_, injuryRecoveryCost_, injuryMinute_;
    std::vector<int> pvpFameDropReq_ = {0, 0, 0}, pvpFameDropBonuses_ = {0, 0, 0}, lootBoxHealBonus_ = {0, 0, 0};
    std::vector<std::optional<std::string>> grabBagTPUpsell_, grabBagTokenUpsell_;
    std::vector<std::string> boostIds_;

    static inline std::map<std::string, Value, std::less<>> s_values;
    static inline std::vector<float> s_comboMultipliers;
    static inline std::vector<bool> s_difficultyMain, s_difficultyMission, s_difficultyDaily;
    static inline std::vector<int> s_trainerSlotRequirement;
    static inline std::vector<std::string> s_firstPlayable, s_defaultWeaponsR2, s_ftueLastBlocks, s_profilePictures;
    static inline std::vector<MinMaxVal> s_powerRangeLevel, s_powerRangeMove;
    static inline GemModifier s_replacementModifier{};
    static inline std::optional<AbilityValue> s_replacementModifierParam1, s_replacementModifierParam2;
    static inline std::map<std::string, std::string> s_hcUpsells;
    static inline std::shared_ptr<ItemDataStrings> s_pvpReplayCost;
    static inline std::vector<std::shared_ptr<ItemDataStrings>> s_lootOpenCost;
    static inline std::int64_t s_ticketRestoreDate = 0;
    static inline SpawnItemsData* s_defaultSpawnItems = nullptr;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::BasicDropItem> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<GXProto::BasicDropItem> members[] = {{"None", GXProto::BasicDropItem::None},
                                                                             {"Rocket", GXProto::BasicDropItem::Rocket},
                                                                             {"Bomb", GXProto::BasicDropItem::Bomb},
                                                                             {"Magnet", GXProto::BasicDropItem::Magnet}};
};

extern template class OrvCore::DataManagerCore<GXProto::MiscParams, GXProto::DummyData>;
extern template class OrvCore::DataManager<GXProto::MiscParams, GXProto::DummyData>;
