// The faction feud's state on the client: the current and previous feud, the player's roster,
// the player's faction's team, its rival, the pending team and the previous two teams, the
// boards, and the memory of what the player has already been shown (brawl match-making and end
// animations, feud end animations and feud start notifications, each by id; kept in the player's
// saved state while faction wars are on). Its state is derived each frame from the feud's times
// on the server clock and the team records; one request (the unified update) refreshes it all.
// The feud scenes make it present; the messages that change its state leave it alone otherwise.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudRecords.h"

// One faction of the feud board, and one member of the player's faction's board.
struct FactionFeudLeaderboardEntryData {
    int rank = 0;
    std::string name;
    std::string logo;
    int level = 0;
    int membercount = 0;
    int score = 0;
    // The rank of the player's faction as the screen showing the row last saw it; marks its row.
    int playerRank = 0;
    Engine::Json::Object data;
    explicit FactionFeudLeaderboardEntryData(const Engine::Json::Object& entry);
    // The entry when it has its name and score and each key is of its kind; none otherwise, with
    // the key at fault.
    static std::optional<FactionFeudLeaderboardEntryData> Read(const Engine::Json::Object& entry, std::string& why);
};
struct FactionFeudLeaderboardMemberEntryData {
    int rank = 0;
    std::string name;
    int level = 0;
    std::string role;
    int score = 0;
    // The member's player id, when the server names it.
    std::string id;
    Engine::Json::Object data;
    explicit FactionFeudLeaderboardMemberEntryData(const Engine::Json::Object& entry);
    static std::optional<FactionFeudLeaderboardMemberEntryData> Read(const Engine::Json::Object& entry,
                                                                     std::string& why);
};

class FactionFeudManager {
public:
    enum class State : std::int32_t { Inactive = 0, Upcoming = 1, Searching = 2, Active = 3, Brawling = 4 };
    enum class UnifiedUpdateCallbackFlag : std::int32_t {
        None = 0,
        RefreshUI = 1,
        Routing_FeudHub = 2,
        Routing_Brawl = 3,
        Routing_Leaderboard = 4,
        Routing_TeamSetup = 5,
        Notify_Matchmade = 6,
    };
    using Flag = UnifiedUpdateCallbackFlag;
    // id -> has been shown, in the order first seen.
    using ShownTable = std::vector<std::pair<std::string, bool>>;

    static FactionFeudManager& Instance();

    ShownTable shownAnimForBrawl;
    ShownTable shownAnimForBrawlEnd;
    ShownTable shownAnimForFeudEnd;
    ShownTable factionFeudStartNotification;

    // The events the feud's operations raise (each named where it is raised).
    Engine::Event<bool> onFactionFeudLoaded;
    Engine::Event<bool> onFactionFeudSearch;
    Engine::Event<bool> onFactionFeudReadied;
    Engine::Event<bool> onFactionFeudOpponentFound;
    Engine::Event<> onFactionFeudTeamJoin;
    Engine::Event<> onFactionFeudTeamLeave;
    Engine::Event<> onFactionFeudTeamUpdate;

    // The load step has run once since the feud record was last dropped.
    bool isLoaded = false;
    bool isReady = false;
    // Turns DebugPrintUU's warnings on; nothing in the game sets it.
    bool debugPrintUU_Flag = false;

