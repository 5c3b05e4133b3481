// The bus's faction feud handlers: the feud and its whole state, the roster, teams, claims and
// brawls, the boards, and the pushed notices that make the client fetch the feud state again.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterFeudMessageHandlers(OrvCore::KQMultiplayer& bus);
