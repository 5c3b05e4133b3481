#include "devserver/FeudRoutes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/EconomyPost.h"
#include "devserver/FactionRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JArray = Engine::Json::Array;
using JObject = Engine::Json::Object;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using T = OrvCore::KQMPMessageType;
using E = OrvCore::QuillfenErrorCode;

// The code the client shows as the full-team popup.
constexpr int kTeamFull = -6006;

std::mutex& FeudLock() {
    static std::mutex lock;
    return lock;
}

struct Feud {
    JObject record;
    std::string id;
    std::size_t teamSize = 5;
    std::vector<std::string> currencies;
};

std::optional<Feud> RunningFeud(const ServerOptions& options) {
    const auto file = ReadJsonFile(options.dataDir / "devserver" / "feud.json");
    const auto* record = file && file->is_object() ? file->as_object().if_contains("feud") : nullptr;
    if (!record || !record->is_object()) {
        return std::nullopt;
    }
    Feud feud;
    feud.record = record->as_object();
    feud.id = TextOf(feud.record, "faction_feud_id");
    feud.teamSize = std::size_t(std::max(1LL, IntOf(file->as_object().if_contains("team_size"))));
    if (const auto* list = file->as_object().if_contains("entry_currencies"); list && list->is_array()) {
        for (const auto& c : list->as_array()) {
            if (c.is_string()) {
                feud.currencies.emplace_back(c.as_string());
            }
        }
    }
    return feud;
}

std::string Text(const JValue& v) {
    return Engine::Json::Write(v);
}

std::optional<JObject> Kept(Store& store, const std::string& key) {
    const auto text = store.Get(key);
    auto parsed = text && !text->empty() ? Engine::Json::TryParse(*text) : std::nullopt;
    return parsed && parsed->is_object() ? std::optional(parsed->as_object()) : std::nullopt;
}

std::string RosterKey(const std::string& feud, const std::string& player) {
    return "feud_roster/" + feud + "/" + player;
}

std::string TeamKey(const std::string& feud, const std::string& faction) {
    return "feud_team/" + feud + "/" + faction;
}

// The faction's team in the feud, as the client reads it; none before a member joins.
std::optional<JObject> Team(Store& store, const Feud& feud, const std::string& faction) {
    return faction.empty() ? std::nullopt : Kept(store, TeamKey(feud.id, faction));
}

JObject NewTeam(const Feud& feud, Store& store, const std::string& faction) {
    JObject team;
    team["team_id"] = "team-" + feud.id + "-" + faction;
    team["faction_feud_id"] = feud.id;
    team["syndicate_id"] = faction;
    const auto record = FactionRecord(store, faction);
    team["syndicate_name"] = record ? TextOf(*record, "syndicate_name") : std::string();
    team["opponent_id"] = "";
    team["is_active"] = false;
    team["war_score"] = std::int64_t(0);
    team["team_data"] = JObject();
    team["user_tokens"] = JObject();
    return team;
}

struct Context {
    const ServerOptions& options;
    Store& store;
};

using Rule = std::string (*)(Context&, const Feud&, const std::string&, const Form&);

std::string SaveRoster(Context& c, const Feud& feud, const std::string& player, const Form& form) {
    if (FormText(form, "faction_feud_id") != feud.id) {
        return MessageAnswer(T::SAVE_FEUD_ROSTER, OrvCore::Number(E::INVALIDINPUT));
    }
    const auto lineups = Engine::Json::TryParse(FormText(form, "wrestler_ids"));
    if (!lineups || !lineups->is_array()) {
        return MessageAnswer(T::SAVE_FEUD_ROSTER, OrvCore::Number(E::INVALIDINPUT));
    }
    JArray kept;
    for (const auto& lineup : lineups->as_array()) {
        if (!lineup.is_array()) {
            return MessageAnswer(T::SAVE_FEUD_ROSTER, OrvCore::Number(E::INVALIDINPUT));
        }
        JObject entry;
        entry["team_id"] = "lineup-" + player + "-" + std::to_string(kept.size());
        entry["wrestler_ids"] = lineup;
        kept.emplace_back(std::move(entry));
    }
    JObject roster;
    roster["user_id"] = player;
    roster["lineup_id"] = "roster-" + feud.id + "-" + player;
    roster["total_talent"] = std::int64_t(std::atoll(FormText(form, "total_talent").c_str()));
    roster["lineups"] = std::move(kept);
    c.store.Put(RosterKey(feud.id, player), Text(JValue(roster)));
    return MessageAnswer(T::SAVE_FEUD_ROSTER, 0, {JValue(""), JValue(TextOf(roster, "lineup_id"))});
}