    using FactionFeud = FactionFeudData;
    std::shared_ptr<FactionFeudData> prevFactionFeud;
    std::shared_ptr<FactionFeudData> curFactionFeud;
    std::optional<FactionFeudMatchup> curAllianceMatchup;
    std::optional<FactionFeudMatchup> curOpponentMatchup;
    std::optional<FactionFeudMatchup> curPendingMatchup;
    std::optional<FactionFeudMember> curPlayerRoster;
    std::vector<std::string> lastLoadedWrestlers;
    // The roster is kept on the device ("ff_wrestler_count", "ff_wrestler"+i) instead of the
    // server; nothing in the game turns it on, and every load turns it off.
    bool isTestLocal = false;
    std::optional<FactionFeudMatchup> prevAllianceMatchup;
    std::optional<FactionFeudMatchup> prevOpponentMatchup;
    std::vector<FactionFeudLeaderboardEntryData> curFactionFeudLeaderBoard;
    std::vector<FactionFeudLeaderboardMemberEntryData> curFactionFeudMemberLeaderBoard;
    bool hasFactionLeaderBoard = false;
    bool isPlayerTeamSet = false;
    // The team whose brawl end a broadcast told of; its end is logged once the state shows that
    // team as the faction's previous team. Empty when none.
    std::string brawlEndToLog;
    bool isUsingDebugData = false;
    // The team the manager waits for after a join; empty when none.
    std::string tempTeamID;
    std::string menuRoutingToPerform;
    bool shouldDisplayScreen = false;
    int warScorePersonal = 0;
    int warScoreFaction = 0;
    State curState = State::Inactive;
    State prevState = State::Inactive;
    bool isInitialized = false;
    std::deque<Flag> unifiedUpdateCallbacks;
    bool unifiedUpdateCallbackFlag = false;

    // The manager while a feud scene has it; null outside them.
    static FactionFeudManager* IfPresent();
    void SetPresent(bool present) { present_ = present; }

    // What the feud screens and the rest of the client do for the manager; each may be empty.
    struct Screens {
        std::function<void(const std::string& routing)> display;
        std::function<void()> displayLeaderboard;
        std::function<void()> joinAttemptComplete;
        std::function<void()> unjoinAttemptComplete;
        std::function<void()> redraw;
        // Finishes the feud board on top; false when it is not on top.
        std::function<bool()> userLeaderboardPopulate;
        std::function<void()> flagPreviousTeamsComplete;
        std::function<bool()> feudScreenOpen;
        std::function<bool()> factionHomeOpen;
        std::function<void()> unsubscribeFeudChat;
        // The session's tables and the player data are there (by default asked of the session).
        std::function<bool()> readyToStart;
        std::function<bool()> tutorialActive;
        std::function<void(const char* event)> analytics;
        // Takes the manager's requests in place of the server (tests): the awaited message type
        // and the request's own argument; true when it went out.
        std::function<bool(int awaited, const std::string& detail)> send;
    };
    static Screens& Hooks();

    // The header art of the current feud, else of the previous one; empty when neither names one.
    std::string HeaderArt() const;

    // ---- state and refresh ----------------------------------------------------------------------
    // The frame's work: initialisation, the state, the queued callbacks, the brawl's end and the
    // state changes.
    void Update();
    bool CheckInit();
    void RefreshCurState();
    // Sends get_feud_state, every call; its flag is queued and runs after the next reply applied.
    void UnifiedUpdate(Flag flag);
    void UnifiedUpdate(int flag) { UnifiedUpdate(Flag(flag)); }
    bool UnifiedUpdateInFlight() const { return unifiedInFlight_; }
    // The reply was refused: nothing is in flight any more.
    void UnifiedUpdateRefused() { unifiedInFlight_ = false; }
    void ParseUnifiedUpdate(const Engine::Json::Object& state);
    void UnifiedUpdateCallback();
    static Flag ConvertRoutingStringToFlag(const std::string& routing);

    // ---- screens --------------------------------------------------------------------------------
    void DisplayFactionFeudScreen(const std::string& routing);
    void DisplayFactionFeudLeaderboardScreen();
    void DebugRedrawFactionFeudData();
    // The load step of the opening routines: with forceLoad the current feud is dropped first.
    // Sends nothing (the record comes with the unified update); a frame later isLoaded is set and
    // onFactionFeudLoaded raised.
    void GetActiveFactionFeud(bool forceLoad);
    void GetActiveFactionFinish();
    // Whether a hub-opening or board-opening routine is waiting to open its screen.
    bool OpeningHub() const { return mGotoHubRout.IsRunning(); }
    bool OpeningLeaderboard() const { return mShowLeaderboard.IsRunning(); }
    // The object the opening routines run on (the manager's scene object); without one their steps
    // run at once.
    void SetRoutineHost(Engine::Behaviour* host) { routineHost_ = host; }

