// The table "db_AbilityUpgradeCost.json": what raising a move by one level costs. Rows are keyed
// by the level the upgrade reaches and the move's upgrade pattern ("2_Pattern_1" for a move of
// pattern "Pattern_1" going from level 1 to 2), so that many moves share one cost ladder. A row
// asks for currency, optionally tokens, and may ask the character to meet a condition.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "gear/parts/UnlockCondition.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"

class CharacterItem;

class AbilityUpgradeCostData : public OrvCore::LoadableData {
public:
    // A cost or token text that does not read, a condition term that does not read, or an id that
    // is not "<level>_<pattern>" is a data error naming the row; such a row offers no upgrade, as
    // a misread price must not show as a free upgrade. An empty cost is free currency (a
    // token-only upgrade).
    void Populate(const Engine::Json::Object* row) override;

    const std::string& Pattern() const { return _Pattern; }
    int Level() const { return _Level; }
    const ItemDataStrings& UpgradeCost() const { return _UpgradeCost; }
    const std::vector<ItemDataStrings>& RequireTokens() const { return _RequireTokens; }
    const std::string& ContextualUpsellBag() const { return _ContextualUpsellBag; }
    const std::vector<std::string>& BonusBoosts() const { return _BonusBoosts; }
    const UnlockCondition& Unlocks() const { return _Unlocks; }
    // Whether every part of the row read.
    bool IsValid() const { return valid_; }

    // The player's balance covers the cost and every required token (none needed when the row
    // lists none), and the character meets the condition. False for a row that did not read.
    bool hasEnoughCurrencyForUpgrade(const CharacterItem& w) const;

    // The player's balance of a currency; the saved player's unless a test sets its own.
    static std::function<int(std::string_view)>& CurrencyBalance();

private:
    std::string _Pattern = "Pattern_1";
    int _Level = 99;
    ItemDataStrings _UpgradeCost;
    std::vector<ItemDataStrings> _RequireTokens;
    std::string _ContextualUpsellBag;
    std::vector<std::string> _BonusBoosts;
    UnlockCondition _Unlocks;
    bool valid_ = true;
};

class AbilityUpgradeCostDataManager
    : public OrvCore::DataManager<AbilityUpgradeCostDataManager, AbilityUpgradeCostData> {
public:
    AbilityUpgradeCostDataManager() { AddDependency(CurrencyDataManager::Instance()); }

    // The row of the upgrade from moveLevel: id "<moveLevel + 1>_<patternID>"; null when none.
    AbilityUpgradeCostData* GetEntry(std::string_view patternID, int moveLevel) const;

    // Row id to row; a later row of the same id replaces an earlier one.
    std::map<std::string, AbilityUpgradeCostData*, std::less<>> AbilityCostDB;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AbilityUpgradeCost.json");
    }
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
extern template class OrvCore::DataManager<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
