// The table "db_Character.json": one superstar at one rarity. A row holds the seven stat ranges,
// growth, rarity and tier, the level limit and cost curve, the moves, categories, gems and the
// shard and cost columns; names, portraits and models come from its superstar group. While a row
// loads it registers itself with its group (by rarity), its shard currency (group ID) and the
// level table (its curve name).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/model/CharacterStat.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/tables/CharacterStatsDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/MinMax.h"
#include "core/data/DataManager.h"
#include "core/data/GemType.h"
#include "engine/util/Math.h"
#include "gear/economy/ItemDataStrings.h"

class CurrencyData;

class CharacterData : public OrvCore::LoadableData {
public:
    static constexpr int ABILITIES_PER_CHARACTER = 5;
    static constexpr int BADGES_PER_CHARACTER = 5;
    static constexpr int INNATE_PER_CHARACTER = 10;
    static constexpr int MAX_CARD_TO_LEARN = 5;
    static constexpr int MAX_LOADOUT = 5;
    static constexpr int MAX_TOKEN_FOR_EVO_COUNT = 5;

    // One move slot of the row.
    class AbilityConfig {
    public:
        AbilityData* data = nullptr;
        std::string altID;
        int unlockLevel = 1;
        int abilityLevel = 1;
    };

    // Reads the row: the stat ranges, then every key in the order it stands in the row.
    void Populate(const Engine::Json::Object* row) override;
    // Empties the three gem slots: the first step of reading a row.
    void Init();

    // ---- stats and levels ----------------------------------------------------------------------
    const MinMax& GetStat(CharacterStat stat) const;
    int MinHP() const { return GetStat(CharacterStat::HP).Min(); }
    int MaxHP() const { return GetStat(CharacterStat::HP).Max(); }
    // The stat a colour feeds: Black ATK, Red PWR, Blue AGI, Green TEC, Yellow RES, Purple CHT;
    // None for a gem type that is no colour.
    static CharacterStat StatForGemType(GemType gemType);
    // The upper end of the stat a colour feeds; 0 for a gem type that is no colour.
    int GetMaxStatForGemType(GemType gemType) const;
    float GrowthFactor() const { return _GrowthFactor; }
    int Rarity() const { return _Rarity; }
    int Tier() const { return _Tier; }
    int EvoMaxRarity() const { return _EvoMaxRarity; }
    float MaxRarityAfterEvo() const { return static_cast<float>(_MaxRarityAfterEvo); }
    int MaxLevel() const { return _MaxLevel; }
    int BuyCost() const { return _BuyCost; }
    int AbilitySlot() const { return _AbilitySlot; }
    int MinTalentScoreStats() const { return _MinTalentScoreStats; }
    int MaxTalentScoreStats() const { return _MaxTalentScoreStats; }
    float HpRecoveryRate() const { return _HpRecoveryRate; }
    int SellValue() const { return _SellValue; }
    const std::string& EvoParameter() const { return _EvoParameter; }
    const std::string& GroupID() const { return _SSGroupID; }
    SSGroupData* SSGroup() const { return _SSGroup; }
    // The ten innate slots; a slot no key named is null.
    const std::array<std::unique_ptr<AbilityConfig>, INNATE_PER_CHARACTER>& InnateCards() const {
        return _InnateCards;
    }
    // The categories in the order the row built them; empty for a row without "cat".
    const std::vector<CharacterCategoryData*>& Categories() const { return _Categories; }
    bool HasCategories() const { return _HasCategories; }

    // ---- presentation, from the superstar group ------------------------------------------------
    // A row without a group answers empty texts.
    std::string Name() const;
    std::string ShortName() const;
    std::string NickName() const { return ShortName(); }
    std::string NameAlt() const;
    std::string Title() const;
    std::string Bio() const;
    std::string IntroProp() const;
    std::string IntroP1Trigger() const;
    std::string IntroP2Trigger() const;
    BodyGroup Group() const;
    BodyThicknessType BodyType() const;
    std::string CharacterGroup() const;
    std::string SizeScale() const;
    std::string PortraitTexture() const;
    std::string PortraitTextureAltCombined() const;
    std::string PortraitTextureBig() const;
    std::string RawPrefab() const;
    std::string IntroFX() const;
    std::string IntroCharacterAnimator() const;
    std::string PortraitAlt() const;
    std::string Prefab() const;
    std::string EntrancePrefab() const;
    std::string TutorialPrefab() const { return EntrancePrefab() + "_Tut"; }

