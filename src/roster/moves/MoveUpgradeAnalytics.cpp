/*
 * Reports a move upgrade to analytics in two steps. Preset takes a snapshot of the owner and the
 * move while the old level still stands, and Landed reports the move with its level read afresh,
 * so Preset has to run before the level changes. Both do nothing when the analytics manager is
 * absent or an argument is null.
 */
#include "roster/moves/MoveUpgradeAnalytics.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"

namespace MoveUpgradeAnalytics {

void Preset(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics || !character || !move) {
        return;
    }
    std::optional<OrvCore::AnalyticsCharacter> facts;
    for (OrvCore::AnalyticsCharacter& c : OrvCore::GetAnalyticsHost().OwnedCharacters()) {
        if (c.id == character->ID) {
            facts = std::move(c);
            break;
        }
    }
    if (!facts) {
        return;
    }
    const auto& equipped = character->AbilitySet;
    // Equipped slots can be null, and moves match by AbilityID rather than by pointer, so another
    // instance of the same move also counts.
    const bool isEquipped = std::any_of(equipped.begin(), equipped.end(), [&](const auto& a) {
        return a && a->AbilityID == move->AbilityID;
    });
    analytics->SetParametersForAbilitySkillUpDataTrack(*facts, {move->AbilityID, move->StoredAbilityLevel()}, isEquipped);
}

void Landed(const std::shared_ptr<AbilityItem>& move) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent(); analytics && move) {
        analytics->TrackUpgradeCharacterAbility({move->AbilityID, move->StoredAbilityLevel()});
    }
}

} // namespace MoveUpgradeAnalytics
