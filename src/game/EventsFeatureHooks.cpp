// The features that fill events/'s slots; part of the composition root because it names them.
#include "events/EventsFeatureHooks.h"

#include <memory>
#include <utility>

#include "modes/racing/screens/PreRaceController.h"
#include "teams/MatchMessages.h"
#include "teams/PreMatchUtils.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/screens/UIManager.h"

// Each slot gets a small function that forwards to the feature behind it, so events/ can call
// screens and match code without including their headers.
void EventsFeatureHooks::Install() {
    pushPreRace = [](MatchMode mode) {
        // Without a UI manager the push is dropped silently; the caller gets no sign of it.
        if (UIManager::HasInstance()) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            // The mode travels in the screen info under the key PreRaceController defines, so it
            // has to be set before the push is queued.
            info->Set(PreRaceController::kGameModeKey, mode);
            UIManager::Instance()->QueuePush(PreRaceController::kShortName, info);
        }
    };
    openRevengePreMatch = [] {
        PreMatchController::OpenPvpPrematch(PreMatchController::PVPSubMode::Revenge);
    };
    matchStartError = [](int errorCode) {
        OrvCore::MatchMessages::ProcessPVPMatchStartError(errorCode, nullptr);
    };
    populateMatches = [](bool forceRefresh, bool showBusy, OrvCore::MessageCallback callback) {
        PreMatchUtils::PopulateMatches(forceRefresh, showBusy, std::move(callback));
    };
    leaveMatchChannel = [] { OrvCore::MatchMessages::MatchChannelUnsubscribe(); };
}
