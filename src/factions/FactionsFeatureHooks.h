// factions/ reaches the features above it only through these slots: the achievements its
// actions count, the PVP league a member's profile shows, the heals of the feud's roster, the
// pre-match screen and the race of a feud match, and the popup of a refused match. Each starts
// empty, which does what the factions do without those features: nothing counted, no league,
// no heal price and no heal, no screen and no race. The composition root fills them on first
// use; every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "server/ServerCallbacks.h"
#include "ui/input/InputLock.h"

class CharacterItem;
class QuestData;
class UIScreen;
namespace Engine {
class Behaviour;
class GameObject;
class Transform;
} // namespace Engine

class FactionsFeatureHooks {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a registration that reads a hook finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

    // What a faction action counts towards the player's achievements.
    enum class Achievement { HealHelped, JoinedFaction };
    static inline std::function<void(Achievement achievement)> countAchievement;
    static void Count(Achievement achievement) {
        EnsureInstalled();
        if (countAchievement) {
            countAchievement(achievement);
        }
    }

    // The player's own PVP league id, as the last PVP record holds it.
    static inline std::function<std::optional<std::string>()> ownPVPLeague;
    // The name key of a PVP league; none for a league the table lacks.
    static inline std::function<std::optional<std::string>(const std::string& leagueId)> pvpLeagueName;
    // The PVP league tile of a member profile: a new tile under a parent (the layouts' template),
    // the tile an object holds (none when it holds none), and a tile filled from a league's row
    // (false, nothing filled, for a league the table lacks unless own). Another member's tile hides
    // its leaderboard button; the player's own shows it, enables the prizes and shows the rewards
    // of the active tournament's entry for the player's league.
    static inline std::function<Engine::GameObject*(Engine::Transform* parent)> buildPVPLeagueTile;
    static inline std::function<Engine::Behaviour*(Engine::GameObject* holder)> pvpLeagueTileOf;
    static inline std::function<bool(Engine::Behaviour* tile, const std::string& leagueId, bool own)>
        fillPVPLeagueTile;

    // Health packs a full heal of the character takes, and the hard currency for those that
    // must be bought when `owned` of them are there.
    static inline std::function<int(CharacterItem& character)> packsForFullHeal;
    static inline std::function<int(CharacterItem& character, int owned)> hardCurrencyForFullHeal;
    // Heals the characters to full, buying the missing packs with hard currency.
    static inline std::function<void(const std::vector<CharacterPtr>& characters,
                                     OrvCore::MessageCallback callback)>
        healWithPacksAndHardCurrency;

    // Opens the pre-match screen on the feud's road.
    static inline std::function<void()> openFeudPreMatch;
    // Connects the feud's lineups, opponents, start and race damage to the pre-match screen and
    // the race end.
    static inline std::function<void()> connectFeudPreMatch;
    // Frees the open pre-match screen's start for another try.
    static inline std::function<void()> freePreMatchStart;
    // The rival's lineup is claimed: the open pre-match screen runs its start again.
    static inline std::function<void()> feudOpponentClaimed;
    // The server answered the player's own claim of a rival: an open feud lineup sets its
    // buttons up again on success.
    static inline std::function<void(bool success)> feudOwnClaimAnswered;

    // The screen on top redraws its feud data when it is the lineup screen; nothing otherwise.
    static inline std::function<void(UIScreen* top)> redrawFeudLineup;

    // The error popup of a refused match start or team change.
    static inline std::function<void(int errorCode)> matchStartError;

    // Whether the loaded Fight Club lineup screen fills the lineup itself; false with none loaded.
    static inline std::function<bool()> lineupAutofill;
    static bool LineupAutofill() {
        EnsureInstalled();
        return lineupAutofill && lineupAutofill();
    }

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};
