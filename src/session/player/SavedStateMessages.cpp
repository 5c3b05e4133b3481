/*
 * Saves the player state again when the server's RESET_USER message arrives, unless the bus
 * reports it as refused or there is no player info.
 */
#include "session/player/SavedStateMessages.h"

#include <string>

#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"

void RegisterSavedStateHandlers(OrvCore::KQMultiplayer& bus) {
    // The handler captures the bus by reference, so the bus must outlive it.
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::RESET_USER,
                                    [&bus](const std::string& type, OrvCore::MessageCursor) {
                                        // A refusal is logged by the bus and changes nothing.
                                        if (bus.IsRefused(type) || !PlayerInfoScript::HasInstance()) {
                                            return;
                                        }
                                        PlayerInfoScript::Instance()->SaveQF();
                                    });
}
