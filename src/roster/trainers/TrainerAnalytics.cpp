/*
 * Looks up both characters' analytics facts by ID among the host's owned characters and passes
 * them to the tracker. Nothing is sent when the analytics manager, either character or either set
 * of facts is absent.
 */
#include "roster/trainers/TrainerAnalytics.h"

#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"

namespace TrainerAnalytics {

void Changed(const CharacterItem* trainee, const CharacterItem* trainer, bool set) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics || !trainee || !trainer) {
        return;
    }
    std::optional<OrvCore::AnalyticsCharacter> traineeFacts, trainerFacts;
    for (OrvCore::AnalyticsCharacter& c : OrvCore::GetAnalyticsHost().OwnedCharacters()) {
        if (c.id == trainee->ID) {
            traineeFacts = c;
        }
        if (c.id == trainer->ID) {
            trainerFacts = c;
        }
    }
    if (!traineeFacts || !trainerFacts) {
        return;
    }
    // Both pointers refer to locals, so they are valid only until this function returns.
    analytics->TrackTrainer(&*traineeFacts, &*trainerFacts, set, trainee->GetTrainerCount(), {});
}

} // namespace TrainerAnalytics
