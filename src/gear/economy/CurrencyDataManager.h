// The currency table "db_Currency.json": every countable thing a player holds that is not a
// character, poster, skin or part.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/Enum.h"

// The kind of a currency, read from the CurrencyCategory column by name.
// RewardRangeEntry::SetPriority ranks rewards by it, and a member without a case there gets
// priority 0.
enum class CurrencyCategoryEnum : int {
    NormalCurrency = 0,
    GachaToken = 1,
    Stamina = 2,
    HealthPack = 3,
    PVP = 4,
    InventorySlot = 5,
    PlayerRankXP = 6,
    Gem = 7,
    BagToken = 8,
    FightCardToken = 9,
    Consumable = 10,
    Faction = 11,
    CashContractToken = 12,
    SkinShardToken = 13,
    Gear = 14,
    CharacterShard = 15,
    CharacterXPCurrency = 16,
    AbilityToken = 17,
    FactionFeudToken = 18,
    Materials = 19,
};
// None is 1 here, so a zeroed value would mean Delay; the field in CurrencyData is therefore
// initialised explicitly. There are no EnumTraits for this type, because Populate compares the
// text itself.
enum class CurrencyRegenType : int { Delay = 0, None = 1 };
// As with the regeneration type, zero is not the neutral member: None is 2, and a field of this
// type needs an explicit starting value.
enum class CurrencyScaleType : int { Linear = 0, Geometric = 1, None = 2 };

// The names that ParseEnum matches against the table's text. A member added to the enum needs an
// entry here too; without one its name would not be recognised and Populate would fall back to
// NormalCurrency.
template <> struct Engine::EnumTraits<CurrencyCategoryEnum> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<CurrencyCategoryEnum> members[] = {
        {"NormalCurrency", CurrencyCategoryEnum::NormalCurrency},
        {"GachaToken", CurrencyCategoryEnum::GachaToken},
        {"Stamina", CurrencyCategoryEnum::Stamina},
        {"HealthPack", CurrencyCategoryEnum::HealthPack},
        {"PVP", CurrencyCategoryEnum::PVP},
        {"InventorySlot", CurrencyCategoryEnum::InventorySlot},
        {"PlayerRankXP", CurrencyCategoryEnum::PlayerRankXP},
        {"Gem", CurrencyCategoryEnum::Gem},
        {"BagToken", CurrencyCategoryEnum::BagToken},
        {"FightCardToken", CurrencyCategoryEnum::FightCardToken},
        {"Consumable", CurrencyCategoryEnum::Consumable},
        {"Faction", CurrencyCategoryEnum::Faction},
        {"CashContractToken", CurrencyCategoryEnum::CashContractToken},
        {"SkinShardToken", CurrencyCategoryEnum::SkinShardToken},
        {"Gear", CurrencyCategoryEnum::Gear},
        {"CharacterShard", CurrencyCategoryEnum::CharacterShard},
        {"CharacterXPCurrency", CurrencyCategoryEnum::CharacterXPCurrency},
        {"AbilityToken", CurrencyCategoryEnum::AbilityToken},
        {"FactionFeudToken", CurrencyCategoryEnum::FactionFeudToken},
        {"Materials", CurrencyCategoryEnum::Materials},
    };
};
// The names for the MaxScaleType column. Text that matches none of them makes Populate choose
// None, which turns scaling off for that row.
template <> struct Engine::EnumTraits<CurrencyScaleType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<CurrencyScaleType> members[] = {
        {"Linear", CurrencyScaleType::Linear},
        {"Geometric", CurrencyScaleType::Geometric},
        {"None", CurrencyScaleType::None},
    };
};

namespace Engine {
class Image;
class Texture;
} // namespace Engine

// One row of the currency table. Populate fills it and the getters mostly return the stored cells
// unchanged; CurrencyName and RegenerationMax compute their results on each call. Rows refer to
// each other by raw pointer, so such a pointer is good only as long as the table keeps the row.
class CurrencyData : public OrvCore::LoadableData {
public:
    using LoadTextureCallback =
        std::function<void(const std::string& textureName, const std::shared_ptr<Engine::Texture>& texture,
                           const std::any& param)>;
    static constexpr const char* currencySpriteCache = "currency";

