// The faction feud's requests: the feud and its state, the member's roster, teams, claims on
// opponents, brawls and the boards.
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

namespace {

using Form = Engine::Json::Object;
constexpr const char* kFeud = "qf_faction_feud/faction_feud/";

std::string FeudPath(const char* tail) {
    return std::string(kFeud) + tail;
}

Form With(std::initializer_list<std::pair<const char*, std::string>> fields) {
    Form form;
    for (const auto& [key, value] : fields) {
        form[key] = value;
    }
    return form;
}

} // namespace

Multiplayer::Op Multiplayer::GetFactionFeud(ServerSession& s, Cb callback) {
    return Build(s, "qf_faction_feud/get_feud/", Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetFeudState(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_feud_state/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::SaveFeudRoster(ServerSession& s, Str faction_feud_id,
                                            const std::vector<std::vector<std::string>>& wrestler_ids, int total_talent,
                                            Cb callback) {
    Engine::Json::Array lineups;
    for (const auto& lineup : wrestler_ids) {
        Engine::Json::Array ids;
        for (const auto& id : lineup) {
            ids.emplace_back(id);
        }
        lineups.emplace_back(std::move(ids));
    }
    Form form = With({{"faction_feud_id", faction_feud_id}});
    form["wrestler_ids"] = Engine::Json::Write(Engine::Json::Value(std::move(lineups)));
    form["total_talent"] = std::int64_t(total_talent);
    return Build(s, FeudPath("save_individual_faction_feud_roster/"), std::move(form), std::move(callback));
}

Multiplayer::Op Multiplayer::DeleteFeudRoster(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, FeudPath("remove_individual_faction_feud_roster/"), With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::GetFeudRosters(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, FeudPath("get_faction_feud_rosters/"), With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::JoinFeudMatchmaker(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("join_faction_feud_matchmaker/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::JoinTeam(ServerSession& s, Str currencyId, Cb callback) {
    return Build(s, FeudPath("join_team/"), With({{"currency_id", currencyId}}), std::move(callback));
}

Multiplayer::Op Multiplayer::LeaveTeam(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("leave_team/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetCurrentTeam(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_current_team/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::ClaimOpponent(ServerSession& s, Str opponent_id, Str your_sub_team_id,
                                           Str their_sub_team_id, Cb callback) {
    return Build(s, FeudPath("claim_opponent/"),
                 With({{"opponent_id", opponent_id},
                       {"your_sub_team_id", your_sub_team_id},
                       {"their_sub_team_id", their_sub_team_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::ReleaseOpponent(ServerSession& s, Str opponent_id, Str sub_team_id, Cb callback) {
    return Build(s, FeudPath("release_opponent/"), With({{"opponent_id", opponent_id}, {"sub_team_id", sub_team_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::GetTeamData(ServerSession& s, Str team_id, Cb callback) {
    return Build(s, FeudPath("get_team_data/"), With({{"team_id", team_id}}), std::move(callback));
}

Multiplayer::Op Multiplayer::GetPlayerTeamData(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_team_data/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetBrawlProgress(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_brawl_progress/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetIndividualFeudRosters(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, FeudPath("get_individual_faction_feud_roster/"), With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::GetIndividualFeudRosters(ServerSession& s, Str faction_feud_id, Str user_id,
                                                      Cb callback) {
    return Build(s, FeudPath("get_individual_faction_feud_roster/"),
                 With({{"faction_feud_id", faction_feud_id}, {"user_id", user_id}}), std::move(callback));
}

Multiplayer::Op Multiplayer::GetFactionFeudLeaderboard(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, FeudPath("get_leaderboard/"), With({{"faction_feud_id", faction_feud_id}}), std::move(callback));
}

Multiplayer::Op Multiplayer::GetFactionFeudUserLeaderboard(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, FeudPath("get_user_leaderboard/"), With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::GetPreviousFactionFeudLeaderboard(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_previous_leaderboard/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetPreviousFactionFeudUserLeaderboard(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_previous_user_leaderboard/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetPendingTeamData(ServerSession& s, Cb callback) {
    return Build(s, FeudPath("get_pending_team_data/"), Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::EndBrawl(ServerSession& s, bool win, Cb callback) {
    Form form;
    form["win"] = std::int64_t(win ? 1 : 0);
    return Build(s, FeudPath("end_brawl/"), std::move(form), std::move(callback));
}

Multiplayer::Op Multiplayer::DebugConsoleFactionFeud(ServerSession&, Str, Cb) {
    return std::make_shared<OrvCore::RJServerOpDummy>();
}

} // namespace Multiplayer
