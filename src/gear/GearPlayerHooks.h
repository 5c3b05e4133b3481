// What the model's tables and items read of the player's own state: balances, the parts and
// characters held, the rank, the menus unlocked, the favourite team and the server session. The
// session above them holds that state; each slot starts empty and the readers below then answer
// as for no player. The composition root fills the slots on first use: read them only through
// these functions, which install it first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CharacterItem;
class ServerSession;
class WeaponItem;
enum class MenuType : int;

class GearPlayerHooks {
public:
    // The parts the player holds, by unique id, and the characters, in the saved order.
    using OwnedWeapons = std::vector<std::pair<std::string, std::shared_ptr<WeaponItem>>>;
    using OwnedCharacters = std::vector<std::shared_ptr<CharacterItem>>;

    struct Slots {
        // The held amounts; none before the player's state exists.
        std::function<std::optional<int>(std::string_view currencyId)> currencyAmount;
        std::function<int()> xpValueOfAllXPCurrencies;
        std::function<const OwnedWeapons*()> weapons;
        std::function<const OwnedCharacters*()> characters;
        // Of the saved player section; none (false) before it has loaded.
        std::function<std::optional<int>()> rankLevel;
        std::function<bool(MenuType menu)> featureUnlocked;
        std::function<bool(std::string_view weaponUid)> weaponNew;
        // The favourite team, empty for none.
        std::function<std::optional<std::string>()> favouriteCategory;
        // The server session requests go through; none while there is none.
        std::function<ServerSession*()> session;
    };
    static Slots& Get();

    // The player's balance of a currency; 0 without a player.
    static int CurrencyAmount(std::string_view currencyId);
    // The XP that all the player's XP currencies are worth; 0 without a player.
    static int XPValueOfAllXPCurrencies();
    // None without a player.
    static const OwnedWeapons* Weapons();
    static const OwnedCharacters* Characters();
    // The player's rank level; none before the player section has loaded.
    static std::optional<int> RankLevel();
    // False before the player section has loaded.
    static bool FeatureUnlocked(MenuType menu);
    static bool IsWeaponNew(std::string_view weaponUid);
    // The player's favourite team (empty for none); none before the player section has loaded.
    static std::optional<std::string> FavouriteCategory();
    static ServerSession* Session();

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

private:
    // The game's filling (src/game/), which names the session.
    static void Install();
};
