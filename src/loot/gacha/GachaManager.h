// The one place that talks to the server about loot events: the player's details of every event,
// the opening of a loot box with the drawn rewards kept for the detail and reveal screens, the
// reveal order of those rewards, and the detail screen of an event named from elsewhere. The
// server decides the draw, the payment and every grant; the client sends the request and shows
// what comes back (balances move through the inventory update of the same reply).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "server/ServerCallbacks.h"

class QFAnalyticsTransaction;
class RewardEntry;

namespace OrvCore {
class KQMultiplayer;
}

class GachaManager {
public:
    using RewardList = std::vector<std::shared_ptr<RewardEntry>>;

    // The event, payment and pull count of the last open request.
    static inline GachaEventStatus GachaEvent;
    static inline bool UseToken = false;
    static inline int Amount = 0;
    // The rewards of the last open reply, in the server's order.
    static inline RewardList RewardEntries;
    // The details of every event from the last details reply; none before the first.
    static inline std::optional<std::vector<GachaDetailInfo>> GachaInfo;
    static inline std::shared_ptr<QFAnalyticsTransaction> LastAnalyticsTransaction;
    // The event whose detail screen is being opened; empty when none.
    static inline std::string OpeningGachaID;
    static inline GachaDetailInfo* OpeningGachaInfo = nullptr;

    // The details of an event; none before any details reply or for an event it does not hold.
    static GachaDetailInfo* Exist(std::string_view id);
    // Asks for the details, the UI blocked until they arrive; done(true) once they have been
    // handled, done(false) on a refusal or without a session.
    static void GetGachaDetails(std::function<void(bool)> done);
    // Opens the event: amount pulls, paid with its token or not, amountGuaranteed 1 asking for its
    // guaranteed drop. The UI is blocked until the reply; callback runs once it has been handled.
    static void OpenGacha(const GachaEventStatus& gachaEventStatus, bool useToken, int amount, int amountGuaranteed,
                          OrvCore::MessageCallback callback);
    static bool HasRewards() { return !RewardEntries.empty(); }
    // Every newly gained superstar moves before the first duplicate of its group that came before
    // it; the rest keep their places. Reorders rewards in place and returns it.
    static RewardList& ArrangeRewardOrder(RewardList& rewards);
    // Opens the detail screen of event id, asking for the details first when none are held: once
    // the event is current and its details are known, their new mark is cleared and
    // "frontEnd_gacha_details" is queued with "eventStatus" (a GachaEventStatus) and "eventInfo"
    // (a GachaDetailInfo* into GachaInfo).
    static void OpenGachaDetailMenu(const std::string& id);

    // The open, details and daily-token replies.
    static void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);
    // Empties every field (between tests, and on a new session).
    static void Reset();
};