    void Populate(const Engine::Json::Object* row) override;
    // Loads the icon into the image as an on-demand loose texture, the image drawn once it has
    // come; the load id, or -1 for a row without an icon (whose image is then not drawn).
    int LoadTextureToImage(Engine::Image* image, float fadeInTime, LoadTextureCallback loadTextureCallback);

    // The localization key as the table spells it, for comparing or logging; CurrencyName gives
    // the text to display.
    const std::string& CurrencyNameUnlocalized() const { return _CurrencyName; }
    // The display name in the player's language.
    std::string CurrencyName() const;
    // Returned as the table holds it, without the localization lookup that CurrencyName makes.
    const std::string& SkillName() const { return _SkillName; }
    const std::string& SkillDesc() const { return _SkillDesc; }
    CurrencyCategoryEnum CurrencyCategory() const { return _CurrencyCategory; }
    const std::string& IconTexture() const { return _IconTexture; }
    const std::string& IconOverlayTexture() const { return _IconOverlayTexture; }
    // Null when the row names no alternate or the named row was not found while loading, so check
    // it before use.
    CurrencyData* AlternateCurrency() const { return _AlternateCurrency; }
    int AlternateCurrencyCost() const { return _AlternateCurrencyCost; }
    // Returned as stored, with no localization lookup. InventoryItem::GetItemDescription passes it
    // on for currency items.
    const std::string& Description() const { return _Desc; }
    bool isHidden() const { return _IsHidden; }
    int RegenerationTimeInMin() const { return _RegenerationTimeInMin; }
    // The regeneration maximum, grown with the player's rank for a scaled currency.
    int RegenerationMax() const;
    CurrencyRegenType RegenerationType() const { return _RegenerationType; }
    // Replaces the value read from the table until Populate runs again.
    void SetRegenerationType(CurrencyRegenType type) { _RegenerationType = type; }
    // The value for one row, 0 when the column is absent. RewardEntry::GetHCValue reads it for
    // currency rewards.
    float HCValue() const { return _HCValue; }
    CurrencyScaleType MaxScaleType() const { return _MaxScaleType; }
    // In the order of the numbered keys, up to the first gap or end value; empty for a row that
    // has none.
    const std::vector<float>& MaxScaleValues() const { return _MaxScaleValues; }
    // Not a column that Populate reads: it stays empty until SetCharacterShardGroupId is called.
    const std::string& CharacterShardGroupId() const { return _CharacterShardGroupId; }
    void SetCharacterShardGroupId(std::string id) { _CharacterShardGroupId = std::move(id); }

private:
    std::string _CurrencyName;
    CurrencyCategoryEnum _CurrencyCategory = CurrencyCategoryEnum::NormalCurrency;
    std::string _SkillName;
    std::string _SkillDesc;
    std::string _IconTexture;
    std::string _IconOverlayTexture;
    CurrencyData* _AlternateCurrency = nullptr;
    int _AlternateCurrencyCost = 0;
    bool _IsHidden = false;
    std::string _Desc;
    int _RegenerationTimeInMin = 0;
    // The base value from the table. Use RegenerationMax() for the limit that counts, as it adds
    // the growth of a scaled currency.
    int _RegenerationMax = 0;
    float _HCValue = 0.0f;
    CurrencyScaleType _MaxScaleType = CurrencyScaleType::None;
    std::vector<float> _MaxScaleValues;
    CurrencyRegenType _RegenerationType = CurrencyRegenType::None;
    std::string _CharacterShardGroupId;
};

// Holds the CurrencyData rows, with loading and lookup inherited from DataManager. Only the file's
// location is given here.
class CurrencyDataManager : public OrvCore::DataManager<CurrencyDataManager, CurrencyData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Currency.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CurrencyDataManager, CurrencyData>;
// Keeps other source files from instantiating these templates themselves. The matching explicit
// instantiations must stay in the one source file, or linking fails.
extern template class OrvCore::DataManager<CurrencyDataManager, CurrencyData>;
