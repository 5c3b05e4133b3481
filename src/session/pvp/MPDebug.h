// Multiplayer debugging helpers. SerializeBots is also the form in which a player's PVP defence
// travels to the server when formations are off; the rest builds random characters for tests.
// The helpers that read the PVP tables (GetLowerRarity, FindCharacterInRange, the dummy leaderboard,
// notifications and battle reward) are in events/pvp/PVPDebugDecks.h under the same names.
#pragma once
#include <memory>
#include <string>
#include <vector>

class AbilityItem;
class CharacterData;
class CharacterItem;
class Trainer;
class WeaponItem;

class MPDebug {
public:
    // A JSON array with one object per character in the given order (empty entries left out), no
    // white space: "cards", then, while the screen stack exists, "trainers", "SkinVisualID",
    // "SkinBoostCount" and "Weapons" when the character has them, then "StartStar", "ID",
    // "GearLvl", "GearSlots" and "level".
    static std::string SerializeBots(const std::vector<std::shared_ptr<CharacterItem>>& characters);

    // The pieces of that text. A card is `"<id>",<level>`, a trainer `"<character id>",<talent>`;
    // missing ones are "null",0 on their own and left out of the lists, so the text stays JSON.
    static std::string SerializeCardItemListForPVP(const std::vector<std::shared_ptr<AbilityItem>>& cards);
    static std::string SerializeACardForPVP(const AbilityItem* card);
    static std::string SerializeTrainerListForPVP(const std::vector<std::shared_ptr<Trainer>>& trainers);
    static std::string SerializeATrainerForPVP(const Trainer* trainer);
    // One JSON object per part without its unique id, "null" for an empty slot.
    static std::string SerializeWeaponSetForPvP(const std::vector<std::shared_ptr<WeaponItem>>& parts);
    // "StartStar", "ID", "GearLvl", "GearSlots" and "level", as members without the braces.
    static std::string SerializeGearInfo(const CharacterItem& character);

    // A character of a random character row at AI level 0, its card slots from GetRandomLoadout.
    static std::shared_ptr<CharacterItem> GetRandomWrestler();
    // One random unlocked innate card per card slot; a card may come up twice. Empty when the
    // character has no unlocked innate card.
    static std::vector<std::shared_ptr<AbilityItem>> GetRandomLoadout(const CharacterItem& character);
    // True when every card in the slots is at its maximum level for that character.
    static bool AllCardMaxed(const CharacterItem& character);
    static int GetHighestRarity() { return 5; }
    // A character of a random row of that rarity among the rows given; null when none has it.
    static std::shared_ptr<CharacterItem>
    GetRandomWrestlerFromRarity(const std::vector<CharacterData*>& available, int rarity);
    // For each group id in order, every character row of that group (table order) whose id has
    // no "Tutorial" in it.
    static std::vector<CharacterData*> GetForceWrestlers(const std::vector<std::string>& groupIds);
    // Eleven random letters and digits.
    static std::string GetRandomName();
    // No dummy bots are made: the formation id is emptied and nothing is returned.
    static std::vector<std::shared_ptr<CharacterItem>> GetDummyBots(int leagueIdx, std::string& formationID);
};
