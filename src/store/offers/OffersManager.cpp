/*
 * Fetches the offer list over the multiplayer bus and, on success, reloads the home screen and an
 * open offers tab before the data manager checks its offers. Beside this runs a timed chain that
 * reports per-offer flags to analytics: a routine waits, sends and then starts its successor, so
 * one handle stands for whichever wait is pending. A fetch needs a session with loaded tables,
 * while the push on returning to the foreground needs a ready session. Awake gives the data
 * manager a hook for restarting the chain, and OnDestroy takes it back.
 */
#include "store/offers/OffersManager.h"

#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Journey.h"
#include "navigation/HomeHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/screens/UIManager.h"

namespace {

bool SessionReady() { return SessionManager::HasInstance() && SessionManager::Instance()->IsReady(); }

// The start-up's offers step runs before the session is READY: a change of the offer groups
// after it must not be lost, so a refetch needs only the session and its loaded tables.
bool SessionTablesLoaded() {
    const SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session && manager->IsLoadDataDone();
}

} // namespace

void OffersManager::Awake() {
    OrvCore::Singleton<OffersManager>::Awake();
    // A duplicate that did not become the registered instance must not install the hook.
    if (mInstance.Get() != this) {
        return;
    }
    // Every offer list restarts the periodic push from its own moment.
    OffersDataManager::GetHooks().restartAttributePush = [] {
        // The hook captures nothing and looks the manager up at each call, so it cannot hold on to
        // a destroyed one.
        if (HasInstance()) {
            Instance()->Start_LeanplumUserAttributePush_Process();
        }
    };
}

void OffersManager::OnDestroy() {
    // Tested before the base class tears down, and only for the registered instance: destroying a
    // duplicate leaves the live manager's hook in place.
    if (mInstance.Get() == this) {
        OffersDataManager::GetHooks().restartAttributePush = [] {};
    }
    OrvCore::Singleton<OffersManager>::OnDestroy();
}

void OffersManager::UpdateOffersAndDisplays() {
    if (HasInstance()) {
        // The reply may come after this manager is gone, so the callback holds a checked reference
        // instead of a bare pointer.
        Engine::Ref<OffersManager> self(Instance());
        Instance()->UpdateOffers([self](bool success, const Engine::Json::Object* data) {
            if (self) {
                self->GetOffersCallback(success, data);
            }
        });
    }
}

void OffersManager::UpdateOffers(Callback callback) {
    // The callback is dropped uncalled here, so a caller cannot count on hearing back.
    if (!SessionTablesLoaded()) {
        return;
    }
    StartRoutine(RequestRoutine(std::move(callback)), "OffersRequest");
}

Engine::Routine OffersManager::RequestRoutine(Callback callback) {
    // Not queued: each fetch waits its own turn for the bus.
    co_await Engine::WaitWhile{[] {
        return OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked();
    }};
    // Looked up afresh because the session or the bus may have gone while the routine was
    // suspended.
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!sessions || !sessions->session || !OrvCore::KQMultiplayer::HasInstance()) {
        co_return;
    }
    Engine::Journey::Log("offers refetch");
    auto op = Multiplayer::Multiplayer::GetOffers(*sessions->session, std::move(callback));
    // The bus is blocked for the reply before the request goes out; that block is what other
    // fetches wait on above.
    OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_OFFERS, nullptr, op);
    op->Execute();
}

void OffersManager::GetOffersCallback(bool success, const Engine::Json::Object*) {
    if (!success) {
        return;
    }
    RefreshOfferDisplays();
    OffersDataManager::Instance().CheckOffers();
}

void OffersManager::RefreshOfferDisplays() {
    if (!OrvCore::SceneFlowManager::HasInstance() || !OrvCore::SceneFlowManager::Instance()->InFrontEnd()) {
        return;
    }
    // The home's side-bar links and event carousel reload their state.
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->UpdateOffers(false);
        Engine::Journey::Log("home carousel offers reloaded");
    }
    UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    // The cast gives null for a missing top screen as well as for a different one, so both skip
    // the rebuild.
    if (auto* store = dynamic_cast<StoreMain*>(top); store && store->currentTab() == StoreMain::TabType::Offers) {
        store->SetupUIElements(true);
    }
}

float OffersManager::PushIntervalSeconds() {
    // Without the parameter table the interval is 5 minutes, which gives 300 seconds.
    const int minutes = MiscParams::HasInstance() ? MiscParams::LeanPlumOfferUA_UpdateInterval() : 5;
    return float(minutes) * 60.0f;
}

void OffersManager::Start_LeanplumUserAttributePush_Process() {
    // Stopping the pending wait first keeps restarts from the hook, the foreground and the routine
    // itself from adding up to several chains.
    StopRoutine(LeanplumUserAttributePush_Coroutine);
    LeanplumUserAttributePush_Coroutine = StartRoutine(PushRoutine(), "OfferAttributePush");
}

Engine::Routine OffersManager::PushRoutine() {
    // The interval is read anew each round, so a changed setting counts from the next wait on.
    co_await Engine::WaitForSeconds{PushIntervalSeconds()};
    Send_UserAttributes();
    // Stays last: the restart stops the routine in the handle, which is this one, so nothing may
    // be left to do after it.
    Start_LeanplumUserAttributePush_Process();
}

void OffersManager::Send_UserAttributes() {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    std::vector<QFAnalyticsManager::MarketingOffer> offers;
    for (const auto& row : OffersDataManager::Instance().GetDatabase()) {
        offers.push_back({row->ID(), row->OfferInteractedDate.has_value(),
                          row->OfferLastPurchaseDate.has_value(), row->ShouldShowStock()});
    }
    analytics->TrackLeanPlumSeenOffer(offers, false);
    analytics->TrackLeanPlumPurchasedOffer(offers, {}, true);
}

void OffersManager::OnApplicationPause(bool paused) {
    if (paused || !SessionReady()) {
        return;
    }
    // Sends at once and then begins a full interval: with 5 minutes set, a return in minute 4
    // pushes now and next 5 minutes later.
    Send_UserAttributes();
    Start_LeanplumUserAttributePush_Process();
}
