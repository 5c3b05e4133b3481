// A character the player owns (or a snapshot of one, as saved with a PVP team). So far it holds
// what the saved state and the PVP teams use: its ids, its talent and the locks that keep it
// out of a team; the rest of its table is kept as read so that saving it loses nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/Json.h"

class CharacterItem {
public:
    // The character row's id.
    std::string ID;
    // The superstar group: every rarity of one superstar shares it. Until the character rows
    // carry their group, a character is its own group.
    std::string SSGroupID;
    int Talent = 0;
    int Level = 1;
    int StartedRarity = 0;
    bool isPlayerOwned = false;
    bool InFactionFeud = false;
    bool IsLockedByFightCard = false;

    // A new, empty character.
    static std::shared_ptr<CharacterItem> Create() { return std::make_shared<CharacterItem>(); }
    // Fills the character from a server character object or from a table SaveToDict wrote.
    void Populate(const Engine::Json::Object& table, bool isPlayerOwned, bool useAltAbilities);
    // Writes the character's members: the table it was read from, with the members this class
    // keeps written over it.
    void SaveToDict(Engine::Json::Object& table) const;

private:
    Engine::Json::Object table_;
};

using CharacterItemPtr = std::shared_ptr<CharacterItem>;
