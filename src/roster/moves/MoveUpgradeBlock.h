// What a move row's upgrade block shows and allows, read from the move's next-level cost row and
// the player's balances: one tile per required token, one line per condition term, the price, and
// the three results the upgrade button follows. The server judges the upgrade itself; this only
// decides what the row offers.
#pragma once
#include <string>
#include <vector>

class AbilityItem;
class AbilityUpgradeCostData;
class CharacterItem;

struct MoveUpgradeToken {
    std::string currencyID;
    // The currency's display name; empty when its row gives none.
    std::string name;
    int needed = 0;
    int owned = 0;
    bool met = false;
};

struct MoveUpgradeRequirement {
    std::string key;
    std::string text;
    bool met = false;
    bool isGearLevel = false;
    bool isRankLevel = false;
    bool isCharacterLevel = false;
};

// What a tap on the upgrade button does.
enum class MoveUpgradeClick { Nothing = 0, Upsell = 1, Send = 2 };

struct MoveUpgradeBlock {
    // A locked move shows only its unlock line; a move at the cap or without a cost row for its
    // next level shows the maxed block.
    bool unlocked = false;
    bool maxed = true;
    const AbilityUpgradeCostData* costRow = nullptr;
    std::vector<MoveUpgradeToken> tokens;
    std::vector<MoveUpgradeRequirement> requirements;
    std::string priceCurrency;
    int priceAmount = 0;
    int priceOwned = 0;

    bool currencyRequirementFulfilled = false;
    bool tokenRequirementsFulfilled = false;
    bool levelRequirementsFulfilled = false;
    bool getMoreShown = false;
    // The button's price art takes taps when levels and tokens hold (the currency is offered
    // instead when short); the button itself is hidden while the get-more button shows.
    bool upgradeInteractive = false;
    bool upgradeVisible = false;

    // Fills the block for the move of the character; balances come from the cost table's
    // balance reader.
    static MoveUpgradeBlock Build(const AbilityItem& move, const CharacterItem& character, bool unlocked);
    // Runs the requirement check again over the balances as they are now.
    void CheckRequirements(const CharacterItem& character);
    MoveUpgradeClick Click() const;
    bool HasTokens() const { return tokenRequirementsFulfilled; }
};
