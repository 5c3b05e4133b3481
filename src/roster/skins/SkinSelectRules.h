// What the skin select screen decides about a look before it draws anything: a tile's button
// state, the skin-currency cost text, the order of the looks, which boost rows a racer's owned
// count makes active, and where an unlock leads when the balance is short. Kept apart from the
// screen so each decision is the same wherever a look is shown.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Math.h"
#include "roster/skins/NewSkinsStackManager.h"

class SkinData;
class SkinVisualData;
class CurrencyData;

namespace SkinSelect {

// The action a look's tile offers; the numbers are the tile's own.
enum class ButtonState { Acquired = 0, Unavailable = 1, Purchasable = 2, GetInLoot = 3 };

struct LookFacts {
    bool isDefault = false;
    // The look's row of the skin table; none for the default look or a look the table lacks.
    const SkinData* skin = nullptr;
    SkinStackType mark = SkinStackType::None;
    // Whether the racer's acquired-skin list holds the skin.
    bool inAcquiredList = false;
    bool hasLootEvent = false;
};

// The default look is always worn-able; a skin is when it is not marked locked and the racer holds
// it; else it is bought with its cost currency, found in loot, or not to be had. A look that is
// neither the default nor a skin row is logged and unavailable.
ButtonState TileState(const LookFacts& look, const std::string& lookID);

// "<color=#RRGGBB>owned</color>/cost", red-tinted (notEnough) while the balance is short.
std::string UnlockCostInSkinCurrency(int owned, int cost, Engine::Color enough = Engine::Color::green(),
                                     Engine::Color notEnough = Engine::Color::red());

// The looks in display order (default first). The group's look list is shared by every reader,
// so the sort works on a copy and leaves it as it was.
std::vector<SkinVisualData*> SortedLooks(const std::vector<SkinVisualData*>& groupLooks);

// A boost row is active once the owned count (default included) reaches its skin count.
inline bool BoostActive(int ownedSkins, int skinCount) {
    return ownedSkins >= skinCount;
}

// "owned/total", both counting the default look.
std::string OwnedText(int acquiredSkins, int groupSkinRows);

// Where a tap on an unlock leads.
enum class UnlockStep { Confirm, SkinShardUpsell, CashPackOffer, NotEnoughSoftCurrency, Nothing };
UnlockStep UnlockStepFor(const CurrencyData* currency, int owned, int cost);

// The shard currency the upsell shows and sends the player to find: the one the skin costs.
const char* UpsellCurrency(bool isPremium);
inline bool IsPremiumShard(const std::string& currencyID) {
    return currencyID == "SkinShardPremium";
}

} // namespace SkinSelect