    // ---- records --------------------------------------------------------------------------------
    void UpdatePreviousFeud(const Engine::Json::Object& feud);
    void UpdateCurrentFeud(const Engine::Json::Object& feud);
    void HandleTeamData(const Engine::Json::Object& team);
    void SetPreviousTeams(const Engine::Json::Object& team);
    void GetPlayerTeamData(const Engine::Json::Object& team);
    void GetPendingTeam(const std::vector<std::string>& userIds, const Engine::Json::Object& team);
    // The pending team again, then onFactionFeudTeamUpdate.
    void UpdatePendingTeam(const std::string& factionID, const std::vector<std::string>& userIds,
                           const Engine::Json::Object& team);
    void SetMatchups(const std::string& rivalFactionId, const std::string& rivalTeamId);
    // The current matchups become the previous ones.
    void ClearMatchups();
    void ClearAllianceMatchup() { curAllianceMatchup.reset(); }
    // Clears tempTeamID and asks for the pending team (FF_GET_PENDING_TEAM_DATA).
    void GetPendingTeamFromServer();
    // get_feud, blocking on GET_FACTION_FEUD.
    void GetFactionFeudFromServer();
    // get_team_data for that team, blocking on FF_GET_TEAM_DATA.
    void RetrieveTeamData(const std::string& teamID);
    // get_team_data for the player's own team, blocking on FF_GET_TEAM_DATA.
    void RetrievePlayerTeamData();
    void RefreshTeamsAfterMatchmake() { RetrievePlayerTeamData(); }
    // Remembers the team awaited (its record, when it arrives active and unopposed, also leaves the
    // feud chat's room), then asks for the player's team.
    void StoreIDThenRetrieveTeamData(const std::string& teamID);
    // A request's completion that asks for the rival team's record again (FF_GET_TEAM_DATA).
    void RefreshCallback(bool success, const Engine::Json::Object& data);
    // The search and readiness steps: each raises its event (a local search in local mode).
    void SearchOpponent(const std::vector<std::string>& memberIds);
    void SearchStart(bool started);
    void OpponentFound();
    void Ready();
    void HandleJoinTeam();
    void HandleLeaveTeam();
    // A warning about a unified update, when debugPrintUU_Flag is set.
    void DebugPrintUU(const std::string& message) const;
    // join_team with the token as the ticket, and leave_team, each blocking on its reply; false
    // when nothing went out.
    bool JoinTeam(const std::string& currencyId);
    bool LeaveTeam();
    // The join the server accepted, for the journey log.
    void JoinAccepted();
    void JoinAttemptComplete();
    void UnjoinAttemptComplete();
    bool CheckIfOppsToClaim() const;
    bool isPlayerLeader() const;
    // Applies brawl progress to one side; a side left with no character standing ends the brawl.
    void UpdateMatchupProgress(const Engine::Json::Object& progress, bool isOpponent);
    // Sends end_brawl once per brawl, when the bus is free; the server decides the result.
    void TriggerEndBrawl(bool win);
    // Logs "feud brawl ended" once for the brawl the state shows finished.
    void LogBrawlEndIfOver(const std::string& brawlingTeam);
    // Whether the player's faction's current team has this id.
    bool HasAllianceTeam(const std::string& teamId) const {
        return curAllianceMatchup && !teamId.empty() && curAllianceMatchup->teamID == teamId;
    }
    // Releases the rival lineup the player holds, without waiting (the server lets it lapse too).
    void OnApplicationQuit();

    // ---- timers (whole seconds) -----------------------------------------------------------------
    int searchElapsedTime() const;
    int warElapsedTime() const;
    int warTimeLeft() const;
    int warTimeLeftInFeud() const;
    // The same as countdown texts; "???" when there is no war time in the feud.
    std::string searchElapsedTimeString() const;
    std::string warElapsedTimeString() const;
    std::string warTimeLeftString() const;
    std::string warTimeLeftInFeudInString() const;

