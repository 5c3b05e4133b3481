/*
 * Decides from the values handed in what state a look's tile is in, where an unlock tap leads, and
 * how costs and counts read. The functions keep no state and open no screen; acting on the
 * returned state or step is left to the caller.
 */
#include "roster/skins/SkinSelectRules.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"

namespace SkinSelect {

// The order of the checks matters: the first two return for every look without skin data, which is
// what lets the currency check read look.skin unguarded.
ButtonState TileState(const LookFacts& look, const std::string& lookID) {
    if (!look.isDefault && !look.skin) {
        Engine::Debug::LogError("Skin visual " + lookID + " is not a default and doesn't have skin data");
        return ButtonState::Unavailable;
    }
    // A look that is not a default must pass both tests, being unlocked and being listed as
    // acquired.
    if (look.isDefault || (look.mark != SkinStackType::Locked && look.inAcquiredList)) {
        return ButtonState::Acquired;
    }
    // A price goes before loot: a look with both is Purchasable.
    if (look.skin->Currency) {
        return ButtonState::Purchasable;
    }
    return look.hasLootEvent ? ButtonState::GetInLoot : ButtonState::Unavailable;
}

std::string UnlockCostInSkinCurrency(int owned, int cost, Engine::Color enough, Engine::Color notEnough) {
    // Owning exactly the cost is enough: 50 of 50 takes the enough colour, 49 of 50 the other.
    // Only the owned number is tinted.
    const Engine::Color tint = owned < cost ? notEnough : enough;
    return "<color=#" + ScenicExtensions::ToHexString(tint) + ">" + std::to_string(owned) + "</color>/" +
           std::to_string(cost);
}

std::vector<SkinVisualData*> SortedLooks(const std::vector<SkinVisualData*>& groupLooks) {
    std::vector<SkinVisualData*> looks = groupLooks;
    // Sorts a copy, so the group's list keeps its order; looks of equal display order stay as they
    // were.
    std::stable_sort(looks.begin(), looks.end(), [](const SkinVisualData* a, const SkinVisualData* b) {
        return SkinDataManager::SortByDisplayOrder(a, b) < 0;
    });
    return looks;
}

std::string OwnedText(int acquiredSkins, int groupSkinRows) {
    // The total is one more than the group's rows: 4 rows read as 5.
    return std::to_string(SkinDataManager::OwnedSkinCount(acquiredSkins)) + "/" + std::to_string(groupSkinRows + 1);
}

UnlockStep UnlockStepFor(const CurrencyData* currency, int owned, int cost) {
    if (!currency) {
        return UnlockStep::Nothing;
    }
    // Affordability comes first, so the currency's kind matters only when the player is short.
    if (owned >= cost) {
        return UnlockStep::Confirm;
    }
    if (currency->CurrencyCategory() == CurrencyCategoryEnum::SkinShardToken) {
        return UnlockStep::SkinShardUpsell;
    }
    if (currency->ID() == "HardCurrency") {
        return UnlockStep::CashPackOffer;
    }
    if (currency->ID() == "SoftCurrency") {
        return UnlockStep::NotEnoughSoftCurrency;
    }
    return UnlockStep::Nothing;
}

const char* UpsellCurrency(bool isPremium) {
    return isPremium ? "SkinShardPremium" : "SkinShardToken";
}

} // namespace SkinSelect
