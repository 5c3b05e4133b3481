// Operations every team-choosing screen shares: the game mode of the open match context, the team
// sizes and the prepared player slots of a quest, the owned form of a character, and storing the
// PVP defence team.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "core/data/GemType.h"
#include "engine/objects/Object.h"
#include "server/ServerCallbacks.h"

class CharacterItem;
class QuestData;
namespace Engine {
class Image;
}

class PreMatchUtils {
public:
    // The mode of the open pre-match screen: PVP while the PVP hub is held; PVE without the
    // pre-match screen; FF in a feud context; FC for a fight card's quest; else PVE.
    static MatchMode GetGameMode();
    // How many characters each side fields: 1 and 1 by default, 5 and 5 in a PVP context, else the
    // quest's team size and its first wave's opponent count.
    static void GetWrestlerCount(const QuestData* quest, int& player, int& opponent);
    // The prepared player slots of the quest (at most 5, the context's slots rewritten), followed by
    // the context's opponents. Injured (card or feud), card-locked and duplicate entries leave the
    // slots first; slot requirements then place the candidates taken before those filters; last
    // every entry becomes the owned character of its group (none when not owned, none when it
    // already stands in an earlier slot).
    static std::vector<std::shared_ptr<CharacterItem>> GetWrestlerListForPrep(const QuestData* quest);
    // The text that names a slot requirement: a category's name, a character's group name, the
    // trainer count of "Trainer:<n>" (n of 1 or more), or "" for anything else.
    static std::string GetRequirementText(const std::string& requirement);
    // The class a class logo path names ("UI/Icons/ClassRed" is Red), None for any other path.
    // Class icons are looked up by that gem type, so every screen shows one colour per class.
    static GemType RequirementClass(const std::string& logoPath);
    // Each requirement's icon into the image of the same index: a group's grey portrait, a
    // character category's portrait sprite, a class icon, nothing for a rarity, else the
    // category's logo (an empty logo is reported).
    static void SetQuestRequirements(const std::vector<std::optional<std::string>>& requirements,
                                     const std::vector<Engine::Ref<Engine::Image>>& images);
    // Null for null; else the first owned character of the same row id, or the character itself.
    static std::shared_ptr<CharacterItem> GetActualWrestler(const std::shared_ptr<CharacterItem>& character);
    // Asks the server for PVP opponents ("refresh" when forced), the UI blocked until they come
    // when busy is shown; the reply fills the hub's requested opponents before the callback.
    static void PopulateMatches(bool forceRefresh, bool showBusy, OrvCore::MessageCallback callback);
    // The characters standing in the team's other slots: the filled entries below the quest's team
    // size (1 without a quest), the given slot left out.
    static std::vector<std::shared_ptr<CharacterItem>>
    GetWrestlerGroupToExclude(const QuestData* quest,
                              const std::vector<std::shared_ptr<CharacterItem>>& characters, int slot);
    // Stores the characters as the PVP defence team, refreshes the player's PVP record locally and
    // sends it, the UI blocked until the server answers; the callback gets the reply. Without a
    // match context or a multiplayer name nothing is stored and the callback is told of the
    // failure at once, so a caller waiting on it (the pre-race start, which holds the input lock)
    // is never left waiting. False when nothing was sent.
    static bool SetDefenseTeam(const std::vector<std::shared_ptr<CharacterItem>>& team,
                               OrvCore::MessageCallback callback);
};
