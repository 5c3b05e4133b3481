#include "events/PlayerEventCalendarFeature.h"

#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostEventCalendar.h"

const EventCalendar* PlayerEventCalendar() {
    auto* manager = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false);
    if (!manager || !manager->IsInitialized()) {
        return nullptr;
    }
    auto* feature = dynamic_cast<Orv::GameFeatures::PlayerEventCalendarFeature*>(
        manager->GetFeature(Orv::GameFeatures::PlayerEventCalendarFeature::ID));
    return feature ? &feature->calendar : nullptr;
}
