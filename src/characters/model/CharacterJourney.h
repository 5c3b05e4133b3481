// The journey lines of the player's characters, which tests and people read after a change:
// "character owned <id> level <n> xp <n> rarity <n> power <n> hp <current>/<maximum>".
#pragma once
#include <string>

class CharacterItem;

namespace CharacterJourney {

// The line of an owned character as it stands (its HP regenerated to now).
std::string Owned(CharacterItem& character);
void LogOwned(CharacterItem& character);

} // namespace CharacterJourney
