/*
 * Answers questions about the player through one shared table of callbacks. Each reader goes
 * through Filled(), which runs Install() before the first read, and turns an empty slot into a
 * neutral answer: 0, null, false or nullopt. Get() returns the same table without installing
 * anything.
 */
#include "gear/GearPlayerHooks.h"

GearPlayerHooks::Slots& GearPlayerHooks::Get() {
    // Built on the first call, so the table exists even when it is asked for during another file's
    // static initialisation.
    static Slots slots;
    return slots;
}

void GearPlayerHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a filling that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

namespace {

const GearPlayerHooks::Slots& Filled() {
    GearPlayerHooks::EnsureInstalled();
    return GearPlayerHooks::Get();
}

} // namespace

int GearPlayerHooks::CurrencyAmount(std::string_view currencyId) {
    const auto& slot = Filled().currencyAmount;
    // An empty slot and a slot that answers nullopt both give 0, so callers cannot tell a missing
    // player from a zero balance.
    return slot ? slot(currencyId).value_or(0) : 0;
}

int GearPlayerHooks::XPValueOfAllXPCurrencies() {
    const auto& slot = Filled().xpValueOfAllXPCurrencies;
    return slot ? slot() : 0;
}

const GearPlayerHooks::OwnedWeapons* GearPlayerHooks::Weapons() {
    const auto& slot = Filled().weapons;
    return slot ? slot() : nullptr;
}

const GearPlayerHooks::OwnedCharacters* GearPlayerHooks::Characters() {
    const auto& slot = Filled().characters;
    return slot ? slot() : nullptr;
}

std::optional<int> GearPlayerHooks::RankLevel() {
    const auto& slot = Filled().rankLevel;
    return slot ? slot() : std::nullopt;
}

bool GearPlayerHooks::FeatureUnlocked(MenuType menu) {
    const auto& slot = Filled().featureUnlocked;
    // The slot is tested first because calling an empty std::function throws
    // std::bad_function_call.
    return slot && slot(menu);
}

bool GearPlayerHooks::IsWeaponNew(std::string_view weaponUid) {
    const auto& slot = Filled().weaponNew;
    return slot && slot(weaponUid);
}

std::optional<std::string> GearPlayerHooks::FavouriteCategory() {
    const auto& slot = Filled().favouriteCategory;
    return slot ? slot() : std::nullopt;
}

ServerSession* GearPlayerHooks::Session() {
    const auto& slot = Filled().session;
    return slot ? slot() : nullptr;
}
