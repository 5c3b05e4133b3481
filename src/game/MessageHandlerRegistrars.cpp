// The handlers of server messages whose effects live above the server client, registered on
// every message bus after its own; part of the composition root because it names the subsystems.
#include <vector>

#include "factions/FactionMessages.h"
#include "server/bus/KQMultiplayer.h"
#include "session/player/SavedStateMessages.h"
#include "tutorial/TutorialController.h"

namespace OrvCore {

std::vector<KQMultiplayer::HandlerRegistrar> KQMultiplayer::GameHandlerRegistrars() {
    return {
        &RegisterSavedStateHandlers,
        &TutorialController::RegisterMessageHandlers,
        &RegisterFactionHandlers,
    };
}

} // namespace OrvCore
