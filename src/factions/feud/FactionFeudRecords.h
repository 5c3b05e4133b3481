// The feud's records as its messages carry them: the running feud, one faction's team in it and
// one member of such a team (the player's own roster too). Each reads the server's map and keeps
// the fields the feud screens and the match read.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"

// The feud that is running, as its messages carry it (the feud table's row is FactionFeudData).
struct FactionFeudRecord {
    std::string scoringID;
    std::string ID;
    std::optional<std::string> Name;
    // "faction_feud_id" (else "id"), "name" and "scoring_id".
    static FactionFeudRecord FromDict(const Engine::Json::Object& record);
};

class FactionFeudMember {
public:
    enum class State { Available = 0, Ready = 1, Selected = 2 };
    std::string ID;
    bool isPlayer = false;
    std::string lineupID;
    std::string name;
    int totalTalent = 0;
    // The lineups by character id, and each lineup's team id.
    std::vector<std::vector<std::string>> wrestlerTeams;
    std::vector<std::string> teamIds;
    State state = State::Available;
    int warScore = 0;

    // Sets ID and whether it is the player.
    void SetID(const std::string& id, const std::string& playerId);
    // A roster map: "user_id", "lineup_id", "name", "total_talent", "war_score" and "lineups"
    // (a list of {"team_id", "wrestler_ids"} or of id lists).
    static FactionFeudMember FromDict(const Engine::Json::Object& record, const std::string& playerId);
};

class FactionFeudMatchup {
public:
    std::string teamID;
    std::string feudID;
    std::string factionID;
    std::string factionName;
    std::string opponentTeamID;
    bool isActive = false;
    std::vector<FactionFeudMember> members;
    int factionWarScore = 0;
    std::int64_t brawlStartTs = -1;
    // The brawl progress fields read for this side: each member's war score by id.
    Engine::Json::Object progress;

    bool HasPlayer() const;
    // A team map: "team_id", "faction_feud_id", "syndicate_id", "syndicate_name", "opponent_id",
    // "is_active", "war_score" and "team_data" (member maps keyed by user id).
    static FactionFeudMatchup FromDict(const Engine::Json::Object& record, const std::string& playerId);
};
