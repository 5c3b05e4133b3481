/*
 * Turns upgrade cost rows into checked prices and decides whether a player can pay them. Populate
 * reads a row's cells and clears valid_ as soon as one text fails its check;
 * hasEnoughCurrencyForUpgrade refuses such a row before it looks at a balance. PostLoad then
 * indexes the rows by id, and GetEntry rebuilds that id from a pattern and a level, so it finds
 * nothing until PostLoad has run. Balances come from one replaceable function that all rows share.
 */
#include "battle/abilities/AbilityUpgradeCostDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
template class OrvCore::DataManager<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;

#include <cctype>

#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/GearPlayerHooks.h"

namespace {

void DataError(const std::string& rowId, const std::string& what) {
    Engine::Debug::LogError("DATA ERROR: db_AbilityUpgradeCost.json row " + rowId + ": " + what);
}

// A currency text reads when it names a currency (of the currency table, once that has loaded)
// with an amount of 0 or more.
bool Reads(const ItemDataStrings& item, std::string_view text) {
    if (!item.IsValid() || item.CurrencyAmount() < 0) {
        return false;
    }
    // An id with an amount that is no number would otherwise read as one of that currency.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view rest = text.substr(colon + 1);
        int amount = 0;
        // Only the part up to a second colon has to be a number: a rest of "12:x" is tested as
        // "12", and without another colon the whole rest is tested.
        if (!Engine::TryParseInt(rest.substr(0, rest.find(':')), amount)) {
            return false;
        }
    }
    // Until the currency table has loaded, the id can't be checked and an unknown currency passes.
    return !CurrencyDataManager::HasInstance() || !CurrencyDataManager::Instance().IsLoaded() ||
           CurrencyDataManager::Instance().ContainsKey(item.CurrencyID());
}

// "<level>_<pattern>": a decimal level of 1 or more, an underscore and a pattern id.
bool KeyParses(std::string_view id) {
    const std::size_t underscore = id.find('_');
    // The first underscore ends the level, so the pattern may contain more of them. At most four
    // digits may precede it, which keeps the level at 9999 or below and the sum in the loop far
    // from overflow.
    if (underscore == std::string_view::npos || underscore == 0 || underscore > 4 || underscore + 1 >= id.size()) {
        return false;
    }
    int level = 0;
    for (char c : id.substr(0, underscore)) {
        // The cast matters because isdigit is undefined for negative char values, which non-ASCII
        // bytes can give.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        // For "12_Pattern_1" level goes 0, 1, 12.
        level = level * 10 + (c - '0');
    }
    return level >= 1;
}

} // namespace

// Returns a reference to the one static function, so assigning to it changes the balance source
// for every row from then on.
std::function<int(std::string_view)>& AbilityUpgradeCostData::CurrencyBalance() {
    static std::function<int(std::string_view)> balance = [](std::string_view id) {
        return GearPlayerHooks::CurrencyAmount(id);
    };
    return balance;
}

void AbilityUpgradeCostData::Populate(const Engine::Json::Object* object) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    SetID(RJUtils::LoadString(row, "ID", ""));
    // Set before the checks, which from here on only ever clear it.
    valid_ = true;
    _Pattern = RJUtils::LoadString(row, "p", "Pattern_1");
    _Level = RJUtils::LoadInt(row, "l", 99);
    const std::string cost = RJUtils::LoadString(row, "c", "");
    _UpgradeCost = ItemDataStrings(this, cost);
    // A blank cost skips the check, since no currency is named; any other text must read.
    if (!Engine::Trim(cost).empty() && !Reads(_UpgradeCost, cost)) {
        DataError(ID(), "the cost \"" + cost + "\" does not read as a currency and an amount");
        valid_ = false;
    }
    _RequireTokens.clear();
    const std::string tokens = RJUtils::LoadString(row, "a0", "");
    for (const std::string& piece : OrvCore::DataTables::SplitList(tokens)) {
        if (piece.empty()) {
            continue;
        }
        ItemDataStrings token(this, piece);
        if (!Reads(token, piece)) {
            DataError(ID(), "the required token \"" + piece + "\" does not read as an item and an amount");
            // The bad token is left out of the list, so the row must be refused as a whole;
            // otherwise the upgrade would be offered without that requirement.
            valid_ = false;
            continue;
        }
        _RequireTokens.push_back(std::move(token));
    }
    _ContextualUpsellBag = RJUtils::LoadString(row, "bag", "");
    _BonusBoosts.clear();
    for (const std::string& boost : OrvCore::DataTables::SplitList(RJUtils::LoadString(row, "b0", ""))) {
        if (!boost.empty()) {
            _BonusBoosts.push_back(boost);
        }
    }
    _Unlocks = UnlockCondition(RJUtils::LoadString(row, "u", ""), "db_AbilityUpgradeCost.json row " + ID());
    for (const std::string& term : _Unlocks.Malformed()) {
        DataError(ID(), "the condition term \"" + term + "\" does not read");
        valid_ = false;
    }
    if (!KeyParses(ID())) {
        DataError(ID(), "the id is not \"<level>_<pattern>\"");
        valid_ = false;
    }
}

bool AbilityUpgradeCostData::hasEnoughCurrencyForUpgrade(const CharacterItem& w) const {
    if (!valid_) {
        return false;
    }
    const auto& balance = CurrencyBalance();
    // A cost of 0 asks for no balance, so a token-only row works without a currency id.
    if (_UpgradeCost.CurrencyAmount() > 0 && balance(_UpgradeCost.CurrencyID()) < _UpgradeCost.CurrencyAmount()) {
        return false;
    }
    if (!_Unlocks.IsUnlocked(&w, nullptr)) {
        return false;
    }
    for (const ItemDataStrings& token : _RequireTokens) {
        if (balance(token.CurrencyID()) < token.CurrencyAmount()) {
            return false;
        }
    }
    return true;
}

AbilityUpgradeCostData* AbilityUpgradeCostDataManager::GetEntry(std::string_view patternID, int moveLevel) const {
    // The key holds the level being reached: pattern "Pattern_1" at moveLevel 1 looks up
    // "2_Pattern_1".
    const auto at = AbilityCostDB.find(std::to_string(moveLevel + 1) + "_" + std::string(patternID));
    return at == AbilityCostDB.end() ? nullptr : at->second;
}

void AbilityUpgradeCostDataManager::PostLoad() {
    DataManager::PostLoad();
    // The map holds plain pointers to the table's rows, so entries of an earlier load are dropped
    // before the current rows are entered.
    AbilityCostDB.clear();
    for (AbilityUpgradeCostData* row : DatabaseArray) {
        if (row) {
            AbilityCostDB[row->ID()] = row;
        }
    }
}
