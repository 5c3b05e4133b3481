// Operations every team-choosing screen shares: the game mode of the open match context, the team
// sizes and the prepared player slots of a quest, the owned form of a character, and storing the
// PVP defence team.
#pragma once
#include <memory>
#include <vector>

#include "battle/model/MatchMode.h"
#include "server/ServerCallbacks.h"

class CharacterItem;
class QuestData;

class PreMatchUtils {
public:
    // The match context's mode (ALL reads as PVE). The PVP hub, which decides PVP first, is not
    // built yet, so a context set to PVP answers PVP.
    static MatchMode GetGameMode();
    // How many characters each side fields: 1 and 1 by default, 5 and 5 in a PVP context, else the
    // quest's team size and its first wave's opponent count.
    static void GetWrestlerCount(const QuestData* quest, int& player, int& opponent);
    // The prepared player slots of the quest (at most 5, the context's slots rewritten), followed by
    // the context's opponents. Duplicates of one superstar group, characters the player no longer
    // owns and (in a feud) injured ones are dropped after the slots are mapped to the owned
    // characters, so no owned character ends up in two slots.
    static std::vector<std::shared_ptr<CharacterItem>> GetWrestlerListForPrep(const QuestData* quest);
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
