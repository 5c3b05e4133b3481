// A trainer: a character lent to another as its coach, with the power it brings. So far it holds
// what a quest loadout and a character record give it; the rest belongs to the crew.
#pragma once
#include <string>

class Trainer {
public:
    Trainer() = default;
    Trainer(std::string characterId, int talent, bool playerOwned = false, bool pvpOpponent = false)
        : CharacterID(std::move(characterId)), Talent(talent), IsPlayerOwned(playerOwned),
          IsPVPOpponent(pvpOpponent) {}

    std::string CharacterID;
    int Talent = 0;
    bool IsPlayerOwned = false;
    bool IsPVPOpponent = false;
};
