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
// Turns a braced list of key and text pairs into a form, so the requests below can state their
// fields in one expression. Pairs are written in order, and a repeated key keeps the last value.
// It takes texts only; a number has to be added to the returned form afterwards, as SaveFeudRoster
// does.
Form With(std::initializer_list<std::pair<const char*, std::string>> fields) {
    Form form;
    for (const auto& [key, value] : fields) {
        form[key] = value;
    }
    return form;
}

} // namespace

Multiplayer::Op Multiplayer::GetFactionFeud(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_FACTION_FEUD, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetFeudState(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_FEUD_STATE, Form(), std::move(callback));
}

// Saves the member's lineups for one feud. The nested lists are first rebuilt as a JSON array of
// arrays, then sent as text beside the feud id and the total talent.
Multiplayer::Op Multiplayer::SaveFeudRoster(ServerSession& s, Str faction_feud_id,
                                            const std::vector<std::vector<std::string>>& wrestler_ids, int total_talent,
                                            Cb callback) {
    Engine::Json::Array lineups;
    for (const auto& lineup : wrestler_ids) {
        Engine::Json::Array ids;
        for (const auto& id : lineup) {
            ids.emplace_back(id);
        }
        // Lineups keep the order they were passed in, and an empty one still takes its place as an
        // empty array, so positions in the list do not shift.
        lineups.emplace_back(std::move(ids));
    }
    Form form = With({{"faction_feud_id", faction_feud_id}});
    // Two lineups, one of a and b and one of c, are sent as the text [["a","b"],["c"]].
    form["wrestler_ids"] = Engine::Json::Write(Engine::Json::Value(std::move(lineups)));
    // Stays a JSON number, which is why it is added here and not through With.
    form["total_talent"] = std::int64_t(total_talent);
    return Build(s, KQUrls::SAVE_FEUD_ROSTER, std::move(form), std::move(callback));
}

Multiplayer::Op Multiplayer::DeleteFeudRoster(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, KQUrls::DELETE_FEUD_ROSTER, With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

// Sends the same form as DeleteFeudRoster, so the endpoint constant is all that separates reading
// the rosters from deleting one.
Multiplayer::Op Multiplayer::GetFeudRosters(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, KQUrls::GET_FEUD_ROSTERS, With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::JoinFeudMatchmaker(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::JOIN_FEUD_MATCHMAKER, Form(), std::move(callback));
}

// The only choice sent is the currency; the form names neither a team nor a feud.
Multiplayer::Op Multiplayer::JoinTeam(ServerSession& s, Str currencyId, Cb callback) {
    return Build(s, KQUrls::JOIN_TEAM, With({{"currency_id", currencyId}}), std::move(callback));
}

Multiplayer::Op Multiplayer::LeaveTeam(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::LEAVE_TEAM, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetCurrentTeam(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_CURRENT_TEAM, Form(), std::move(callback));
}

// Names both sides of the claim. The two sub-team ids have the same type and stand next to each
// other, so swapped arguments would compile and send the sides reversed.
Multiplayer::Op Multiplayer::ClaimOpponent(ServerSession& s, Str opponent_id, Str your_sub_team_id,
                                           Str their_sub_team_id, Cb callback) {
    return Build(s, KQUrls::FF_CLAIM_OPPONENT,
                 With({{"opponent_id", opponent_id},
                       {"your_sub_team_id", your_sub_team_id},
                       {"their_sub_team_id", their_sub_team_id}}),
                 std::move(callback));
}

// Needs only one sub-team, sent as sub_team_id, where the claim uses a separate key for each side.
Multiplayer::Op Multiplayer::ReleaseOpponent(ServerSession& s, Str opponent_id, Str sub_team_id, Cb callback) {
    return Build(s, KQUrls::FF_RELEASE_OPPONENT,
                 With({{"opponent_id", opponent_id}, {"sub_team_id", sub_team_id}}), std::move(callback));
}

Multiplayer::Op Multiplayer::GetTeamData(ServerSession& s, Str team_id, Cb callback) {
    return Build(s, KQUrls::FF_GET_TEAM_DATA, With({{"team_id", team_id}}), std::move(callback));
}

// Uses the endpoint of GetTeamData with an empty form; the missing team_id is the only thing that
// distinguishes a request for the player's own team.
Multiplayer::Op Multiplayer::GetPlayerTeamData(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::FF_GET_TEAM_DATA, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetBrawlProgress(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_BRAWL_PROGRESS, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetIndividualFeudRosters(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, KQUrls::FF_GET_INDIVIDUAL_ROSTER, With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

// Adds a user to the request of the shorter overload, on the same endpoint. An empty user_id is
// still sent as a field, so a caller without a user should take the other overload.
Multiplayer::Op Multiplayer::GetIndividualFeudRosters(ServerSession& s, Str faction_feud_id, Str user_id,
                                                      Cb callback) {
    return Build(s, KQUrls::FF_GET_INDIVIDUAL_ROSTER,
                 With({{"faction_feud_id", faction_feud_id}, {"user_id", user_id}}), std::move(callback));
}

Multiplayer::Op Multiplayer::GetFactionFeudLeaderboard(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, KQUrls::FF_GET_LEADERBOARD, With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::GetFactionFeudUserLeaderboard(ServerSession& s, Str faction_feud_id, Cb callback) {
    return Build(s, KQUrls::FF_GET_USER_LEADERBOARD, With({{"faction_feud_id", faction_feud_id}}),
                 std::move(callback));
}

// Takes no feud id, in contrast to GetFactionFeudLeaderboard: which feud counts as the previous
// one is not stated in the request.
Multiplayer::Op Multiplayer::GetPreviousFactionFeudLeaderboard(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::FF_GET_PREVIOUS_LEADERBOARD, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetPreviousFactionFeudUserLeaderboard(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::FF_GET_PREVIOUS_USER_LEADERBOARD, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetPendingTeamData(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::FF_GET_PENDING_TEAM_DATA, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::EndBrawl(ServerSession& s, bool win, Cb callback) {
    Form form;
    // Sent as the number 1 for a win and 0 otherwise, not as a JSON boolean.
    form["win"] = std::int64_t(win ? 1 : 0);
    return Build(s, KQUrls::FF_END_BRAWL, std::move(form), std::move(callback));
}

// Ignores its arguments and sends nothing through Build. The caller still gets a real op object
// rather than null, so it can be handled like the others, but the callback is dropped here without
// being called.
Multiplayer::Op Multiplayer::DebugConsoleFactionFeud(ServerSession&, Str, Cb) {
    return std::make_shared<OrvCore::RJServerOpDummy>();
}

} // namespace Multiplayer
