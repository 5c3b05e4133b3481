// The free daily loot token of the player section: when it is due, and the request that claims it.
#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"

std::int64_t QFPlayerData::GetDailyGachaTokenAvailableTime() const {
    const std::int64_t respawnMinutes = MiscParams::HasInstance() ? MiscParams::DailyGachaRespawnMin() : 0;
    const std::int64_t due = static_cast<std::int64_t>(DailyGachaLastReceivedTime) + respawnMinutes * 60;
    return std::max<std::int64_t>(0, due - OrvCore::RJUtils::EpochTime());
}

bool QFPlayerData::CheckDailyGachaTokenAvailability() const {
    return FTUECompleteCheck && FTUECompleteCheck() && IsFeatureUnlocked(MenuType::FreeDailyGacha) &&
           GetDailyGachaTokenAvailableTime() == 0;
}

void QFPlayerData::ClaimDailyGachaToken() {
    if (!CheckDailyGachaTokenAvailability()) {
        return;
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        Engine::Debug::LogWarning("no session to claim the daily loot token");
        return;
    }
    auto op = Multiplayer::Multiplayer::GetDailyGachaToken(*manager->session, nullptr);
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_DAILY_GACHA_TOKEN, nullptr,
                                                             op);
    }
    op->Execute();
}
