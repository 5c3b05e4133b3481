// An owned character as the server describes it. So far it keeps its table row, its ids, its talent
// and the skins it has acquired, and the server object it was made from; the rest belongs to the
// characters.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

class AbilityItem;
class CharacterData;

class CharacterItem {
public:
    // A new, empty character.
    static std::shared_ptr<CharacterItem> Create() { return std::make_shared<CharacterItem>(); }

    // Fills the character from a server character object.
    void Populate(const Engine::Json::Object& dict, bool isPlayerOwned, bool useAltAbilities);
    // Applies a partial server object; true when the character's power changed.
    bool UpdateCharacter(const Engine::Json::Object& dict);
    void PopulatePersistentBuffs() {}
    // Gives a character made on the client an id of its own.
    void AssignUniqueId();
    int GetAvailableMoveUpgrades() const { return 0; }
    // The roster badge's conditions; none holds until gear, parts and promotion are built.
    bool CanCraftUpgradeOrEquipAnyGear() const { return false; }
    bool CanEquipAnyBetterParts() const { return false; }
    bool CanPromoteNow() const { return false; }
    bool CanAffordPromote() const { return false; }
    // The id of the lowest-rarity character row of a superstar group (the first of equals), or empty.
    static std::string GetLowestCharacterIDOnSSGroup(const std::string& groupId);

    // The character row's id (the id the server sent when the row is missing).
    const std::string& CharacterID() const { return characterId_; }
    // The superstar group of the row, empty without one.
    std::string SSGroupID() const;
    std::string Name() const;

    // The character's table row, or null.
    CharacterData* Form = nullptr;
    std::string UniqueId;
    int Talent = 0;
    bool isPlayerOwned = false;
    std::vector<std::string> acquiredSkinIDs;
    static constexpr int ABILITY_SLOTS = 3;
    // The equipped move cards by slot (empty slots are null) and the character's own cards.
    std::vector<std::shared_ptr<AbilityItem>> AbilitySet = std::vector<std::shared_ptr<AbilityItem>>(ABILITY_SLOTS);
    std::vector<std::shared_ptr<AbilityItem>> InnateCards;
    // The object as the server last sent it, changes applied.
    Engine::Json::Object Data;

private:
    void ReadFields();
    std::string characterId_;
};
