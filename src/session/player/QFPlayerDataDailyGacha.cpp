// The timers of the player section: the free daily loot token (when it is due, the request that
// claims it), the day's advert count, the chat badges and the contract's bag reminder.
#include <algorithm>
#include <cstdint>

#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"

// Holds the timed state of the player section and the actions that depend on it. Each wait is
// worked out from a stored epoch second whenever it is asked for, so nothing here ticks. A claim
// passes the availability check, then needs a live session before its request is built and
// executed; the received time is not moved by the claim but by ResetDailyGachaRespawnTime. That
// reset and the three chat resets write the section back at once, while the advert methods change
// their fields without saving.
std::int64_t QFPlayerData::GetDailyGachaTokenAvailableTime() const {
    const std::int64_t respawnMinutes = MiscParams::HasInstance() ? MiscParams::DailyGachaRespawnMin() : 0;
    const std::int64_t due = static_cast<std::int64_t>(DailyGachaLastReceivedTime) + respawnMinutes * 60;
    return std::max<std::int64_t>(0, due - OrvCore::RJUtils::EpochTime());
}

// An unset FTUECompleteCheck counts as not complete, so the token stays unavailable until that
// hook is installed. The remaining time is clamped at zero, which is why the comparison with 0
// also covers a token long overdue.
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
        // The bus is given the request before Execute runs, so the block on the reply type is in
        // place first. Without a bus the request is still executed.
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_DAILY_GACHA_TOKEN, nullptr,
                                                             op);
    }
    op->Execute();
}

namespace {

void SaveSection() {
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

} // namespace

void QFPlayerData::ResetDailyGachaRespawnTime() {
    // Starting again from now makes the full respawn time run: with a respawn of 10 minutes, a
    // reset at second 1000 makes the token due at 1600.
    DailyGachaLastReceivedTime = static_cast<std::uint32_t>(OrvCore::RJUtils::EpochTime());
    SaveSection();
}

void QFPlayerData::CheckResetAdvertCountToday() {
    const bool countSet = AdvertCountToday >= 1;
    const bool endSet = AdvertCountTodayEnd >= 1;
    // The count and its end time are valid only as a pair. A count of 3 with an end of 0 is
    // cleared as inconsistent, and a complete pair is cleared once the end second is reached.
    if (countSet != endSet || (countSet && OrvCore::RJUtils::EpochTime() >= AdvertCountTodayEnd)) {
        Engine::Debug::Log("resetting ads watched today count");
        AdvertCountToday = 0;
        AdvertCountTodayEnd = 0;
    }
}

void QFPlayerData::TrackAdNoFillSeen() {
    AdvertNoFillSeenTime = OrvCore::RJUtils::EpochTime();
    // EnsureInstalled may fill the hook, so it is tested again below before the call.
    if (!refreshOffersAndDisplays) {
        SessionHooks::EnsureInstalled();
    }
    if (refreshOffersAndDisplays) {
        refreshOffersAndDisplays();
    }
}

void QFPlayerData::ResetChatStackCounter() {
    StackCountManager::Instance().Set(StackCountType::stack_GlobalChat, 0);
    ChatLastReceivedAt = OrvCore::RJUtils::EpochTime();
    SaveSection();
}

void QFPlayerData::ResetAllianceChatStackCounter() {
    StackCountManager::Instance().Set(StackCountType::Stack_AllianceChat, 0);
    AllianceChatLastReceivedAt = OrvCore::RJUtils::EpochTime();
    SaveSection();
}

void QFPlayerData::ResetFactionFeudChatStackCounter() {
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
    FactionFeudChatLastReceivedAt = OrvCore::RJUtils::EpochTime();
    SaveSection();
}

void QFPlayerData::SetLocalPushNotification() const {
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract) || !CashContract) {
        return;
    }
    const long long due = CashContract->GetNextBagAvailableTime();
    // A due time of zero or less leaves nothing to wait for, so no reminder is scheduled. Longer
    // waits are capped because the hook takes an int.
    if (due > 0 && scheduleBagReadyNotification) {
        scheduleBagReadyNotification(static_cast<int>(std::min<long long>(due, INT32_MAX)));
    }
}
