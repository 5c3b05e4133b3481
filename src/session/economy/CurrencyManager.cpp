/*
 * Runs the refresh of the regenerating currencies and sends the currency, rank and poster
 * requests. Update finds something due and starts RefreshCurrencies, which waits and then asks for
 * the timers; the reply callback asks for the balances and ends the refresh. refreshRunning_ spans
 * that whole path, longer than the routine itself, and while it is up the poll starts nothing new.
 * The request methods build an operation for the current session and, except for GetDailyRewards,
 * hand it to Send.
 */
#include "session/economy/CurrencyManager.h"

#include "core/features/FeatureGateManager.h"
#include "engine/objects/Time.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace {

Session* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

} // namespace

void CurrencyManager::Update() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->IsReady()) {
        return;
    }
    // The timer starts at 0, so the first ready frame checks at once. It is reset, not topped up:
    // with frames of 0.3 s it runs 1.0, 0.7, 0.4, 0.1, -0.2, so checks come every 1.2 s.
    timeTillUpdate -= Engine::Time::deltaTime();
    if (timeTillUpdate > 0.0f) {
        return;
    }
    timeTillUpdate = UPDATE_TIME;
    if ((ShouldRefreshHealthPack() || ShouldRefreshFightCardTicket() || ShouldRefreshRegenCurrency()) &&
        !refreshRunning_) {
        // Raised before the routine starts, so that a clear made inside the routine is not
        // overwritten.
        refreshRunning_ = true;
        refreshCurrencyCoroutine = StartRoutine(RefreshCurrencies(REFRESH_START_DELAY));
    }
}

void CurrencyManager::OnDisable() {
    refreshCurrencyCoroutine = {};
    // Left up, the flag of a refresh cut off here would keep the poll from starting another once
    // the component is enabled again.
    refreshRunning_ = false;
}

bool CurrencyManager::ShouldRefreshHealthPack() const {
    const QFResourceData* res = Economy::Resources();
    return res && FeatureGateManager::IsReady() &&
           FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on) &&
           CurrencyDataManager::Instance().ContainsKey("HealthPack") && !res->IsHealthPackBankMax() &&
           res->GetTimeToRefillHealthPack() < 1;
}

bool CurrencyManager::ShouldRefreshFightCardTicket() const {
    const QFResourceData* res = Economy::Resources();
    return res && !res->IsFightTicketBankMax() && res->GetTimeToRefillFightTickets() <= 0;
}

bool CurrencyManager::ShouldRefreshRegenCurrency() {
    const QFResourceData* res = Economy::Resources();
    // An empty table must not reach the building below: that is done once, so the list would stay
    // empty even after the rows had loaded.
    if (!res || !CurrencyDataManager::HasInstance() || CurrencyDataManager::Instance().GetDataCount() == 0) {
        return false;
    }
    if (!regenCurrenciesBuilt) {
        regenCurrenciesBuilt = true;
        for (CurrencyData* row : CurrencyDataManager::Instance().GetDatabase()) {
            if (row->RegenerationType() == CurrencyRegenType::Delay) {
                // These are pointers to the table's own rows, which must stay alive while this
                // manager uses them.
                regenCurrencies.push_back(row);
            }
        }
    }
    for (const CurrencyData* row : regenCurrencies) {
        // ShouldRefreshHealthPack decides for this one; tested here, it would start refreshes even
        // with its feature gate off.
        if (row->ID() == "HealthPack") {
            continue;
        }
        // 0 (no timer known) and -1 (the unit is due) both mean due.
        if (res->GetCurrencyAmount(row->ID()) < row->RegenerationMax() &&
            res->GetTimeToRefillRegenerationCurrency(row->ID(), row->RegenerationTimeInMin()) <= 0) {
            return true;
        }
    }
    return false;
}

Engine::Routine CurrencyManager::RefreshCurrencies(float startDelay) {
    co_await Engine::WaitForSeconds{startDelay};
    // Bus() is asked anew in each round because the bus can go away during the wait; without one
    // the loop ends.
    while (Bus() && Bus()->IsBlocked()) {
        co_await Engine::NextFrame{};
    }
    if (!CurrentSession()) {
        // Nothing is sent, so no answer will clear the mark: without this the poll would never
        // refresh again once a session is back.
        refreshRunning_ = false;
        co_return;
    }
    // The reply may arrive after this manager is gone, hence the tested reference instead of a
    // plain this.
    Engine::Ref<CurrencyManager> self(this);
    RefreshAllCurrencyRegenerationTimer([self](bool success, const Engine::Json::Object* dict) {
        if (self) {
            self->RefreshAllCurrencyRegenerationTimerCallback(success, dict);
        }
    });
}

