/*
 * Fills a racer's battle state from its character.
 */
#include "modes/racing/battle/RacingPlayerState.h"

#include <utility>

#include "roster/racers/RacingCharacterItem.h"

void RacingPlayerState::Init(const OrvCore::PlayerType& player, std::shared_ptr<CharacterItem> character) {
    PlayerState::Init(player, std::move(character), {});
    // Character() reads the base state, so the base Init comes first; a non-racer leaves TopSpeed
    // unchanged.
    if (const RacingCharacterItem* racer = Character()) {
        TopSpeed = racer->TopSpeed();
    }
}

RacingCharacterItem* RacingPlayerState::Character() const {
    return dynamic_cast<RacingCharacterItem*>(PlayerState::Character().get());
}
