/*
 * Sends a faction request and turns its completion into one integer code for the caller.
 * SendRequest clears the stored response, builds the operation, optionally blocks the screen, and
 * then executes it, and the completion reads the code the bus stored meanwhile.
 */
#include "factions/FactionRequests.h"

#include <utility>

#include "server/bus/KQMultiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"

namespace {

OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

ServerSession* OwnSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

} // namespace

bool FactionRequests::Ready() {
    return OwnSession() && Bus();
}

namespace {

bool SendRequest(OrvCore::KQMPMessageType awaited, const FactionRequests::Build& build,
                 std::function<void(int code)> then, bool block) {
    ServerSession* session = OwnSession();
    OrvCore::KQMultiplayer* bus = Bus();
    if (!session || !bus) {
        return false;
    }
    // Resets the stored code first, or an earlier reply's error could be read as the answer to
    // this request.
    bus->SetMessageResponse(OrvCore::MessageTypeText(awaited), 0, false);
    auto op = build(*session, [awaited, then = std::move(then)](bool success, const Engine::Json::Object*) {
        // The bus is looked up again because the completion runs later, when the instance may be
        // gone.
        const OrvCore::KQMessageResponse* response = Bus() ? Bus()->GetMessageResponse(awaited) : nullptr;
        int code = response ? response->errorCode : 0;
        // A stored code wins: failure with -7 stays -7, and failure with 0 becomes -1.
        if (code == 0 && !success) {
            code = -1;
        }
        if (then) {
            then(code);
        }
    });
    if (!op) {
        return false;
    }
    // Blocking is set up before Execute, so the wait is in place when the request starts.
    if (block) {
        bus->BlockTillMessage(awaited, nullptr, op);
    }
    op->Execute();
    return true;
}

} // namespace

bool FactionRequests::Send(OrvCore::KQMPMessageType awaited, const Build& build,
                           std::function<void(int code)> then) {
    return SendRequest(awaited, build, std::move(then), true);
}

bool FactionRequests::SendUnblocked(OrvCore::KQMPMessageType awaited, const Build& build,
                                    std::function<void(int code)> then) {
    return SendRequest(awaited, build, std::move(then), false);
}