    // ---- roster ---------------------------------------------------------------------------------
    void UpdatePlayerRoster(const Engine::Json::Object& roster);
    void CreateEmptyRoster();
    // The player's roster again from the server, blocking on its reply, which refills it; false
    // without a current feud or a way to send. The member's form sends the same request.
    bool GetFactionFeudPlayerRoster();
    bool GetFactionFeudPlayerRoster(const std::string& memberID);
    // Keeps the lineup's racer ids while a team is being formed or fights (not between feuds nor
    // before joining); raises onFactionFeudTeamSaved.
    void SaveTeam(const std::vector<std::string>* wrestlerIds);
    // Raises onFactionFeudTeamLoaded with the ids last kept.
    void LoadTeam();
    Engine::Event<bool, const std::vector<std::string>&> onFactionFeudTeamSaved;
    Engine::Event<bool, const std::vector<std::string>&> onFactionFeudTeamLoaded;
    void HandlePlayerWrestlerFactionFeudStatus();
    void FlagSuperstarForFactionFeud(const std::string& ssID, bool isInFF);

    // ---- boards ---------------------------------------------------------------------------------
    void UpdateLeaderboard(const Engine::Json::Array& entries);
    void UpdateUserLeaderboard(const Engine::Json::Array& entries);
    void GetFactionFeudLeaderboard();
    // The member board of the running feud, else of the previous one (FF_GET_USER_LEADERBOARD).
    void GetFactionFeudUserLeaderboard();
    void FactionFeudUserLeaderboardPopulate();
    // Completions for the board requests; the feud's senders pass none, so nothing calls these yet.
    void FactionFeudLeaderboardCallback(bool success, const Engine::Json::Object& data);
    void FactionFeudUserLeaderboardCallback(bool success, const Engine::Json::Object& data);
    int GetMyFactionRank() const;

    // ---- seen flags and badge -------------------------------------------------------------------
    void ShowBrawlMatchMakeAnim(std::string_view id) { Set(shownAnimForBrawl, id, true); }
    void ShowEndBrawlAnim(std::string_view id) { Set(shownAnimForBrawlEnd, id, true); }
    void ShowFeudEndAnim(std::string_view id) { Set(shownAnimForFeudEnd, id, true); }
    void ShowFeudStartNotification(std::string_view id) { Set(factionFeudStartNotification, id, false); }
    void SeenFeudStartNotification(std::string_view id) { Set(factionFeudStartNotification, id, true); }
    void LoadBrawlMatchMakeAnim(std::string_view id, bool hasSeen) { Set(shownAnimForBrawl, id, hasSeen); }
    void LoadBrawlEndBrawlAnim(std::string_view id, bool hasSeen) { Set(shownAnimForBrawlEnd, id, hasSeen); }
    void LoadFeudEndAnim(std::string_view id, bool hasSeen) { Set(shownAnimForFeudEnd, id, hasSeen); }
    void LoadFeudStartNotification(std::string_view id, bool hasSeen) {
        Set(factionFeudStartNotification, id, hasSeen);
    }
    bool HasSeenBrawlMatchMakeAnim(std::string_view id) const { return Get(shownAnimForBrawl, id); }
    bool HasSeenBrawlEndBrawlAnim(std::string_view id) const { return Get(shownAnimForBrawlEnd, id); }
    bool HasSeenFeudEndAnim(std::string_view id) const { return Get(shownAnimForFeudEnd, id); }
    bool HasSeenStartNotification(std::string_view id) const { return Get(factionFeudStartNotification, id); }
    const ShownTable& SerializeBrawlMatchMakeAnims() const { return shownAnimForBrawl; }
    const ShownTable& SerializeBrawlEndAnims() const { return shownAnimForBrawlEnd; }
    const ShownTable& SerializeFeudEndAnims() const { return shownAnimForFeudEnd; }
    const ShownTable& SerializeFeudStartNotification() const { return factionFeudStartNotification; }
    void ClearBrawlAnims();
    void UpdateStackCount();
    void LogLastSeenTime(const FactionFeudData& feud);
    static Engine::DateTime GetLastSeenTime(const FactionFeudData& feud);
    // The feud's team and skirmish events, from the matchups as they stand.
    void TrackTeams() const;
    void TrackSkirmish() const;

