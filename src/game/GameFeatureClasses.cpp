// The registry of feature classes, in place of finding the subclasses of GameFeature at run time;
// part of the composition root because it names every subsystem's feature.
#include "city/CityFeature.h"
#include "collapse/CollapseGameFeature.h"
#include "core/features/GameFeatureManager.h"
#include "events/PlayerEventCalendarFeature.h"
#include "fightcard/FightCardFeature.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "modes/racing/RacingGameFeature.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "teams/QuestTeamMatchupFeature.h"

namespace Orv::GameFeatures {

namespace {
template <class F> GameFeatureManager::Factory Make() {
    return [] { return std::unique_ptr<GameFeature>(std::make_unique<F>()); };
}
} // namespace

std::vector<GameFeatureManager::Factory> GameFeatureManager::GameFeatureClasses() {
    return {
        Make<CollapseGameFeature>(),      Make<CityFeature>(),       Make<PlayerEventCalendarFeature>(),
        Make<FightCardFeature>(),         Make<FormationsFeature>(), Make<CharacterLoadoutsFeature>(),
        Make<QuestTeamMatchupFeature>(),  Make<RacingGameFeature>(), Make<ZumbaloPrototypeFeature>(),
        Make<VarnelloPrototypeFeature>(),
    };
}

} // namespace Orv::GameFeatures
