// One character of a player-versus-player opponent's defence team, as the PVP loadout describes
// it: its row, level, moves with their levels, gear, trainers, look and parts.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CharacterItem;
class Trainer;
class WeaponItem;

// A move of an opponent's character and its level.
class QFOpponentItemInfo {
public:
    std::string ID;
    int level = 1;
};

class QFOpponentCharacterData {
public:
    std::string ID;
    int level = 1;
    std::vector<QFOpponentItemInfo> cards;
    std::vector<bool> gearSlots;
    int gearLevel = 0;
    // None when the loadout lists no trainers.
    std::optional<std::vector<std::shared_ptr<Trainer>>> trainers;
    std::string skinVisualID;
    int skinBoostCount = 0;
    // None when the loadout lists no parts.
    std::optional<std::vector<std::shared_ptr<WeaponItem>>> weapons;
    // A ready character, when the record was made on the client from known characters.
    std::shared_ptr<CharacterItem> characterItem;
};
