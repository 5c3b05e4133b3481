// Keeps the regenerating balances fresh and sends the currency requests. Once a second, while the
// session is ready, it checks whether a health pack, a Fight Card ticket or another regenerating
// currency is due; when one is and no refresh is running, it asks the server for all regeneration
// timers (after a short delay, and once no other request blocks the UI) and then for the
// regenerating balances. The server performs the regeneration; the client never adds units itself.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "server/ServerCallbacks.h"
#include "server/bus/WireVocabulary.h"

class CurrencyData;
namespace OrvCore {
class RJServerOp;
}

class CurrencyManager : public OrvCore::Singleton<CurrencyManager> {
public:
    static constexpr float UPDATE_TIME = 1.0f;
    static constexpr float REFRESH_START_DELAY = 1.1f;

    void Update() override;
    void OnDisable() override;

    void RefreshCurrency(OrvCore::MessageCallback callback);
    void RefreshAllCurrencyRegenerationTimer(OrvCore::MessageCallback callback);
    void RefreshCurrencyRegenerationTimer(const std::vector<std::string>& currencyNames,
                                          OrvCore::MessageCallback callback);
    void GetCurrency(const std::string& currencyName, OrvCore::MessageCallback callback);
    void GetCurrency(const std::vector<std::string>& currencyNames, OrvCore::MessageCallback callback);
    void ConvertCurrency(const std::string& packageId, OrvCore::MessageCallback callback,
                         int overrideToAmount = 0);
    void GetPlayerRankXP(OrvCore::MessageCallback callback);
    void GetAllPosters(OrvCore::MessageCallback callback);
    // The daily-rewards request, not executed: the caller executes it.
    std::shared_ptr<OrvCore::RJServerOp> GetDailyRewards(OrvCore::MessageCallback callback);

    // Starts a refresh now, even while one is running.
    void ForceRefreshCurrencies();
    void RefreshAllCurrencyRegenerationTimerCallback(bool success, const Engine::Json::Object* dict);

    bool ShouldRefreshHealthPack() const;
    bool ShouldRefreshFightCardTicket() const;
    bool ShouldRefreshRegenCurrency();
    // From the start of a refresh until its timers have arrived (or the component is disabled, or
    // there was no session to ask).
    bool IsRefreshRunning() const { return refreshRunning_; }

    Engine::Routine RefreshCurrencies(float startDelay);

    float timeTillUpdate = 0.0f;

private:
    // Sends the request, blocking the UI until messageType when one is given.
    void Send(std::shared_ptr<OrvCore::RJServerOp> op, std::optional<OrvCore::KQMPMessageType> messageType);

    Engine::RoutineHandle refreshCurrencyCoroutine;
    // The routine ends once its request is sent; the refresh lasts until the reply.
    bool refreshRunning_ = false;
    std::vector<CurrencyData*> regenCurrencies;
    bool regenCurrenciesBuilt = false;
};
