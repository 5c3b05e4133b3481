#include "factions/feud/FactionFeudRecords.h"

#include <string>

namespace {

std::string TextOf(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

std::int64_t IntOf(const Engine::Json::Object& o, const char* key, std::int64_t fallback = 0) {
    const auto* v = o.if_contains(key);
    if (!v) {
        return fallback;
    }
    if (v->is_int64()) {
        return v->as_int64();
    }
    if (v->is_uint64()) {
        return std::int64_t(v->as_uint64());
    }
    if (v->is_double()) {
        return std::int64_t(v->as_double());
    }
    return fallback;
}

bool FlagOf(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && ((v->is_bool() && v->as_bool()) || (v->is_int64() && v->as_int64() != 0));
}

std::vector<std::string> IdsOf(const Engine::Json::Value& list) {
    std::vector<std::string> ids;
    if (list.is_array()) {
        for (const auto& id : list.as_array()) {
            ids.push_back(id.is_string() ? std::string(id.as_string()) : Engine::Json::ToText(id));
        }
    }
    return ids;
}

} // namespace

FactionFeudRecord FactionFeudRecord::FromDict(const Engine::Json::Object& record) {
    FactionFeudRecord feud;
    feud.ID = record.contains("faction_feud_id") ? TextOf(record, "faction_feud_id") : TextOf(record, "id");
    feud.scoringID = TextOf(record, "scoring_id");
    if (const auto* name = record.if_contains("name"); name && name->is_string()) {
        feud.Name = std::string(name->as_string());
    }
    return feud;
}

void FactionFeudMember::SetID(const std::string& id, const std::string& playerId) {
    ID = id;
    isPlayer = !id.empty() && id == playerId;
}

FactionFeudMember FactionFeudMember::FromDict(const Engine::Json::Object& record, const std::string& playerId) {
    FactionFeudMember member;
    member.SetID(TextOf(record, "user_id"), playerId);
    member.lineupID = TextOf(record, "lineup_id");
    member.name = TextOf(record, "name");
    member.totalTalent = int(IntOf(record, "total_talent"));
    member.warScore = int(IntOf(record, "war_score"));
    if (const auto* lineups = record.if_contains("lineups"); lineups && lineups->is_array()) {
        for (const auto& lineup : lineups->as_array()) {
            if (lineup.is_object()) {
                const auto& l = lineup.as_object();
                member.teamIds.push_back(TextOf(l, "team_id"));
                const auto* ids = l.if_contains("wrestler_ids");
                member.wrestlerTeams.push_back(ids ? IdsOf(*ids) : std::vector<std::string>{});
            } else {
                member.teamIds.emplace_back();
                member.wrestlerTeams.push_back(IdsOf(lineup));
            }
        }
    }
    return member;
}

bool FactionFeudMatchup::HasPlayer() const {
    for (const auto& member : members) {
        if (member.isPlayer) {
            return true;
        }
    }
    return false;
}

FactionFeudMatchup FactionFeudMatchup::FromDict(const Engine::Json::Object& record, const std::string& playerId) {
    FactionFeudMatchup team;
    team.teamID = TextOf(record, "team_id");
    team.feudID = TextOf(record, "faction_feud_id");
    team.factionID = TextOf(record, "syndicate_id");
    team.factionName = TextOf(record, "syndicate_name");
    team.opponentTeamID = TextOf(record, "opponent_id");
    team.isActive = FlagOf(record, "is_active");
    team.factionWarScore = int(IntOf(record, "war_score"));
    if (const auto* data = record.if_contains("team_data"); data && data->is_object()) {
        for (const auto& entry : data->as_object()) {
            FactionFeudMember member = entry.value().is_object()
                                           ? FactionFeudMember::FromDict(entry.value().as_object(), playerId)
                                           : FactionFeudMember();
            member.SetID(std::string(entry.key()), playerId);
            team.members.push_back(std::move(member));
        }
    }
    return team;
}
