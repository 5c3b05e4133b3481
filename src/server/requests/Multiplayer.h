// The request builders: each returns a prepared, signed, not yet executed server operation.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "server/ServerCallbacks.h"
#include "server/http/RJServer.h"

class Session;

namespace OrvCore {
class KQMultiplayer;
class RJServerOp;
enum class ResponseFlag { Success = 0, None = 1, Invalid = 2, Retry = 3, Error = 4 };
} // namespace OrvCore

namespace Multiplayer {

using SuccessCallback = std::function<void(OrvCore::ResponseFlag flag)>;

// The server paths the builders use, relative to the server URL.
struct KQUrls {
    static constexpr const char* POST_CHANGE_PLAYER_NAME = "kq_multiplayer/change_player_name/";
    static constexpr const char* CHECK_AND_SET_UNIQUE_PLAYER_NAME = "kq_multiplayer/check_and_set_player_name/";
    static constexpr const char* GET_PLAYER_PROFILE = "kq_multiplayer/get_player_profile/";
    static constexpr const char* GET_PLAYER_PROFILE_BY_ID = "kq_multiplayer/get_player_profile_by_id/";
    static constexpr const char* POST_CLIENT_DATA = "kq_multiplayer/set_client_data/";
    static constexpr const char* END_TUTORIAL = "kq_multiplayer/end_tutorial/";
    static constexpr const char* RESET_USER_FROM_TUTORIAL = "qf_userdata/reset_user_from_tutorial/";
    static constexpr const char* UPDATE_LAST_ONLINE = "kq_syndicate/update_last_online/";
    static constexpr const char* SERVER_API_VERSION = "r6";
    static constexpr const char* SERVER_ENDPOINT_TOURNAMENT = "qf_tournament/r6/";
    static constexpr const char* SET_PVP = "qf_tournament/r6/set_pvp/";
};

class Multiplayer {
public:
    // The standard reply handler: reads the reply envelope, queues its message list on the bus
    // for dispatch and then calls the callback with the reply's success. path names the request
    // in the journey log.
    static OrvCore::RJServer::JsonResponseHandler GetMessageHandler(OrvCore::MessageCallback callback,
                                                                     std::string path = {});