void CurrencyManager::ForceRefreshCurrencies() {
    refreshRunning_ = true;
    refreshCurrencyCoroutine = StartRoutine(RefreshCurrencies(0.0f));
}

void CurrencyManager::RefreshAllCurrencyRegenerationTimerCallback(bool success, const Engine::Json::Object*) {
    // A failed reply leaves the refresh marked running, so the poll starts no new one until the
    // bus's retry has gone through.
    if (!success) {
        return;
    }
    if (SessionManager::HasInstance()) {
        SessionManager::Instance()->RequestCurrencyUpdate();
    }
    refreshCurrencyCoroutine = {};
    refreshRunning_ = false;
}

void CurrencyManager::Send(std::shared_ptr<OrvCore::RJServerOp> op,
                           std::optional<OrvCore::KQMPMessageType> messageType) {
    if (messageType) {
        if (OrvCore::KQMultiplayer* bus = Bus()) {
            // The block is set before the request goes out, so the answer cannot come ahead of it.
            // Without a bus the request is still executed, just with no block.
            bus->BlockTillMessage(*messageType, nullptr, op);
        }
    }
    op->Execute();
}

// Without a session nothing is sent and the callback is never called, here and in the other
// request methods below; a caller that waits for it must allow for that.
void CurrencyManager::RefreshCurrency(OrvCore::MessageCallback callback) {
    if (Session* session = CurrentSession()) {
        Send(Multiplayer::Multiplayer::GetAllCurrency(*session, std::move(callback)),
             OrvCore::KQMPMessageType::GET_ALL_CURRENCY);
    }
}

void CurrencyManager::RefreshAllCurrencyRegenerationTimer(OrvCore::MessageCallback callback) {
    if (Session* session = CurrentSession()) {
        Send(Multiplayer::Multiplayer::GetAllCurrencyRegenerationTimers(*session, std::move(callback)),
             OrvCore::KQMPMessageType::GET_ALL_CURRENCY_REGEN_TIMERS);
    }
}

// The answer is handled as pairs of id and amount that set balances, unlike that of
// RefreshAllCurrencyRegenerationTimer, which carries times.
void CurrencyManager::RefreshCurrencyRegenerationTimer(const std::vector<std::string>& names,
                                                       OrvCore::MessageCallback callback) {
    if (Session* session = CurrentSession()) {
        Send(Multiplayer::Multiplayer::GetCurrencyRegenerationTimers(*session, names, std::move(callback)),
             OrvCore::KQMPMessageType::GET_CURRENCY_REGEN_TIMERS);
    }
}

void CurrencyManager::GetCurrency(const std::string& currencyName, OrvCore::MessageCallback callback) {
    GetCurrency(std::vector<std::string>{currencyName}, std::move(callback));
}

void CurrencyManager::GetCurrency(const std::vector<std::string>& names, OrvCore::MessageCallback callback) {
    if (Session* session = CurrentSession()) {
        // With no message type given, this request does not block the UI.
        Send(Multiplayer::Multiplayer::GetCurrency(*session, names, std::move(callback)), std::nullopt);
    }
}

void CurrencyManager::ConvertCurrency(const std::string& packageId, OrvCore::MessageCallback callback,
                                      int overrideToAmount) {
    if (Session* session = CurrentSession()) {
        Send(Multiplayer::Multiplayer::ConvertCurrency(*session, packageId, std::move(callback),
                                                       overrideToAmount),
             OrvCore::KQMPMessageType::CONVERT_CURRENCY);
    }
}

void CurrencyManager::GetPlayerRankXP(OrvCore::MessageCallback callback) {
    if (Session* session = CurrentSession()) {
        Send(Multiplayer::Multiplayer::GetXP(*session, std::move(callback)),
             OrvCore::KQMPMessageType::GET_XP);
    }
}

void CurrencyManager::GetAllPosters(OrvCore::MessageCallback callback) {
    if (Session* session = CurrentSession()) {
        Send(Multiplayer::Multiplayer::GetAllPosters(*session, std::move(callback)),
             OrvCore::KQMPMessageType::GET_ALL_POSTERS);
    }
}

std::shared_ptr<OrvCore::RJServerOp> CurrencyManager::GetDailyRewards(OrvCore::MessageCallback callback) {
    Session* session = CurrentSession();
    // Null without a session, so the caller has to test it before executing. As it bypasses Send,
    // no UI block is set up here either.
    return session ? Multiplayer::Multiplayer::GetDailyRewards(*session, std::move(callback)) : nullptr;
}