    // ---- categories and class ------------------------------------------------------------------
    // The categories of that kind, in row order.
    std::vector<CharacterCategoryData*> GetCategories(Link_Category categoryType) const;
    std::vector<CharacterCategoryData*> GetCategories(std::string_view categoryType) const;
    CharacterCategoryData* GetCategory(Link_Category categoryType) const;
    CharacterCategoryData* GetCategory(std::string_view categoryType) const;
    // The ID of the row's Color category, or empty.
    std::string GetClassID() const;
    // The first category that maps to a colour; else, with a warning, the cost colour of the
    // first innate move; else None with a second warning.
    GemType GetCharacterClass() const;
    std::string GetClassGemSpriteName() const;
    Engine::Color GetCharacterClassColor() const;

    // ---- costs ---------------------------------------------------------------------------------
    bool hasEnoughCurrencyForUnlock() const { return HasEnough(UnlockCurrency); }
    bool hasEnoughCurrencyForPromote() const { return HasEnough(PromoteCurrency); }
    bool isActivatable() const { return isActivatableOrPromotable(UnlockCurrency); }
    bool isPromotable() const { return isActivatableOrPromotable(PromoteCurrency); }
    // Every cost of a currency the table knows is covered; unknown currencies are passed over
    // with a log line.
    static bool isActivatableOrPromotable(const std::vector<ItemDataStrings>& costs);
    static bool isUnlockable(const CharacterData* characterData, std::string_view ID);

    // A row answers 0 for every racing field; owned racers answer their stats.
    float GetCurrentFieldValue(std::string_view fieldName) const {
        (void)fieldName;
        return 0;
    }
    // The integer of text, or defaultValue when it is not one.
    static int GetIntValue(std::string_view text, int defaultValue);
    // The float of text, or 0 when it is not one.
    static float GetFloatValue(std::string_view text);

    // ---- columns other code may also write --------------------------------------------------
    std::unique_ptr<AbilityConfig> PassiveAbility;
    CurrencyData* ContractBreakCurrency = nullptr;
    int ContractBreakCost = 0;
    CurrencyData* ShardType = nullptr;
    int UnlockShardCost = 0;
    int UnlockSCCost = 0;
    int PromotionShardCost = 0;
    int PromotionSCCost = 0;
    std::vector<ItemDataStrings> UnlockCurrency;
    std::vector<ItemDataStrings> PromoteCurrency;
    std::string CostCurve;
    std::array<CharacterGemData*, 3> CharacterGems{};

private:
    static bool HasEnough(const std::vector<ItemDataStrings>& costs);
    AbilityConfig& GetOrCreateAbilityConfig(int index);
    AbilityConfig& GetOrCreatePassiveConfig();
    // column: the key's place among the keys a row gives meaning to (none for another key).
    void ApplyKey(int column, std::string_view key, const Engine::Json::Value& value);
    void ReadCategories(const Engine::Json::Value& value);
    std::vector<ItemDataStrings> BuildCostList(const std::string& text, int scCost, int shardCost) const;

    std::array<MinMax, kCharacterStatCount> _CharacterStats{};
    float _GrowthFactor = 0;
    int _Rarity = 1;
    int _Tier = 1;
    int _EvoMaxRarity = 1;
    std::vector<CharacterCategoryData*> _Categories;
    bool _HasCategories = false;
    int _MaxLevel = 2;
    int _BuyCost = 1;
    int _AbilitySlot = 3;
    std::array<std::unique_ptr<AbilityConfig>, INNATE_PER_CHARACTER> _InnateCards;
    int _MinTalentScoreStats = 1;
    int _MaxTalentScoreStats = 1;
    float _HpRecoveryRate = 0;
    int _MaxRarityAfterEvo = 5;
    int _SellValue = 0;
    std::string _EvoParameter;
    std::string _SSGroupID;
    SSGroupData* _SSGroup = nullptr;
    // What the row read while it walked its keys, for the cost lists built after the walk.
    std::string unlockListText_;
    std::string promoteListText_;
    int registeredRarity_ = 0;
};

class CharacterDataManager : public OrvCore::DataManager<CharacterDataManager, CharacterData> {
public:
    CharacterDataManager();

    // The first row in file order whose shard currency has that ID.
    CharacterData* GetCharacterFromShard(std::string_view currency_id) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Character.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterDataManager, CharacterData>;
extern template class OrvCore::DataManager<CharacterDataManager, CharacterData>;
