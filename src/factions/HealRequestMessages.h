// The bus's help-request handlers: a member's request for the faction's help with an injured
// character, the progress the other members' help makes, its removal, the player's open requests,
// and the answers to the player's own request and acceptance.
#pragma once

namespace OrvCore {
class KQMultiplayer;
}

void RegisterHealRequestMessageHandlers(OrvCore::KQMultiplayer& bus);
