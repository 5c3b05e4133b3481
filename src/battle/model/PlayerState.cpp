#include "battle/model/PlayerState.h"

#include <utility>

#include "characters/CharacterItem.h"

void PlayerState::Init(const OrvCore::PlayerType& player, std::shared_ptr<CharacterItem> character) {
    type_ = &player;
    character_ = std::move(character);
}
