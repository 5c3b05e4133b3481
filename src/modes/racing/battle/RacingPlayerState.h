// A racer of a race seen as a fighter of its side: the base state with the kart's speed values.
#pragma once
#include <memory>

#include "battle/model/PlayerState.h"

class RacingCharacterItem;

class RacingPlayerState : public PlayerState {
public:
    float Speed = 0;
    float TopSpeed = 0;

    // The base initialisation without a lock callback, then the top speed of the character's
    // racing row.
    void Init(const OrvCore::PlayerType& player, std::shared_ptr<CharacterItem> character);
    // The character as a racer; null for a character of another kind.
    RacingCharacterItem* Character() const;
};
