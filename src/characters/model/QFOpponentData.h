// A PVP opponent as the server offers it: the player, their rank points and what a win or a loss
// against them moves, and their loadout of characters with cards, trainers, skin, parts and gear.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class CharacterCategoryData;
class CharacterItem;
class Trainer;
class WeaponItem;

// One entry of a pair list: an id and its level.
struct QFOpponentItemInfo {
    std::string ID;
    int level = 0;
};

class QFOpponentCharacterData {
public:
    std::string ID;
    int level = 0;
    std::vector<QFOpponentItemInfo> cards;
    // None when the record had none (or there is no screen manager to show them).
    std::optional<std::vector<std::shared_ptr<Trainer>>> trainers;
    std::string skinVisualID;
    int skinBoostCount = 0;
    int gearLevel = 0;
    std::vector<bool> gearSlots;
    // None when the record had no "Weapons"; a null slot is an empty part slot.
    std::optional<std::vector<std::shared_ptr<WeaponItem>>> weapons;
    // A ready character, when the record was made on the client from known characters.
    std::shared_ptr<CharacterItem> characterItem;
};

class QFOpponentData {
public:
    std::string ID;
    std::string playerName;
    int talent = 0;
    int elo = 0;
    std::string currentLeagueName;
    std::string formationID;
    // With formations on: the team category the opponent races for (none when its id names none).
    const CharacterCategoryData* team = nullptr;
    int rankpointWinDelta = 0;
    int rankpointLoseDelta = 0;
    std::vector<QFOpponentCharacterData> characterData;
    int numCharacters = 0;
};
