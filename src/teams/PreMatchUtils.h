// Operations every team-choosing screen shares. So far: the game mode of the open match context,
// the owned form of a character, and storing the PVP defence team.
#pragma once
#include <memory>
#include <vector>

#include "battle/model/MatchMode.h"
#include "server/ServerCallbacks.h"

class CharacterItem;

class PreMatchUtils {
public:
    // The match context's mode (ALL reads as PVE). The PVP hub, which decides PVP first, is not
    // built yet, so a context set to PVP answers PVP.
    static MatchMode GetGameMode();
    // Null for null; else the first owned character of the same row id, or the character itself.
    static std::shared_ptr<CharacterItem> GetActualWrestler(const std::shared_ptr<CharacterItem>& character);
    // Stores the characters as the PVP defence team and sends it, the UI blocked until the server
    // answers; the callback gets the reply. Without a match context or a multiplayer name nothing
    // is stored and the callback is told of the failure at once, so a caller waiting on it (the
    // pre-race start, which holds the input lock) is never left waiting. False when nothing was
    // sent.
    static bool SetDefenseTeam(const std::vector<std::shared_ptr<CharacterItem>>& team,
                               OrvCore::MessageCallback callback);
};
