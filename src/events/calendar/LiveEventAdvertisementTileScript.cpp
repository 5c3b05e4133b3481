#include "events/calendar/LiveEventAdvertisementTileScript.h"

#include <utility>

#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"

void LiveEventAdvertisementTileScript::GetPvPTournamentEvent(OrvCore::MessageCallback callback) {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!sessions || !sessions->session || !OrvCore::KQMultiplayer::HasInstance()) {
        Engine::Debug::LogWarning("no session to ask for the PVP tournaments with");
        return;
    }
    auto op = Multiplayer::Multiplayer::GetTournaments(*sessions->session, std::move(callback));
    OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_TOURNAMENTS, nullptr,
                                                         op);
    op->Execute();
}
