// The message bus's handlers of a match's server messages: its start and end, the simulated
// match, resurrection, the day's map template, the PVP record, match start and result, and the
// character messages that come with matches (a move upgrade, added characters, skins).
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterMatchHandlers(OrvCore::KQMultiplayer& bus);