    void UnsubscribeFeudChat();

    // ---- tutorial starters ----------------------------------------------------------------------
    // The feud's own tutorials are not in the game: these start nothing.
    bool StartFactionFeudHubTutorial() { return false; }
    bool StartFactionFeudPrepHubTutorial() { return false; }
    bool StartFactionFeudOpenHubTutorial() { return false; }
    bool StartFactionFeudPrepTutorial() { return false; }
    bool StartFactionFeudPrepLineupTutorial() { return false; }
    bool StartFactionFeudOpenTutorial() { return false; }
    bool StartFactionFeudOpenLineupTutorial() { return false; }
    // Starts the block unless it is complete; whether it started.
    bool StartFactionFeudTutorial(const std::string& block);

    // Raised after each unified update has been applied.
    Engine::Event<> OnFactionFeudUnifiedUpdate;

    // Tests start from nothing shown.
    void Clear();

    // Keeps the four tables in the player's saved section while faction wars are on: each an
    // object of id -> shown, its entries read back in order (entries that are no booleans are
    // skipped).
    static void RegisterSavedTables();
    // A promoted racer takes its old row's places in the player's feud lineups.
    static void RegisterPromotionRefresh();

private:
    bool present_ = false;
    Engine::Behaviour* routineHost_ = nullptr;
    Engine::RoutineHandle mLoadingRout, mGotoHubRout, mShowLeaderboard;
    Engine::Behaviour* RunningHost() const;
    Engine::Routine GotoHubRoutine(std::string routing);
    Engine::Routine ShowLeaderboardRoutine();
    Engine::Routine LoadingRoutine();
    // The last steps of the opening routines: the screen is pushed (or the board in its place).
    void OpenHub(const std::string& routing);
    void OpenLeaderboard();
    // A screen change is under way or waiting: the opening routines wait for it to settle.
    static bool ScreensBusy();
    bool unifiedInFlight_ = false;
    // A unified update has been applied; the state has been told in the journey.
    bool stateReplied_ = false;
    bool stateTold_ = false;
    bool endBrawlQueued_ = false;
    std::string joinToken_;
    // What the journey log last said of the team and its match, so each change is said once.
    std::string loggedTeam_, loggedMatch_;
    void LogTeams();
    // The brawl end_brawl went out for, so it goes out once per brawl.
    std::string endBrawlSentFor_;
    // The last team whose brawl end was logged, so each end is logged once.
    std::string brawlEndLogged_;
    // The result the server stored on the previous team's record ("win"/"lose"); empty when the
    // record carries none.
    std::string prevAllianceResult_;
    // The end_brawl waiting for the bus to be free; -1 when none.
    int pendingEndBrawl_ = -1;
    void QueueEndBrawl(bool win, const std::string& brawl);
    static void Set(ShownTable& table, std::string_view id, bool value);
    static bool Get(const ShownTable& table, std::string_view id);
    std::optional<FactionFeudMatchup> MakeTeam(const Engine::Json::Object& dict, bool isOpponent) const;
};

// The feud manager's scene object: runs its frame's work and releases the player's claim when
// the application quits.
// The player's characters arriving anew refresh the feud (their HPs are in it).
class FactionFeudManagerHost : public Engine::Behaviour {
public:
    void Awake() override;
    void Update() override { FactionFeudManager::Instance().Update(); }
    void OnApplicationQuit() override { FactionFeudManager::Instance().OnApplicationQuit(); }
    void OnDestroy() override;

private:
    std::uint64_t charactersToken_ = 0;
};
