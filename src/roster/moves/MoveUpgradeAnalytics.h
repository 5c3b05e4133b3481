// The analytics of a move upgrade: the record taken before the request, sent once it has landed.
#pragma once
#include <memory>

class AbilityItem;
class CharacterItem;

namespace MoveUpgradeAnalytics {

// Before the request: the character and the move at its level now.
void Preset(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move);
// The upgrade landed: the move at its new level.
void Landed(const std::shared_ptr<AbilityItem>& move);

} // namespace MoveUpgradeAnalytics
