// One fighter of a side in a match: its side and its character. Every match mode builds its
// fighters from this class and adds what its own rules need.
#pragma once
#include <memory>

#include "battle/model/PlayerType.h"

class CharacterItem;

class PlayerState {
public:
    PlayerState() = default;
    virtual ~PlayerState() = default;
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // Takes the side and the character.
    virtual void Init(const OrvCore::PlayerType& player, std::shared_ptr<CharacterItem> character);

    // The side; none before Init.
    const OrvCore::PlayerType* Type() const { return type_; }
    const std::shared_ptr<CharacterItem>& Character() const { return character_; }

private:
    const OrvCore::PlayerType* type_ = nullptr;
    std::shared_ptr<CharacterItem> character_;
};
