/*
 * Works out what a move row may offer by comparing the move's cost row with the player's balances
 * and the character's state. Build copies tokens, conditions and price out of the row, then hands
 * over to CheckRequirements, which sets the flags that drive the buttons. Click reads those flags
 * later, so after a balance changes CheckRequirements has to run again before Click gives a
 * current answer.
 */
#include "roster/moves/MoveUpgradeBlock.h"

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "gear/parts/UnlockCondition.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

MoveUpgradeBlock MoveUpgradeBlock::Build(const AbilityItem& move, const CharacterItem& character,
                                         bool unlocked) {
    MoveUpgradeBlock block;
    block.unlocked = unlocked;
    if (!unlocked) {
        return block;
    }
    // The cap is tested first, so no cost row is looked up for a move that has no next level. Both
    // the cap and a missing row leave maxed at its default of true.
    const AbilityUpgradeCostData* row = move.IsAtMaxLevel(&character) ? nullptr : move.GetUpgradeCostData();
    if (!row) {
        return block;
    }
    block.maxed = false;
    block.costRow = row;
    const auto& balance = AbilityUpgradeCostData::CurrencyBalance();
    for (const ItemDataStrings& token : row->RequireTokens()) {
        MoveUpgradeToken tile;
        tile.currencyID = token.CurrencyID();
        if (const CurrencyData* currency =
                CurrencyDataManager::HasInstance()
                    ? CurrencyDataManager::Instance().GetData(tile.currencyID, true)
                    : nullptr;
            currency && !currency->CurrencyNameUnlocalized().empty()) {
            tile.name = currency->CurrencyName();
        }
        tile.needed = token.CurrencyAmount();
        tile.owned = balance ? balance(tile.currencyID) : 0;
        tile.met = tile.owned >= tile.needed;
        block.tokens.push_back(std::move(tile));
    }
    // Each condition term becomes one line. A "plevel" term of 10 reads as the label, a space and
    // "10" with the rank flag set, while a "gear" term of 5 is just "5" with the gear flag,
    // leaving its meaning to the icon.
    for (const auto& [key, value] : row->Unlocks().GetConditionDict()) {
        MoveUpgradeRequirement line;
        line.key = key;
        if (key == "plevel") {
            // The label ("Player level") ends without a space, so the space before the level is
            // written here.
            line.text =
                OrvCore::OrvLocalization::Get("!!MOVES_REQ_PLAYER_LEVEL") + " " + std::to_string(value);
            line.isRankLevel = true;
        } else {
            line.text = std::to_string(value);
            line.isGearLevel = key == "gear";
            line.isCharacterLevel = key == "level";
        }
        // Passing the key tests this term alone, so one line can be ticked while another is
        // crossed.
        line.met = row->Unlocks().IsUnlocked(&character, std::string_view(key));
        block.requirements.push_back(std::move(line));
    }
    block.priceCurrency = row->UpgradeCost().CurrencyID();
    block.priceAmount = row->UpgradeCost().CurrencyAmount();
    // Has to come last, because it reads the cost row, tokens and price filled in above.
    block.CheckRequirements(character);
    return block;
}

// Refreshes the price and token balances and every flag derived from them. The met marks of the
// requirement lines are set in Build and stay as they were.
void MoveUpgradeBlock::CheckRequirements(const CharacterItem& character) {
    if (!costRow) {
        return;
    }
    const auto& balance = AbilityUpgradeCostData::CurrencyBalance();
    auto owned = [&](const std::string& id) { return balance ? balance(id) : 0; };
    priceOwned = owned(priceCurrency);
    // A price below 1 counts as paid even when no balance reader is set and every balance reads as
    // 0.
    currencyRequirementFulfilled = priceAmount < 1 || priceOwned >= priceAmount;
    // A row that asks for no token is never upgraded from here.
    tokenRequirementsFulfilled = !tokens.empty();
    for (MoveUpgradeToken& token : tokens) {
        token.owned = owned(token.currencyID);
        token.met = token.owned >= token.needed;
        tokenRequirementsFulfilled = tokenRequirementsFulfilled && token.met;
    }
    const std::string& bag = costRow->ContextualUpsellBag();
    getMoreShown = !tokenRequirementsFulfilled && !bag.empty() && GrabBagDataManager::HasInstance() &&
                   GrabBagDataManager::Instance().GetData(bag, true) != nullptr;
    // A row whose condition did not read offers nothing.
    levelRequirementsFulfilled = costRow->IsValid() && costRow->Unlocks().IsUnlocked(&character, nullptr);
    // The currency is left out on purpose of the flag: with levels and tokens met, a price of 500
    // and 300 owned, the button still takes the tap and Click answers Upsell.
    upgradeInteractive = levelRequirementsFulfilled && tokenRequirementsFulfilled;
    upgradeVisible = !getMoreShown;
}

// Currency is tested before tokens, so a player short of both gets Upsell, not Nothing.
MoveUpgradeClick MoveUpgradeBlock::Click() const {
    if (!costRow) {
        return MoveUpgradeClick::Nothing;
    }
    // The button takes taps only while the conditions and tokens hold; the repeat after a
    // purchase checks the currency and tokens alone, and the server judges the rest.
    if (!currencyRequirementFulfilled) {
        return MoveUpgradeClick::Upsell;
    }
    return HasTokens() ? MoveUpgradeClick::Send : MoveUpgradeClick::Nothing;
}
