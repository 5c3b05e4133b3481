// What the PVP screens and the hub controller share to talk to the server: the live session, the
// bus, whether a reply type's last message was refused, and a request sent with the UI blocked.
#pragma once
#include <memory>

#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"

namespace PVPRequests {

inline Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

inline OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

// The last message of the type carried a negative code.
inline bool Refused(OrvCore::KQMPMessageType type) {
    OrvCore::KQMultiplayer* bus = Bus();
    const OrvCore::KQMessageResponse* response =
        bus ? bus->GetMessageResponse(OrvCore::MessageTypeText(type)) : nullptr;
    return response && response->errorCode < 0;
}

// Executes the request with the UI blocked until its reply type.
inline void Blocking(const std::shared_ptr<OrvCore::RJServerOp>& op, OrvCore::KQMPMessageType type) {
    if (!op) {
        return;
    }
    if (OrvCore::KQMultiplayer* bus = Bus()) {
        bus->BlockTillMessage(type, nullptr, op);
    }
    op->Execute();
}

} // namespace PVPRequests
