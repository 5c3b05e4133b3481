// The session's request for the balances that change while the player plays.
#include "session/SessionManager.h"

#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/CurrencyManager.h"

void SessionManager::RequestCurrencyUpdate() {
    const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    // The request is dropped, not queued, without a session or in any scene but these two.
    if (!session || (name != "BattleScene" && name != "FrontEndScene")) {
        return;
    }
    const auto blocked = [] {
        return OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked();
    };
    // An unblocked bus is served at once; otherwise a routine checks again each frame and sends
    // once the block is lifted.
    if (!blocked()) {
        RefreshCurrency();
        return;
    }
    StartRoutine(
        [this, blocked]() -> Engine::Routine {
            while (blocked()) {
                co_await Engine::NextFrame{};
            }
            RefreshCurrency();
        },
        "RefreshCurrencyCoroutine");
}

void SessionManager::RefreshCurrency() {
    // Checked again because the session may have ended while the routine was waiting.
    if (!session) {
        return;
    }
    // This ticket is asked for every time; the loop adds the currencies that regenerate by delay,
    // whose balance changes with time alone.
    std::vector<std::string> ids{"FightCardGenericTicket"};
    if (CurrencyDataManager::HasInstance()) {
        for (const CurrencyData* row : CurrencyDataManager::Instance().GetDatabase()) {
            if (row->RegenerationType() == CurrencyRegenType::Delay) {
                ids.push_back(row->ID());
            }
        }
    }
    // Without a CurrencyManager the request goes straight to the server bus.
    if (CurrencyManager::HasInstance()) {
        CurrencyManager::Instance()->GetCurrency(ids, nullptr);
    } else {
        Multiplayer::Multiplayer::GetCurrency(*session, ids, nullptr)->Execute();
    }
}
