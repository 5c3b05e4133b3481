/*
 * Puts a character's identity, progress and health into one text line and sends it to the journey
 * log.
 */
#include "characters/model/CharacterJourney.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Journey.h"

namespace CharacterJourney {

std::string Owned(CharacterItem& character) {
    // Done in its own statement, so it finishes before the line's other values are read. A
    // character without a Form prints rarity 0.
    const int hp = character.CalculateCurrentHP();
    return "character owned " + character.ID + " level " + std::to_string(character.Level) + " xp " +
           std::to_string(character.Xp) + " rarity " +
           std::to_string(character.Form ? character.Form->Rarity() : 0) + " power " +
           std::to_string(character.GetPower()) + " hp " + std::to_string(hp) + "/" +
           std::to_string(character.GetStat(0));
}

void LogOwned(CharacterItem& character) {
    Engine::Journey::Log(Owned(character));
}

} // namespace CharacterJourney