    static std::shared_ptr<OrvCore::RJServerOp> ChangeMultiplayerName(Session& session, const std::string& name,
                                                                      SuccessCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> CheckAndSetUniquePlayerName(Session& session, const std::string& name,
                                                                            int maxLength,
                                                                            OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetPlayerProfile(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetPlayerProfileById(Session& session, const std::string& user_id,
                                                                     OrvCore::MessageCallback callback);
    // Posts dict (a new empty one when none) to request + "/".
    static std::shared_ptr<OrvCore::RJServerOp> GenericRequest(Session& session, const std::string& request,
                                                               std::optional<Engine::Json::Object> dict,
                                                               OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> SetClientData(Session& session, const std::string& clientData,
                                                              SuccessCallback callback);
    // The player's PVP defence: "pName", "loadout" (the team's set-PVP form) and "talent".
    static std::shared_ptr<OrvCore::RJServerOp> SetPVPData(Session& session, const std::string& playerName,
                                                           const std::string& loadout, int talent,
                                                           OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> EndTutorial(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> ResetUserFromTutorial(Session& session,
                                                                      OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> UpdateLastOnline(Session& session, OrvCore::MessageCallback callback);
    // Switched off: nothing is sent and nothing calls back.
    static std::shared_ptr<OrvCore::RJServerOp> DebugConsole(Session& session, const std::string& commandLine,
                                                             OrvCore::MessageCallback callback);

    // The common form: signs form, and returns the operation posting it to the server URL + path.
    static std::shared_ptr<OrvCore::RJServerOp> Build(Session& session, const std::string& path,
                                                      Engine::Json::Object form, OrvCore::MessageCallback callback);

    // Registers the handlers of the account messages (the session-token check and the no-op types) on the
    // bus.
    static void RegisterAccountHandlers(OrvCore::KQMultiplayer& bus);

    // ---- currencies, posters, inventory and store (MultiplayerEconomy.cpp) -------------------
    static std::shared_ptr<OrvCore::RJServerOp> GetAllCurrency(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetCurrency(Session& session, const std::vector<std::string>& currencyNames,
                                                            OrvCore::MessageCallback callback);
    // overrideToAmount is sent only when above 0.
    static std::shared_ptr<OrvCore::RJServerOp> ConvertCurrency(Session& session, const std::string& packageId,
                                                                OrvCore::MessageCallback callback, int overrideToAmount = 0);
    static std::shared_ptr<OrvCore::RJServerOp> GetAllCurrencyRegenerationTimers(Session& session,
                                                                                 OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetCurrencyRegenerationTimers(
        Session& session, const std::vector<std::string>& currencyNames, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> PurchaseItem(Session& session, const std::string& currency_id, int amount,
                                                             const std::string& item_id, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetXP(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetPosters(Session& session, const std::vector<std::string>& poster_ids,
                                                           OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetAllPosters(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetDailyRewards(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetOffers(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> StoreOffersState(Session& session, const std::vector<std::string>& offer_ids,
                                                                 const std::vector<bool>& offers_interacted,
                                                                 OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> ResetOffersState(Session& session, const std::vector<std::string>& offer_ids,
                                                                 OrvCore::MessageCallback callback);
    // Tags the next partial inventory update with the recipe id.
    static std::shared_ptr<OrvCore::RJServerOp> CurrencyCraft(Session& session, const std::string& recipe_id,
                                                              OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetWrestlers(Session& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> UnlockWrestler(Session& session, const std::string& wrestler_id,
                                                               OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> RecruitWrestler(Session& session, const std::string& poster_id,
                                                                OrvCore::MessageCallback callback);

    // ---- the campaign progress (MultiplayerCampaign.cpp) ---------------------------------------
    // The full progress tree; the reply is GET_PVE_PROGRESS.
    static std::shared_ptr<OrvCore::RJServerOp> GetPVEProgress(Session& session,
                                                               OrvCore::MessageCallback callback);
    // Buys a used-up replay limit back; "difficulty" goes as "normal", "hard" or "hell" (any
    // index but 1 and 2 as "normal"). The reply is REFRESH_PVE_LIMIT_BY_HC.
    static std::shared_ptr<OrvCore::RJServerOp> RefreshPVELimitByHC(Session& session,
                                                                    const std::string& bookId, int difficulty,
                                                                    const std::string& leagueId,
                                                                    const std::string& questId,
                                                                    OrvCore::MessageCallback callback);
    // Claims a league's completion rewards; "difficulty" goes as its index. The reply is
    // CLAIM_LEAGUE_REWARDS.
    static std::shared_ptr<OrvCore::RJServerOp> ClaimLeagueRewards(Session& session,
                                                                   const std::string& bookId, int difficulty,
                                                                   const std::string& leagueId,
                                                                   OrvCore::MessageCallback callback);
    // ---- live events and tournaments (MultiplayerEvents.cpp) -----------------------------------
    // The active rules-based events; the reply is GET_RULES_BASED_EVENTS.
    static std::shared_ptr<OrvCore::RJServerOp> GetRulesBasedEvents(Session& session,
                                                                    OrvCore::MessageCallback callback);
    // The player's progress in them; the reply is GET_RULES_BASED_EVENTS_PROGRESS.
    static std::shared_ptr<OrvCore::RJServerOp>
    GetRulesBasedEventsProgress(Session& session, OrvCore::MessageCallback callback);
    // The PVP tournaments; the reply is GET_TOURNAMENTS.
    static std::shared_ptr<OrvCore::RJServerOp> GetTournaments(Session& session,
                                                               OrvCore::MessageCallback callback);
};

} // namespace Multiplayer
