// The help requests: a member asks the faction to help heal a character, another accepts.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

// Builds the requests by which a player asks the faction to help heal a character, accepts such a
// request from another player, or reads the current heal requests. Asking and accepting both
// record the character's wrestlerId as the ongoing transaction's sub type before building.
Multiplayer::Op Multiplayer::SendHealRequest(ServerSession& s, Str wrestlerUId, Str wrestlerId,
                                             std::uint32_t timeSubmission, std::uint32_t timeExpire, Cb callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestlerId;
    Engine::Json::Object form;
    form["wrestlerUId"] = wrestlerUId;
    form["wrestlerId"] = wrestlerId;
    // Widening to 64 bits keeps large unsigned times positive: 4000000000 stays that number, where
    // a signed 32-bit value could not hold it.
    form["timeSubmission"] = std::int64_t(timeSubmission);
    form["timeExpire"] = std::int64_t(timeExpire);
    return Build(s, KQUrls::REQUEST_HEAL_URL, std::move(form), std::move(callback));
}

// Names the player who asked as well as the character, since the character belongs to that player
// and not to the one accepting.
Multiplayer::Op Multiplayer::AcceptHealRequest(ServerSession& s, Str otherPlayerId, Str wrestlerId, Cb callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestlerId;
    Engine::Json::Object form;
    form["otherPlayerId"] = otherPlayerId;
    form["wrestlerId"] = wrestlerId;
    return Build(s, KQUrls::ACCEPT_HEAL_URL, std::move(form), std::move(callback));
}

Multiplayer::Op Multiplayer::GetHealRequestData(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_HEAL_REQUEST_DATA, Engine::Json::Object(), std::move(callback));
}

} // namespace Multiplayer
