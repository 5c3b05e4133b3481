// The table "db_Consumables.json": each consumable links the currency that counts how many the
// player holds and the consumable ability it grants in a match.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/economy/CurrencyDataManager.h"

class GameStateData;

class ConsumableData : public OrvCore::LoadableData {
public:
    // Why a consumable would not help; the warning keys follow the values.
    enum class UsefulReason {
        USEFUL = 0,
        NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED = 1,
        NOT_USEFUL_NO_ABILITIES_GENERATE_MODIFIER_TYPE = 2,
        NOT_USEFUL_ABILITY_ALREADY_FULL = 3,
        NOT_USEFUL_NO_POINTS_TO_DRAIN = 4,
        NOT_USEFUL_NO_GEMS_OF_TYPE_ON_BOARD = 5,
        NOT_USEFUL_NO_MODIFERS_OF_TYPE_ON_BOARD = 6,
        NOT_USEFUL_ABILITY_AT_MIN_LEVEL = 7,
        NOT_USEFUL_ABILITY_AT_MAX_LEVEL = 8,
        NOT_USEFUL_NOT_PINNED = 9,
        MAX_USEFUL_REASONS = 10,
    };

    // Reads "ID", "CurrencyID" and "AbilityID"; a link whose row is missing stays empty.
    void Populate(const Engine::Json::Object* row) override;

    const std::string& CurrencyID() const { return _CurrencyID; }
    const std::string& AbilityID() const { return _AbilityID; }
    const CurrencyData* ConsumableCurrency() const { return consumableCurrency_; }
    const ConsumableAbilityData* ConsumableAbility() const { return consumableAbility_; }

    // Against the match context the player information holds; the reason is dropped.
    bool IsUseful() const;
    // The same, keeping the reason, for whoever warns the player.
    bool IsUseful(UsefulReason& reason) const;
    bool IsUseful(const GameStateData& currentGameState, UsefulReason& reason) const;
    // The checks that need no board: whether the teams carry what the effect works on.
    bool IsUsefulUniversal(const GameStateData& currentGameState, UsefulReason& reason) const;
    // In a match: whether the board holds the gems the effect works on, and whether the fighters'
    // meters have room to fill (or charge to drain). One failing fighter makes it useless.
    bool IsUsefulInBattle(UsefulReason& reason) const;
    // The localised "!!BATTLEWARNING_USELESS_CONSUMABLE_TITLE" with the currency's name.
    std::string GetUselessTitleLocStr() const;
    // The warning of a reason 1..9; the empty key's text for any other.
    static std::string GetUsefulReasonLocString(UsefulReason reason);

    // What the classic board holds, answered by the board while it plays; no board holds nothing.
    static std::function<bool(GemType)>& BoardHasGemColour();
    static std::function<bool(GemModifier)>& BoardHasGemModifier();

private:
    std::string _CurrencyID;
    std::string _AbilityID;
    const CurrencyData* consumableCurrency_ = nullptr;
    const ConsumableAbilityData* consumableAbility_ = nullptr;
};

class ConsumableDataManager : public OrvCore::DataManager<ConsumableDataManager, ConsumableData> {
public:
    ConsumableDataManager() {
        AddDependency(ConsumableAbilityDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
    }

    // The first row, in file order, whose currency is that one; rows without a currency never match.
    ConsumableData* GetFromCurrencyId(std::string_view currencyId);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Consumables.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ConsumableDataManager, ConsumableData>;
extern template class OrvCore::DataManager<ConsumableDataManager, ConsumableData>;
