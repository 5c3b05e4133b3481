// The requests of the campaign progress.
#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"

namespace Multiplayer {

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPVEProgress(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_PVE_PROGRESS, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::RefreshPVELimitByHC(ServerSession& session, const std::string& bookId, int difficulty,
                                 const std::string& leagueId, const std::string& questId,
                                 OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["book_id"] = bookId;
    form["difficulty"] = difficulty == 1 ? "hard" : difficulty == 2 ? "hell" : "normal";
    form["league_id"] = leagueId;
    form["quest_id"] = questId;
    // The inventory update of the reply tags the hard currency it charged with the quest.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = questId;
    return Build(session, KQUrls::REFRESH_PVE_LIMIT_BY_HC, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::ClaimLeagueRewards(ServerSession& session, const std::string& bookId, int difficulty,
                                const std::string& leagueId, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["book_id"] = bookId;
    form["difficulty"] = difficulty;
    form["league_id"] = leagueId;
    // The inventory update of the reply tags what the claim grants with the league.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = leagueId;
    return Build(session, KQUrls::CLAIM_LEAGUE_REWARDS, std::move(form), std::move(callback));
}

} // namespace Multiplayer
