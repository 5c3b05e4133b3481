// The faction feud's state on the client: the running feud, the player's roster, the player's
// faction's team and the one it is matched with, the boards, and the memory of what the player
// has already been shown (brawl match-making and end animations, feud end animations and feud
// start notifications, each by id; kept in the player's saved state while faction wars are on).
// The feud scenes make it present; the messages that change its state leave it alone otherwise.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "factions/feud/FactionFeudRecords.h"

class FactionFeudManager {
public:
    // id -> has been shown, in the order first seen.
    using ShownTable = std::vector<std::pair<std::string, bool>>;

    static FactionFeudManager& Instance();

    ShownTable shownAnimForBrawl;
    ShownTable shownAnimForBrawlEnd;
    ShownTable shownAnimForFeudEnd;
    ShownTable factionFeudStartNotification;

    // The feud that is running; none outside a feud.
    using FactionFeud = FactionFeudRecord;
    std::optional<FactionFeudRecord> curFactionFeud;
    std::optional<FactionFeudMatchup> curAllianceMatchup;
    std::optional<FactionFeudMatchup> curOpponentMatchup;
    std::optional<FactionFeudMatchup> prevAllianceMatchup;
    std::optional<FactionFeudMatchup> prevOpponentMatchup;
    std::optional<FactionFeudMatchup> pendingMatchup;
    std::optional<FactionFeudMember> curPlayerRoster;
    bool isPlayerTeamSet = false;
    // The team the manager waits for after a join; empty when none.
    std::string tempTeamID;
    std::string menuRoutingToPerform;
    Engine::Json::Array feudLeaderboard;
    Engine::Json::Array userLeaderboard;
    std::int64_t warScore = 0;
    std::int64_t personalWarScore = 0;
    // The brawl's start (Unix seconds); -1 before one starts.
    std::int64_t brawlStartTs = -1;

    // The manager while a feud scene has it; null outside them.
    static FactionFeudManager* IfPresent();
    void SetPresent(bool present) { present_ = present; }

    // What the feud screens do for the manager; each may be left empty.
    struct Screens {
        std::function<void(const std::string& routing)> display;
        std::function<void()> joinAttemptComplete;
        std::function<void()> unjoinAttemptComplete;
        std::function<void()> redraw;
        std::function<void()> userLeaderboardPopulate;
        std::function<void()> flagPreviousTeamsComplete;
        std::function<bool()> feudScreenOpen;
        std::function<bool()> factionHomeOpen;
        std::function<void()> unsubscribeFeudChat;
    };
    static Screens& Hooks();

    void UpdateCurrentFeud(const Engine::Json::Object& feud);
    void DisplayFactionFeudScreen(const std::string& routing);
    // The current matchups become the previous ones.
    void ClearMatchups();
    void ClearAllianceMatchup() { curAllianceMatchup.reset(); }
    void UpdatePlayerRoster(const Engine::Json::Object& roster);
    // One empty lineup per feud slot: three lineups without a feud.
    void CreateEmptyRoster();
    void HandleTeamData(const Engine::Json::Object& team);
    void SetPreviousTeams(const Engine::Json::Object& team);
    // Clears tempTeamID and asks for the pending team (FF_GET_PENDING_TEAM_DATA).
    void GetPendingTeamFromServer();
    void GetPendingTeam(const std::vector<std::string>& userIds, const Engine::Json::Object& team);
    void UpdateMatchupProgress(const Engine::Json::Object& progress, bool isOpponent);
    void UpdateLeaderboard(const Engine::Json::Array& entries) { feudLeaderboard = entries; }
    void UpdateUserLeaderboard(const Engine::Json::Array& entries) { userLeaderboard = entries; }
    // The member board of the running feud, else of the previous one (FF_GET_USER_LEADERBOARD).
    void GetFactionFeudUserLeaderboard();
    void FactionFeudUserLeaderboardPopulate();
    // The whole feud state; each top-level key missing is logged, the rest applied.
    void ParseUnifiedUpdate(const Engine::Json::Object& state);
    // Asks for the whole feud state (FF_GET_FEUD_STATE), blocking.
    void UnifiedUpdate(int flag);
    void JoinAttemptComplete();
    void UnjoinAttemptComplete();
    void DebugRedrawFactionFeudData();
    void UnsubscribeFeudChat();
    // Whether the player's faction's current team has this id.
    bool HasAllianceTeam(const std::string& teamId) const {
        return curAllianceMatchup && !teamId.empty() && curAllianceMatchup->teamID == teamId;
    }

    void LoadBrawlMatchMakeAnim(std::string_view id, bool hasSeen) { Set(shownAnimForBrawl, id, hasSeen); }
    void LoadBrawlEndBrawlAnim(std::string_view id, bool hasSeen) { Set(shownAnimForBrawlEnd, id, hasSeen); }
    void LoadFeudEndAnim(std::string_view id, bool hasSeen) { Set(shownAnimForFeudEnd, id, hasSeen); }
    void LoadFeudStartNotification(std::string_view id, bool hasSeen) {
        Set(factionFeudStartNotification, id, hasSeen);
    }

    // Tests start from nothing shown.
    void Clear();

    // Keeps the four tables in the player's saved section while faction wars are on: each an
    // object of id -> shown, its entries read back in order (entries that are no booleans are
    // skipped).
    static void RegisterSavedTables();

private:
    bool present_ = false;
    static void Set(ShownTable& table, std::string_view id, bool value);
};