std::string RosterOf(Context& c, const Feud& feud, const std::string& player, T type) {
    const auto roster = Kept(c.store, RosterKey(feud.id, player));
    return MessageAnswer(type, 0, {roster ? JValue(*roster) : JValue(nullptr)});
}

std::string JoinTeam(Context& c, const Feud& feud, const std::string& player, const Form& form) {
    const std::string faction = FactionOf(c.store, player);
    if (faction.empty()) {
        return MessageAnswer(T::JOIN_TEAM, OrvCore::Number(E::SYNDICATENOTFOUND));
    }
    const std::string currency = FormText(form, "currency_id");
    if (std::find(feud.currencies.begin(), feud.currencies.end(), currency) == feud.currencies.end()) {
        return MessageAnswer(T::JOIN_TEAM, OrvCore::Number(E::INVALIDINPUT));
    }
    const auto roster = Kept(c.store, RosterKey(feud.id, player));
    if (!roster) {
        return MessageAnswer(T::JOIN_TEAM, OrvCore::Number(E::INVALIDINPUT));
    }
    JObject team = Team(c.store, feud, faction).value_or(NewTeam(feud, c.store, faction));
    JObject& members = team["team_data"].as_object();
    if (!members.contains(player) && members.size() >= feud.teamSize) {
        return MessageAnswer(T::JOIN_TEAM, kTeamFull);
    }
    members[player] = *roster;
    team["user_tokens"].as_object()[player] = currency;
    c.store.Put(TeamKey(feud.id, faction), Text(JValue(team)));
    return MessageAnswer(T::JOIN_TEAM, 0);
}

std::string LeaveTeam(Context& c, const Feud& feud, const std::string& player, const Form&) {
    const std::string faction = FactionOf(c.store, player);
    auto team = Team(c.store, feud, faction);
    if (!team || !team->at("team_data").as_object().contains(player)) {
        return MessageAnswer(T::LEAVE_TEAM, OrvCore::Number(E::INVALIDINPUT));
    }
    (*team)["team_data"].as_object().erase(player);
    (*team)["user_tokens"].as_object().erase(player);
    c.store.Put(TeamKey(feud.id, faction), Text(JValue(*team)));
    return MessageAnswer(T::LEAVE_TEAM, 0);
}

// The feud state in one object, every key present.
std::string State(Context& c, const Feud& feud, const std::string& player, const Form&) {
    const auto team = Team(c.store, feud, FactionOf(c.store, player));
    const auto roster = Kept(c.store, RosterKey(feud.id, player));
    JObject state;
    state["previous_feud_data"] = JObject();
    state["feud_data"] = feud.record;
    state["roster"] = roster.value_or(JObject());
    state["pending_team"] = team.value_or(JObject());
    state["previous_team"] = JObject();
    state["current_team"] = JObject();
    state["opponent_team"] = JObject();
    state["previous_op_team"] = JObject();
    JObject progress;
    progress["start_ts"] = std::int64_t(-1);
    state["brawl_progress"] = std::move(progress);
    for (const char* board : {"previous_feud_lb", "feud_lb", "previous_user_lb", "user_lb"}) {
        state[board] = JArray();
    }
    state["war_score"] = std::int64_t(0);
    state["personal_war_score"] = std::int64_t(0);
    return MessageAnswer(T::FF_GET_FEUD_STATE, 0, {JValue(std::move(state))});
}

} // namespace

void AddFeudRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    auto context = std::make_shared<Context>(Context{options, store});
    auto post = [&](const std::string& path, T awaited, std::function<std::string(Context&, const Feud&, const std::string&, const Form&)> rule) {
        AddSignedPost(http, path, awaited, options, store, replay,
                      [context, awaited, rule](const std::string& player, const Form& form) {
                          std::lock_guard lock(FeudLock());
                          const auto feud = RunningFeud(context->options);
                          if (!feud) {
                              return MessageAnswer(awaited, OrvCore::Number(E::INVALIDINPUT));
                          }
                          return rule(*context, *feud, player, form);
                      });
    };
    const std::string ff = "/qf_faction_feud/faction_feud/";
    post("/qf_faction_feud/get_feud/", T::GET_FACTION_FEUD, [](Context&, const Feud& feud, const std::string&, const Form&) {
        JArray list;
        list.emplace_back(feud.record);
        return MessageAnswer(T::GET_FACTION_FEUD, 0, {JValue(std::move(list))});
    });
    post(ff + "get_feud_state/", T::FF_GET_FEUD_STATE, State);
    post(ff + "save_individual_faction_feud_roster/", T::SAVE_FEUD_ROSTER, SaveRoster);
    post(ff + "remove_individual_faction_feud_roster/", T::DELETE_FEUD_ROSTER,
         [](Context& c, const Feud& feud, const std::string& player, const Form&) {
             c.store.Put(RosterKey(feud.id, player), "");
             return MessageAnswer(T::DELETE_FEUD_ROSTER, 0);
         });
    post(ff + "get_faction_feud_rosters/", T::GET_FEUD_ROSTERS,
         [](Context& c, const Feud& feud, const std::string& player, const Form&) {
             return RosterOf(c, feud, player, T::GET_FEUD_ROSTERS);
         });
    // Another member's roster only within the same faction.
    post(ff + "get_individual_faction_feud_roster/", T::FF_GET_INDIVIDUAL_ROSTER,
         [](Context& c, const Feud& feud, const std::string& player, const Form& form) {
             const std::string other = FormText(form, "user_id");
             if (!other.empty() && other != player &&
                 (FactionOf(c.store, other).empty() || FactionOf(c.store, other) != FactionOf(c.store, player))) {
                 return MessageAnswer(T::FF_GET_INDIVIDUAL_ROSTER, OrvCore::Number(E::INVALIDINPUT));
             }
             return RosterOf(c, feud, other.empty() ? player : other, T::FF_GET_INDIVIDUAL_ROSTER);
         });
    post(ff + "join_team/", T::JOIN_TEAM, JoinTeam);
    post(ff + "leave_team/", T::LEAVE_TEAM, LeaveTeam);
    post(ff + "get_current_team/", T::GET_CURRENT_TEAM,
         [](Context&, const Feud&, const std::string&, const Form&) { return MessageAnswer(T::GET_CURRENT_TEAM, 0); });
    post(ff + "join_faction_feud_matchmaker/", T::JOIN_FEUD_MATCHMAKER,
         [](Context&, const Feud&, const std::string&, const Form&) { return MessageAnswer(T::JOIN_FEUD_MATCHMAKER, 0); });
    // A team record: the player's own faction's by default, any kept team by its id.
    post(ff + "get_team_data/", T::FF_GET_TEAM_DATA,
         [](Context& c, const Feud& feud, const std::string& player, const Form& form) {
             const std::string wanted = FormText(form, "team_id");
             auto team = Team(c.store, feud, FactionOf(c.store, player));
             if (!wanted.empty() && (!team || TextOf(*team, "team_id") != wanted)) {
                 team.reset();
             }
             return MessageAnswer(T::FF_GET_TEAM_DATA, 0, {JValue(team.value_or(JObject()))});
         });
    post(ff + "get_pending_team_data/", T::FF_GET_PENDING_TEAM_DATA,
         [](Context& c, const Feud& feud, const std::string& player, const Form&) {
             const auto team = Team(c.store, feud, FactionOf(c.store, player));
             return MessageAnswer(T::FF_GET_PENDING_TEAM_DATA, 0,
                           {team ? team->at("team_data") : JValue(JObject())});
         });
    post(ff + "get_brawl_progress/", T::GET_BRAWL_PROGRESS, [](Context&, const Feud&, const std::string&, const Form&) {
        JObject progress;
        progress["start_ts"] = std::int64_t(-1);
        return MessageAnswer(T::GET_BRAWL_PROGRESS, 0, {JValue(std::move(progress))});
    });
    for (const auto& [path, type] : {std::pair{"get_leaderboard/", T::GET_FEUD_LEADERBOARD},
                                     std::pair{"get_previous_leaderboard/", T::GET_FEUD_LEADERBOARD},
                                     std::pair{"get_user_leaderboard/", T::FF_GET_USER_LEADERBOARD},
                                     std::pair{"get_previous_user_leaderboard/", T::FF_GET_USER_LEADERBOARD}}) {
        const T board = type;
        post(ff + path, board, [board](Context&, const Feud&, const std::string&, const Form&) {
            return MessageAnswer(board, 0, {JValue(JArray())});
        });
    }
    // Nothing is matched, so there is no opponent to claim or release and no brawl to end.
    for (const auto& [path, type] : {std::pair{"claim_opponent/", T::FF_CLAIM_OPPONENT},
                                     std::pair{"release_opponent/", T::FF_RELEASE_OPPONENT},
                                     std::pair{"end_brawl/", T::FF_END_BRAWL}}) {
        const T refused = type;
        post(ff + path, refused, [refused](Context&, const Feud&, const std::string&, const Form&) {
            return MessageAnswer(refused, OrvCore::Number(E::INVALIDOPPONENT));
        });
    }
}

} // namespace Devserver
