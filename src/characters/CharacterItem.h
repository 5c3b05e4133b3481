// A character the player owns (or a snapshot of one, as saved with a PVP team). So far it holds
// what the saved state, the PVP teams and the owned-character list use: its ids and row, its
// talent, the locks that keep it out of a team, the skins it has acquired and its move cards; the
// rest of its table is kept as read so that saving it loses nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

class AbilityItem;
class CharacterData;
class QuestLoadoutData;
class Trainer;

class CharacterItem {
public:
    // The character row's id.
    std::string ID;
    // The superstar group: every rarity of one superstar shares it. The server object's group,
    // else the character row's, else (a row that carries none) the character is its own group.
    std::string SSGroupID;
    std::string UniqueId;
    int Talent = 0;
    int Level = 1;
    int StartedRarity = 0;
    bool isPlayerOwned = false;
    // A generated opponent or computer racer: every character not read as the player's own.
    bool IsBot = false;
    // How strong a computer racer's driving is.
    int AILevel = 0;
    bool InFactionFeud = false;
    bool IsLockedByFightCard = false;
    // The character's table row, or null.
    CharacterData* Form = nullptr;
    std::vector<std::string> acquiredSkinIDs;
    static constexpr int ABILITY_SLOTS = 3;
    // The equipped move cards by slot (empty slots are null) and the character's own cards.
    std::vector<std::shared_ptr<AbilityItem>> AbilitySet =
        std::vector<std::shared_ptr<AbilityItem>>(ABILITY_SLOTS);
    std::vector<std::shared_ptr<AbilityItem>> InnateCards;
    // The trainer slots; an empty slot is null.
    std::vector<std::shared_ptr<Trainer>> Trainers;

    // A new, empty character.
    static std::shared_ptr<CharacterItem> Create() { return std::make_shared<CharacterItem>(); }
    // Fills the character from a server character object or from a table SaveToDict wrote.
    void Populate(const Engine::Json::Object& table, bool isPlayerOwned, bool useAltAbilities);
    // A computer racer of a quest loadout: its row, level, AI level and empty acquired-skin slots
    // (a loadout whose row is missing is reported). Moves, parts and power come with the
    // characters' own model.
    void Populate(const QuestLoadoutData& loadout, bool useAltAbilities);
    // A character of a row that the player does not own.
    void Populate(const std::string& characterId, int aiLevel);
    // Whether the character meets one slot requirement: an empty one, its own id or its superstar
    // group's id.
    bool CanHeFightThisMatch(const std::string& requirement) const;
    // Writes the character's members: the table it was read from, with the members this class
    // keeps written over it.
    void SaveToDict(Engine::Json::Object& table) const;
    // Applies a partial server object; true when the character's power changed.
    bool UpdateCharacter(const Engine::Json::Object& dict);
    void PopulatePersistentBuffs() {}
    // Gives a character made on the client an id of its own.
    void AssignUniqueId();
    int GetAvailableMoveUpgrades() const { return 0; }
    // The row's display name; empty without a row.
    std::string Name() const;
    // The roster badge's conditions; none holds until gear, parts and promotion are built.
    bool CanCraftUpgradeOrEquipAnyGear() const { return false; }
    bool CanEquipAnyBetterParts() const { return false; }
    bool CanPromoteNow() const { return false; }
    bool CanAffordPromote() const { return false; }
    // The id of the lowest-rarity character row of a superstar group (the first of equals), or empty.
    static std::string GetLowestCharacterIDOnSSGroup(const std::string& groupId);

private:
    void ReadFields();
    Engine::Json::Object table_;
};

using CharacterItemPtr = std::shared_ptr<CharacterItem>;
