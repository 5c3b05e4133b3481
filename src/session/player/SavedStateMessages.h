// The message bus's handler of the saved state's server messages: the server's reset of the
// player from the tutorial (RESET_USER), after which the state is written back.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterSavedStateHandlers(OrvCore::KQMultiplayer& bus);
