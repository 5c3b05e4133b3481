// The session's answers to what the model's tables and items read of the player's state; part of
// the composition root because it names the session.
#include "gear/GearPlayerHooks.h"

#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"

namespace {

// Lets the gear code read the player's currencies, belongings, rank, unlocked features and server
// session without knowing the session classes. Two helpers fetch the player info and the profile
// inside it, and the slots built on them answer with a neutral value when either is absent.
// Nothing is cached between calls, so a slot follows the player info that exists at that moment.
PlayerInfoScript* Info() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

// Null if there is no player info or if it has no PlayerData yet, so callers need one test for
// both. The pointer is borrowed from the player info.
const QFPlayerData* Profile() {
    const PlayerInfoScript* info = Info();
    return info ? info->SaveData.PlayerData.get() : nullptr;
}

} // namespace

void GearPlayerHooks::Install() {
    Slots& slots = Get();
    slots.currencyAmount = [](std::string_view id) -> std::optional<int> {
        const PlayerInfoScript* info = Info();
        // Nullopt means the player's state is not there, as distinct from an amount of 0.
        return info ? std::optional<int>(info->SaveData.ResourceData.GetCurrencyAmount(id)) : std::nullopt;
    };
    slots.xpValueOfAllXPCurrencies = [] {
        const PlayerInfoScript* info = Info();
        // Missing player info counts as 0 here, so this slot cannot tell it from a player without
        // XP currencies.
        return info ? info->SaveData.ResourceData.GetXPValueOfAllXPCurrencies() : 0;
    };
    slots.weapons = []() -> const OwnedWeapons* {
        const PlayerInfoScript* info = Info();
        return info ? &info->SaveData.ResourceData.Weapons : nullptr;
    };
    slots.characters = []() -> const OwnedCharacters* {
        const PlayerInfoScript* info = Info();
        return info ? &info->SaveData.ResourceData.Characters : nullptr;
    };
    slots.rankLevel = []() -> std::optional<int> {
        const PlayerInfoScript* info = Info();
        // PlayerData is tested before GetRankLevel is called, so a rank is given only once the
        // profile exists.
        return info && info->SaveData.PlayerData ? std::optional<int>(info->GetRankLevel()) : std::nullopt;
    };
    slots.featureUnlocked = [](MenuType menu) {
        const QFPlayerData* profile = Profile();
        return profile && profile->IsFeatureUnlocked(menu);
    };
    slots.weaponNew = [](std::string_view uid) {
        const QFPlayerData* profile = Profile();
        return profile && profile->IsWeaponNew(uid);
    };
    slots.favouriteCategory = []() -> std::optional<std::string> {
        const QFPlayerData* profile = Profile();
        if (!profile) {
            return std::nullopt;
        }
        // A profile without a favourite gives an empty string, while nullopt is kept for having no
        // profile at all.
        return profile->FavoriteCharacterCategoryId.value_or(std::string());
    };
    slots.session = []() -> ServerSession* {
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        return manager ? manager->session.get() : nullptr;
    };
}
