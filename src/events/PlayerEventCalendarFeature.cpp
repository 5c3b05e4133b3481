/*
 * Creates the calendar's server access through the MakeServer hook, fetches the calendar as a
 * start-up load step and gives the rest of the game access to the one calendar the feature owns.
 * Readers get null until the feature manager is initialised.
 */
#include "events/PlayerEventCalendarFeature.h"

#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "engine/util/Log.h"

namespace Orv::GameFeatures {

void PlayerEventCalendarFeature::Initialize() {
    if (MakeServer) {
        Server = MakeServer(*this);
    }
}

std::vector<GameFeature::ServerLoadAction> PlayerEventCalendarFeature::GetServerLoadSteps() {
    return {[this](ServerLoadDone done) {
        // Second chance for a hook that was filled after Initialize ran.
        if (!Server && MakeServer) {
            Server = MakeServer(*this);
        }
        if (!Server) {
            Engine::Debug::LogWarning("event_calendar: no server access; the calendar stays empty");
            // Reports success, so a build without server access still starts, with an empty
            // calendar.
            done(true, nullptr);
            return;
        }
        Server->GetEventCalendar(std::move(done));
    }};
}

} // namespace Orv::GameFeatures

const EventCalendar* PlayerEventCalendar() {
    return MutablePlayerEventCalendar();
}

EventCalendar* MutablePlayerEventCalendar() {
    auto* manager = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false);
    if (!manager || !manager->IsInitialized()) {
        return nullptr;
    }
    // The cast also gives null when the feature held under this ID is of another type.
    auto* feature = dynamic_cast<Orv::GameFeatures::PlayerEventCalendarFeature*>(
        manager->GetFeature(Orv::GameFeatures::PlayerEventCalendarFeature::ID));
    return feature ? &feature->calendar : nullptr;
}
