// The feud messages on the bus: the team records that select what the manager does with them,
// brawl progress, the whole feud state, the join and leave answers, the boards, and the messages
// that arrive outside the feud scenes, where there is no manager to reach.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/PopupsTitled.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightClubController.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "social/ChatChannel.h"
#include "support/FakeAnalyticsHost.h"
#include "support/ReplyMutator.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/tweens/UITweenController.h"

namespace {

using FactionTest::PopupsTitled;

class FeudMessages : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        AllianceManager::Instance().PlayerAlliance->ID = "f1";
        Feud().Clear();
        Feud().SetPresent(true);
        auto& hooks = FactionFeudManager::Hooks();
        hooks = {};
        hooks.display = [this](const std::string&) { ++displays; };
        hooks.displayLeaderboard = [this] { ++displays; };
        hooks.unsubscribeFeudChat = [this] { ++unsubscribes; };
        hooks.flagPreviousTeamsComplete = [this] { ++previousComplete; };
        hooks.feudScreenOpen = [this] { return screenOpen; };
        hooks.joinAttemptComplete = [this] { ++joinsDone; };
    }
    void TearDown() override {
        FactionFeudManager::Hooks() = {};
        Feud().Clear();
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    }
    static FactionFeudManager& Feud() { return FactionFeudManager::Instance(); }
    void Push(const std::string& message) { ASSERT_TRUE(bus->UpdateMessagesHandler(message, 0.0)) << message; }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    int displays = 0, unsubscribes = 0, previousComplete = 0, joinsDone = 0;
    bool screenOpen = true;
};

TEST_F(FeudMessages, ATeamRecordGoesWhereItsOpponentAndActiveFlagSendIt) {
    // The awaited team of the player's faction, active and unmatched: it becomes the faction's team.
    Feud().tempTeamID = "t1";
    Feud().shouldDisplayScreen = true;
    Push(R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t1", "syndicate_id": "f1", "opponent_id": "", "is_active": true}])");
    ASSERT_TRUE(Feud().curAllianceMatchup);
    EXPECT_EQ(Feud().curAllianceMatchup->teamID, "t1");
    EXPECT_TRUE(Feud().tempTeamID.empty());
    EXPECT_EQ(displays, 1) << "the screen is asked for once";
    EXPECT_EQ(unsubscribes, 1);
    // Every active record without a rival is handed over once (each hand-over asks the brawl
    // progress again); the awaited one also leaves the feud chat.
    {
        std::vector<std::string> steps;
        auto& hooks = FactionFeudManager::Hooks();
        hooks.send = [&steps](int type, const std::string&) {
            steps.push_back(std::to_string(type));
            return true;
        };
        hooks.unsubscribeFeudChat = [&steps] { steps.emplace_back("chat left"); };
        const std::string rival =
            R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t4", "syndicate_id": "f4", "opponent_id": "", "is_active": true}])";
        struct Case {
            const char* awaited;
            std::vector<std::string> steps;
        };
        for (const Case& c :
             {Case{"t4", {"11170", "chat left"}}, Case{"t5", {"11170"}}, Case{"", {"11170"}}}) {
            steps.clear();
            Feud().tempTeamID = c.awaited;
            Push(rival);
            EXPECT_EQ(steps, c.steps) << "awaited '" << c.awaited << "'";
        }
        hooks.send = nullptr;
        hooks.unsubscribeFeudChat = [this] { ++unsubscribes; };
    }
    // A finished matchup of another faction: the previous teams.
    Push(R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t9", "syndicate_id": "f9", "opponent_id": "t1", "is_active": false}])");
    ASSERT_TRUE(Feud().prevOpponentMatchup);
    EXPECT_EQ(previousComplete, 1);
    // A finished team with no opponent left only ends the wait for the previous teams.
    Push(R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t8", "syndicate_id": "f9", "is_active": false}])");
    EXPECT_EQ(previousComplete, 2);
    screenOpen = false;
    Push(R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t8", "syndicate_id": "f9", "is_active": false}])");
    EXPECT_EQ(previousComplete, 2) << "no feud screen to tell";
    // An empty record clears the faction's matchup.
    Push(R"([11160, 0, {}])");
    EXPECT_FALSE(Feud().curAllianceMatchup);
}

// The manager's own fetches block on their replies; the team it waits for is known by its id and
// active flag in whatever form the server writes them, and its record leaves the feud chat.
TEST_F(FeudMessages, TheAwaitedTeamIsAskedForAndKnownInAnyFormOfItsIdAndFlag) {
    std::vector<std::string> sent;
    auto& hooks = FactionFeudManager::Hooks();
    hooks.send = [&sent](int type, const std::string&) {
        sent.push_back(std::to_string(type));
        return true;
    };
    Feud().GetFactionFeudFromServer();
    Feud().RefreshTeamsAfterMatchmake();
    Feud().RetrieveTeamData("t4");
    EXPECT_EQ(sent, (std::vector<std::string>{"11000", "11160", "11160"}));
    const struct {
        const char* fields;
        int chatLeft;
        int previousComplete;
    } cases[] = {
        {R"("team_id": 44, "is_active": 1)", 1, 0},
        {R"("team_id": "44", "is_active": "True")", 1, 0},
        {R"("team_id": 44, "opponent_id": null, "is_active": true)", 1, 0},
        {R"("team_id": 44, "is_active": 0)", 0, 1},
        {R"("team_id": 45, "is_active": 1)", 0, 0},
    };
    for (const auto& c : cases) {
        sent.clear();
        unsubscribes = previousComplete = 0;
        Feud().StoreIDThenRetrieveTeamData("44");
        EXPECT_EQ(Feud().tempTeamID, "44");
        EXPECT_EQ(sent, (std::vector<std::string>{"11160"})) << c.fields;
        Push(std::string(R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], )"
                         R"("user_scores": null, "team_data": {}, "syndicate_id": "f1", )") +
             c.fields + "}]");
        EXPECT_EQ(unsubscribes, c.chatLeft) << c.fields;
        EXPECT_EQ(previousComplete, c.previousComplete) << c.fields;
    }
}

TEST_F(FeudMessages, BrawlProgressNeedsAStartAndAMatchup) {
    Push(R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t1", "syndicate_id": "f1", "is_active": true}])");
    displays = 0;
    Push(R"([11170, 0, {"start_ts": -1}])");
    Push(R"([11170, 0, {"other": 1}])");
    Push(R"([11170, -5, {"start_ts": 10}])");
    EXPECT_EQ(displays, 0);
    EXPECT_EQ(Feud().curAllianceMatchup->startTime, Engine::DateTime());
    const Engine::DateTime start(2023, 11, 14, 22, 13, 20, Engine::DateTimeKind::Utc);
    // The start as a number or as its text; the whole dictionary is dumped to the log first.
    for (const char* message : {R"([11170, 0, {"start_ts": 1700000000, "extra": [1]}])",
                                R"([11170, 0, {"start_ts": "1700000000"}])"}) {
        Feud().curAllianceMatchup->SetBrawlStartTime(0);
        Feud().shouldDisplayScreen = true;
        displays = 0;
        Engine::LogCapture log;
        Push(message);
        EXPECT_EQ(Feud().curAllianceMatchup->startTime, start) << message;
        EXPECT_EQ(displays, 1) << message;
        EXPECT_TRUE(log.Contains("brawl progress start_ts: ")) << message;
    }
    Engine::LogCapture log;
    Push(R"([11170, 0, {"start_ts": "soon", "extra": [1]}])");
    EXPECT_TRUE(log.Contains("brawl progress extra: [1]"));
    EXPECT_EQ(Feud().curAllianceMatchup->startTime, start) << "a start that is no number changes nothing";
}

TEST_F(FeudMessages, TheWholeStateAppliesWhatItHasAndNamesWhatItMisses) {
    Engine::LogCapture log;
    Push(
        R"([11240, 0, "{\"feud_data\": {\"FactionWarID\": \"F1\", \"Name\": \"Harbour\", \"StartTime\": \"01/01/2020 00:00:00\", \"EndTime\": \"01/01/2099 00:00:00\"}, \"roster\": {},)"
        R"( \"current_team\": {\"members\": [], \"member_names\": [], \"member_roster_ids\": [], \"user_scores\": null, \"team_data\": {}, \"team_id\": \"t1\", \"syndicate_id\": \"f1\"}, \"feud_lb\": [{\"name\": \"f1\", \"rank\": 1, \"syndicate_symbol\": \"logo\", \"syndicate_level\": 2, \"member_count\": 4, \"score\": 3}, {\"name\": \"f2\", \"rank\": 1, \"syndicate_symbol\": \"logo\", \"syndicate_level\": 2, \"member_count\": 4, \"score\": 0}]}"])");
    ASSERT_TRUE(Feud().curFactionFeud);
    EXPECT_EQ(Feud().curFactionFeud->ID(), "F1");
    EXPECT_EQ(Feud().curFactionFeud->Name(), "Harbour");
    ASSERT_TRUE(Feud().curPlayerRoster);
    EXPECT_EQ(Feud().curPlayerRoster->wrestlerTeams.size(), 3u) << "an empty roster has its three lineups";
    ASSERT_TRUE(Feud().curAllianceMatchup);
    EXPECT_EQ(Feud().curFactionFeudLeaderBoard.size(), 1u) << "a faction without score is left out";
    EXPECT_TRUE(log.Contains("Faction Feud Unified Update -- Missing Key: war_score"));
    EXPECT_FALSE(log.Contains("Missing Key: feud_data"));
}

TEST_F(FeudMessages, JoinAndLeaveAnswersShowTheTeamErrorsAndSetTheTeamFlag) {
    PopupLayouts::BuildSimplePopup();
    Push(R"([11080, 0])");
    EXPECT_TRUE(Feud().isPlayerTeamSet);
    EXPECT_EQ(joinsDone, 1);
    Push(R"([11090, 0])");
    EXPECT_FALSE(Feud().isPlayerTeamSet);
    int raised = 0;
    for (const char* refusal : {R"([11080, -6006])", R"([11090, -6006])"}) {
        Push(refusal);
        EXPECT_EQ(PopupsTitled("!!FF_ERROR_TEAM_FULL"), ++raised) << refusal;
        EXPECT_FALSE(Feud().isPlayerTeamSet);
    }
    EXPECT_EQ(joinsDone, 2) << "a refused join still ends the joining state";
}

// The end broadcast of the faction's brawl tells, leaves the feud chat and refreshes, and asks
// nothing of the server; the answer to the client's own end request changes nothing. The end is
// logged once, from the state that shows the team finished, with the result the server stored.
TEST_F(FeudMessages, TheBrawlEndBroadcastRefreshesAndTheStateThatFollowsLogsTheEnd) {
    std::vector<std::string> sent, lines;
    FactionFeudManager::Hooks().send = [&sent](int type, const std::string& detail) {
        sent.push_back(std::to_string(type) + (detail.empty() ? "" : " " + detail));
        return true;
    };
    const auto token = Engine::Journey::lineLogged().Subscribe([&lines](const std::string& l) {
        if (l.rfind("feud brawl", 0) == 0) {
            lines.push_back(l);
        }
    });
    const std::string feud =
        R"(\"feud_data\": {\"FactionWarID\": \"F1\", \"StartTime\": \"01/01/2020 00:00:00\", \"EndTime\": \"01/01/2099 00:00:00\", \"MaxMemberPerWar\": 1})";
    auto team = [](const std::string& id, const std::string& faction, const std::string& rival, int score,
                   const std::string& result) {
        return R"({\"members\": [\"me\"], \"member_names\": [\"Me\"], \"member_roster_ids\": [\"r\"], \"user_scores\": [)" +
               std::to_string(score) + R"(], \"team_data\": {}, \"team_id\": \")" + id +
               R"(\", \"syndicate_id\": \")" + faction + R"(\", \"opponent_id\": \")" + rival +
               R"(\", \"is_active\": false)" +
               (result.empty() ? std::string() : R"(, \"result\": \")" + result + R"(\")") + "}";
    };
    auto state = [&](const std::string& previous, const std::string& previousRival) {
        return R"([11240, 0, "{)" + feud + R"(, \"current_team\": {}, \"previous_team\": )" + previous +
               R"(, \"previous_op_team\": )" + previousRival + R"(}"])";
    };
    FactionFeudMatchup own, rival;
    own.teamID = "t1";
    own.opponentTeamID = "t2";
    own.members = {FactionFeudMember()};
    own.members[0]->ID = "me";
    rival.teamID = "t2";
    rival.members = {FactionFeudMember()};
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;
    Feud().isInitialized = true;
    Push(R"([11230, 0, "t9"])");
    EXPECT_EQ(unsubscribes, 0) << "another team's end";
    Push(R"([11230, 0, "t1"])");
    Push(R"([11230, 0, "t1"])");
    EXPECT_EQ(unsubscribes, 2);
    Feud().Update();
    Feud().Update();
    for (const std::string& s : sent) {
        EXPECT_EQ(s.rfind("11220", 0), std::string::npos) << "no end request from the broadcast: " << s;
    }
    Push(R"([11220, 0, true])");
    Push(R"([11220, -1001])");
    EXPECT_TRUE(lines.empty()) << "the end request's answer logs nothing";
    EXPECT_TRUE(Feud().curAllianceMatchup) << "and changes nothing";
    // The server's result wins over the scores; the state told again logs nothing more.
    Push(state(team("t1", "f1", "t2", 90, "win"), team("t2", "f2", "t1", 120, "lose")));
    Push(state(team("t1", "f1", "t2", 90, "win"), team("t2", "f2", "t1", 120, "lose")));
    EXPECT_EQ(lines, (std::vector<std::string>{"feud brawl ended win 90-120"}));
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// The state that follows the server ending the brawl (its war timer, or a knock-out whose
// broadcast is still on its way) no longer names the brawling team as current: the end is asked
// for it once, and a state that keeps the team, or names another previous team, asks nothing.
// The server writes a team's active flag and a lineup's claimed flag as a boolean, 1/0 or a text:
// the team record reads them as the routing of a team reply does, so an active team it routes as
// brawling is stored active.
TEST_F(FeudMessages, TheActiveAndClaimedFlagsReadAlikeInEveryFormTheServerWrites) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"true", true},   {"1", true},  {R"("True")", true},   {R"("1")", true},
                 {"false", false}, {"0", false}, {R"("False")", false}, {R"("0")", false}};
    FactionFeudData data;
    data.maxMember = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string record = R"({"members": ["u1"], "member_names": ["Ann"], "member_roster_ids": ["r1"],
            "user_scores": null, "team_data": {"u1": [{"ID": "L1", "Characters": []}]}, "team_id": "t1",
            "syndicate_id": "f1", "opponent_id": "", "is_active": )" + std::string(c.value) + "}";
        FactionFeudMatchup team;
        ASSERT_TRUE(team.Populate(&data, Engine::Json::Parse(record).as_object(), false));
        EXPECT_EQ(team.isActive, c.on);
        const Engine::Json::Value progress = Engine::Json::Parse(
            R"({"claim_data": {"u1": {"L1": {"claimed": )" + std::string(c.value) +
            R"(, "claimed_by": "r9", "claimed_with": "R1"}}}})");
        team.UpdateMatchupProgress(progress.as_object(), true);
        EXPECT_EQ(team.members[0]->claimData.size(), c.on ? 1u : 0u);
        if (c.on) {
            // Routed as the faction's active unmatched team: the record it makes is active too.
            Feud().Clear();
            Feud().SetPresent(true);
            Feud().curFactionFeud = std::make_shared<FactionFeudData>(data);
            Push("[11160, 0, " + record + "]");
            ASSERT_TRUE(Feud().curAllianceMatchup);
            EXPECT_TRUE(Feud().curAllianceMatchup->isActive);
        }
    }
}

// The server's own end of a brawl (its war timer, a knock-out still on its way) needs no end_brawl:
// only the client's brawl progress that leaves one side with no one standing sends it.
TEST_F(FeudMessages, AStateThatEndedTheBrawlSendsNoEndOfItsOwn) {
    const std::string feud = R"(\"feud_data\": {\"FactionWarID\": \"F1\", \"StartTime\": \"01/01/2020 00:00:00\", \"EndTime\": \"01/01/2099 00:00:00\", \"MaxMemberPerWar\": 1})";
    auto team = [](const std::string& id, const std::string& faction, const std::string& rival, bool active, int score) {
        return R"({\"members\": [\"me\"], \"member_names\": [\"Me\"], \"member_roster_ids\": [\"r\"], \"user_scores\": [)" +
               std::to_string(score) + R"(], \"team_data\": {}, \"team_id\": \")" + id + R"(\", \"syndicate_id\": \")" +
               faction + R"(\", \"opponent_id\": \")" + rival + R"(\", \"is_active\": )" + (active ? "true" : "false") + "}";
    };
    auto state = [&](const std::string& current, const std::string& previous, const std::string& previousRival) {
        return R"([11240, 0, "{)" + feud + R"(, \"current_team\": )" + current + R"(, \"previous_team\": )" + previous +
               R"(, \"previous_op_team\": )" + previousRival + R"(}"])";
    };
    const std::string brawling = team("t1", "f1", "t2", true, 10);
    const std::string ended = team("t1", "f1", "t2", false, 40);
    const std::string rivalEnded = team("t2", "f2", "t1", false, 30);
    struct Case {
        const char* what;
        std::vector<std::string> states;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"the team moved to the previous team", {state(brawling, "{}", "{}"), state("{}", ended, rivalEnded)}, {}},
        {"however often the state says so",
         {state(brawling, "{}", "{}"), state("{}", ended, rivalEnded), state("{}", ended, rivalEnded)},
         {}},
        {"the team still brawls", {state(brawling, "{}", "{}"), state(brawling, "{}", "{}")}, {}},
        {"another previous team", {state(brawling, "{}", "{}"), state("{}", team("t7", "f1", "t8", false, 0), "{}")}, {}},
        {"an unmatched team was not brawling", {state(team("t1", "f1", "", true, 0), "{}", "{}"), state("{}", ended, "{}")}, {}},
    };
    for (const Case& c : cases) {
        Feud().Clear();
        Feud().SetPresent(true);
        Feud().isInitialized = true;
        std::vector<std::string> sent;
        FactionFeudManager::Hooks().send = [&sent](int type, const std::string& detail) {
            if (type != 11240) {
                sent.push_back(std::to_string(type) + " " + detail);
            }
            return true;
        };
        for (const std::string& s : c.states) {
            Push(s);
            Feud().Update();
        }
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

TEST_F(FeudMessages, AFeudRaceEndLogsItsScoreAsTheServerComputedIt) {
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&lines](const std::string& l) {
        if (l.rfind("feud score", 0) == 0) {
            lines.push_back(l);
        }
    });
    Push(
        R"([8001, 0, "ff", 0, [], 37, {"damage_score": 20, "ss_defeat_score": 5, "score_multiplier": 1.5}])");
    Push(R"([8001, 0, "ff", 0, [], 12, {"damage_score": 12}])");
    Push(R"([8001, 0, "ff", 0, [], "37", {"damage_score": 20}])");
    Push(R"([8001, -1001])");
    EXPECT_EQ(lines, (std::vector<std::string>{"feud score 37 damage=20 defeat=5 multiplier=1.5",
                                               "feud score 12 damage=12 defeat=- multiplier=-"}))
        << "a part the server left out is shown as such; a reply without a score logs nothing";
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(FeudMessages, BoardsLogTheirFailuresAndKeepThePreviousOnes) {
    Push(
        R"([11070, 0, "[{\"name\": \"f1\", \"rank\": 1, \"syndicate_symbol\": \"logo\", \"syndicate_level\": 2, \"member_count\": 4, \"score\": 2}, {\"name\": \"f2\", \"rank\": 1, \"syndicate_symbol\": \"logo\", \"syndicate_level\": 2, \"member_count\": 4, \"score\": 1}]"])");
    EXPECT_EQ(Feud().curFactionFeudLeaderBoard.size(), 2u);
    Engine::LogCapture log;
    Push(R"([11070, -1, []])");
    EXPECT_TRUE(log.Contains("FACTION FEUD - Failed to retrieve leaderboard data from server!!!"));
    Push(R"([11200, 0, {"not": "a list"}])");
    EXPECT_TRUE(log.Contains("FACTION FEUD - Manager is not active or illegal leaderboard data from server!!!"));
    EXPECT_EQ(Feud().curFactionFeudLeaderBoard.size(), 2u);
    // A refused release broadcast says which broadcast failed.
    Push(R"([11150, -1])");
    EXPECT_TRUE(log.Contains("TVW: RELEASE OPPONENT BROADCAST -- ERROR"));
}

// The player's roster asked again: sent only during a feud, as the request blocking on its own
// reply; the reply refills the roster, and a reply without one leaves an empty roster and no teams.
TEST_F(FeudMessages, ThePlayersRosterIsAskedDuringAFeudAndItsReplyRefillsIt) {
    std::vector<std::string> sent;
    FactionFeudManager::Hooks().send = [&sent](int type, const std::string& detail) {
        sent.push_back(std::to_string(type) + " " + detail);
        return true;
    };
    EXPECT_FALSE(Feud().GetFactionFeudPlayerRoster()) << "no feud, nothing to ask";
    Push(R"([11240, 0, {"feud_data": {"FactionWarID": "F1"}}])");
    ASSERT_TRUE(Feud().curFactionFeud);
    EXPECT_TRUE(Feud().GetFactionFeudPlayerRoster());
    EXPECT_TRUE(Feud().GetFactionFeudPlayerRoster("u7"));
    EXPECT_EQ(sent, (std::vector<std::string>{"11180 faction_feud_id=F1", "11180 faction_feud_id=F1"}));

    Push(R"([11180, 0, {"RosterUID": "r9", "Talent": 12, "Wrestlers": [["", ""], [""]]}])");
    ASSERT_TRUE(Feud().curPlayerRoster);
    EXPECT_EQ(Feud().curPlayerRoster->lineupID, "r9");
    EXPECT_EQ(Feud().curPlayerRoster->wrestlerTeams.size(), 2u);
    Feud().curAllianceMatchup.emplace();
    Push(R"([11180, 0])");
    EXPECT_FALSE(Feud().curAllianceMatchup) << "no roster: the teams are cleared";
    ASSERT_TRUE(Feud().curPlayerRoster);
    EXPECT_EQ(Feud().curPlayerRoster->wrestlerTeams.size(), 3u) << "an empty roster has its lineups";
}

// Changed characters start one feud refresh (with RefreshUI) when one of them is in the feud, and
// none otherwise or while no faction screen is open.
TEST_F(FeudMessages, ChangedCharactersInTheFeudStartOneRefresh) {
    FactionFeudManager::Hooks().send = [](int, const std::string&) { return true; };
    auto racer = [](bool inFeud) {
        auto c = CharacterItem::Create();
        c->InFactionFeud = inFeud;
        return c;
    };
    const struct {
        std::vector<std::shared_ptr<CharacterItem>> changed;
        bool open;
        std::size_t refreshes;
    } cases[] = {
        {{}, true, 0},
        {{racer(false), racer(false)}, true, 0},
        {{racer(false), racer(true), racer(true)}, true, 1},
        {{racer(true)}, false, 0},
    };
    for (const auto& c : cases) {
        Feud().unifiedUpdateCallbacks.clear();
        screenOpen = c.open;
        bus->QueueUnifiedUpdateAndRefreshOnWrestlerChange(c.changed);
        world.Step(3);
        ASSERT_EQ(Feud().unifiedUpdateCallbacks.size(), c.refreshes);
        if (c.refreshes) {
            EXPECT_EQ(Feud().unifiedUpdateCallbacks.front(), FactionFeudManager::Flag::RefreshUI);
        }
    }
}

// The saved roster's reply reports the lineup with each team's size and talent (the first three
// teams, empty characters left out) and the loaded lineup screen's autofill flag.
TEST_F(FeudMessages, TheSavedRosterIsReportedWithItsTeamsAndTheLineupScreensAutofill) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto* lineup = Engine::GameObject::Create("Lineup")->AddComponent<FightClubController>();
    lineup->SetAutofill(true);
    const auto racer = [](int talent) {
        auto c = CharacterItem::Create();
        c->Talent = talent;
        return c;
    };
    FactionFeudMember roster;
    roster.wrestlerTeams = {{racer(300), nullptr, racer(45)}, {racer(20)}};
    Feud().curPlayerRoster = roster;

    Push(R"([11010, 0, "", "L7"])");
    const auto& tracked = analytics->TrackedEvents();
    ASSERT_FALSE(tracked.empty());
    ASSERT_EQ(tracked.back().name, "ff_lineups");
    const OrvCore::AnalyticsKeySet& keys = tracked.back().parameters;
    using OrvCore::AnalyticsValue;
    EXPECT_EQ(keys.at("lineup_id"), AnalyticsValue("L7"));
    const struct {
        const char* key;
        int value;
    } squads[] = {{"squad_1_size", 2},   {"squad_1_power", 345}, {"squad_2_size", 1},
                  {"squad_2_power", 20}, {"squad_3_size", 0},    {"squad_3_power", 0}};
    for (const auto& squad : squads) {
        EXPECT_EQ(keys.at(squad.key), AnalyticsValue(squad.value)) << squad.key;
    }
    EXPECT_EQ(keys.at("autofill"), AnalyticsValue(true));

    // Without a loaded lineup screen there is no autofill.
    Engine::Object::DestroyImmediate(lineup->gameObject());
    Push(R"([11010, 0, "", "L8"])");
    EXPECT_EQ(tracked.back().parameters.at("autofill"), AnalyticsValue(false));
}

// Outside the feud scenes the manager is absent: every feud message is taken without reaching it,
// including an empty feud list, brawl progress and the whole state.
TEST_F(FeudMessages, OutsideTheFeudScenesNoMessageReachesTheManager) {
    Feud().SetPresent(false);
    for (const char* message : {R"([11000, 0, "[]"])", R"([11000, 0, [{"faction_feud_id": "F1"}]])",
                                R"([11170, 0, {"start_ts": 5}])", R"([11240, 0, {"feud_data": {"faction_feud_id": "F1"}}])",
                                R"([11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t1", "syndicate_id": "f1", "is_active": true}])",
                                R"([11180, 0, {"user_id": "me"}])", R"([11190, 0, {"me": {}}])",
                                R"([11050, 0, 1, 2, 3, "t1"])", R"([11230, 0, "t1"])"}) {
        Push(message);
    }
    EXPECT_EQ(displays, 0);
    EXPECT_FALSE(Feud().curFactionFeud);
    EXPECT_FALSE(Feud().curAllianceMatchup);
    EXPECT_FALSE(Feud().curPlayerRoster);
}

// The game's own hook (installed with the manager's scene object) leaves the feud team's chat
// room when the faction's brawl ends.
TEST_F(FeudMessages, TheBrawlEndLeavesTheFeudChatThroughTheGamesOwnHook) {
    auto* chats = Engine::GameObject::Create("chats")->AddComponent<ChatChannelManager>();
    Engine::GameObject::Create("FactionFeudManager")->AddComponent<FactionFeudManagerHost>();
    FactionFeudManager::Hooks().send = [](int, const std::string&) { return true; };
    chats->FeudChannel()->Subscribe("f1");
    ASSERT_TRUE(chats->IsSubscribedToFactionFeud());
    Feud().curAllianceMatchup.emplace();
    Feud().curAllianceMatchup->teamID = "t1";
    Push(R"([11230, 0, "t9"])");
    EXPECT_TRUE(chats->IsSubscribedToFactionFeud()) << "another team's end";
    Push(R"([11230, 0, "t1"])");
    EXPECT_FALSE(chats->IsSubscribedToFactionFeud());
}

// The match-making broadcasts act only for the faction's own team, and wait for the bus to be free.
TEST_F(FeudMessages, TheMatchmakingBroadcastsActForTheOwnTeamOnceTheBusIsFree) {
    std::vector<std::string> sent, toasts;
    FactionFeudManager::Hooks().send = [&sent](int type, const std::string&) {
        sent.push_back(std::to_string(type));
        return true;
    };
    const auto token = Engine::Journey::lineLogged().Subscribe([&toasts](const std::string& l) {
        if (l.rfind("toast ", 0) == 0) {
            toasts.push_back(l.substr(6));
        }
    });
    auto toast = [](const char* key) { return OrvCore::OrvLocalization::Get(key); };
    auto ownTeam = [] {
        FactionFeudMatchup own;
        own.teamID = "t1";
        own.members = {FactionFeudMember()};
        own.members[0]->isPlayer = true;
        Feud().curAllianceMatchup = own;
    };
    struct Case {
        const char* what;
        const char* message;
        bool blocked = true;
        bool open = true;
        // Between the message and the bus being free.
        std::function<void()> meanwhile = {};
        std::vector<std::string> toasts = {}, sent = {};
        int chatLeft = 0;
    };
    const std::string found = toast("!!FF_MSG_MATCH_FOUND"), full = toast("!!FF_MSG_TEAM_FULL");
    const std::vector<Case> cases = {
        {.what = "match found for another team", .message = R"([11050, 0, 0, 0, 0, "t9"])"},
        {.what = "match found",
         .message = R"([11050, 0, 0, 0, 0, "t1"])",
         .toasts = {found},
         .sent = {"11240"},
         .chatLeft = 1},
        {.what = "match found, the team gone meanwhile",
         .message = R"([11050, 0, 0, 0, 0, "t1"])",
         .meanwhile = [] { Feud().curAllianceMatchup.reset(); },
         .sent = {"11240"},
         .chatLeft = 1},
        {.what = "no match for another team", .message = R"([11060, 0, "t9"])", .blocked = false},
        {.what = "no match",
         .message = R"([11060, 0, "t1"])",
         .blocked = false,
         .toasts = {toast("!!FF_SEARCHING_NOT_IN_FEUD")},
         .sent = {"11240"},
         .chatLeft = 1},
        {.what = "team full", .message = R"([11210, 0, "x", "t1"])", .toasts = {full}, .sent = {"11240"}},
        {.what = "team full, no faction screen open",
         .message = R"([11210, 0, "x", "t1"])",
         .open = false,
         .toasts = {full}},
    };
    for (const Case& c : cases) {
        ownTeam();
        sent.clear();
        toasts.clear();
        unsubscribes = 0;
        screenOpen = c.open;
        if (c.blocked) {
            bus->BlockTillMessage(99999, nullptr, nullptr);
        }
        Push(c.message);
        world.Step(3);
        if (c.blocked) {
            EXPECT_TRUE(sent.empty()) << c.what << ": nothing while the bus is blocked";
            if (c.meanwhile) {
                c.meanwhile();
            }
            bus->ForceEndBlockTillMessage();
            world.Step(3);
        }
        EXPECT_EQ(toasts, c.toasts) << c.what;
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(unsubscribes, c.chatLeft) << c.what;
    }
    // No match stops every refresh that was waiting: one update goes out, however many waited.
    for (int waiting : {1, 2, 3}) {
        ownTeam();
        sent.clear();
        screenOpen = true;
        bus->BlockTillMessage(99999, nullptr, nullptr);
        for (int i = 0; i < waiting; ++i) {
            bus->QueueUnifiedUpdateAndRefresh();
        }
        Push(R"([11060, 0, "t1"])");
        bus->ForceEndBlockTillMessage();
        world.Step(3);
        EXPECT_EQ(sent, (std::vector<std::string>{"11240"})) << waiting << " waiting";
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// The feud list, the pending team, an unhandled broadcast and the roster saved without a manager.
TEST_F(FeudMessages, TheFeudListThePendingTeamAndTheUnhandledTypes) {
    Feud().curFactionFeud = std::make_shared<FactionFeudData>();
    Feud().curFactionFeud->SetID("F0");
    Feud().curFactionFeud->startTime = Engine::DateTime(2020, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    Feud().curFactionFeud->endTime = Engine::DateTime(2099, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    Feud().RefreshCurState();
    const auto kept = Feud().curFactionFeud;
    // An empty list opens the hub with the stored routing and keeps the record.
    std::vector<std::string> routings;
    FactionFeudManager::Hooks().display = [&routings](const std::string& r) { routings.push_back(r); };
    Feud().shouldDisplayScreen = true;
    Feud().menuRoutingToPerform = "teamsetup";
    Push(R"([11000, 0, []])");
    EXPECT_EQ(routings, (std::vector<std::string>{"teamsetup"}));
    EXPECT_EQ(Feud().curFactionFeud, kept);
    EXPECT_TRUE(Feud().menuRoutingToPerform.empty());
    Push(R"([11000, 0, [{"FactionWarID": "F2"}]])");
    EXPECT_EQ(Feud().curFactionFeud->ID(), "F2");

    // The pending team's own keys are its user ids; it leaves the feud chat and redraws.
    int redraws = 0;
    FactionFeudManager::Hooks().redraw = [&redraws] { ++redraws; };
    Push(R"([11190, 0, {"u1": [], "u2": []}])");
    ASSERT_TRUE(Feud().curPendingMatchup);
    EXPECT_EQ(unsubscribes, 1);
    EXPECT_EQ(redraws, 1);

    Engine::LogCapture log;
    Push(R"([11131, 0])");
    EXPECT_TRUE(log.Contains("Received message type '11131' has no message processor."));

    // Without the manager the join, leave and saved roster answers leave its flags alone.
    Feud().curPlayerRoster.emplace();
    Feud().isPlayerTeamSet = false;
    Feud().SetPresent(false);
    Push(R"([11080, 0])");
    Push(R"([11010, 0, "", "L9"])");
    EXPECT_FALSE(Feud().isPlayerTeamSet);
    EXPECT_NE(Feud().curPlayerRoster->lineupID, "L9");
    EXPECT_EQ(joinsDone, 0);
    Feud().isPlayerTeamSet = true;
    Push(R"([11090, 0])");
    EXPECT_TRUE(Feud().isPlayerTeamSet);
}

// The feud requests whose fields need a form: the result flag and the roster's lineups.
TEST_F(FeudMessages, TheEndAndRosterRequestsWriteTheirFieldsAsTheServerReadsThem) {
    ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
    Session session;
    auto fields = [](const std::shared_ptr<OrvCore::RJServerOp>& op) {
        std::map<std::string, std::string> out;
        for (const auto& member : dynamic_cast<const OrvCore::RJServerOpPostJson&>(*op).payload()) {
            if (member.key() != "unique_nonce" && member.key() != "signature") {
                out[std::string(member.key())] = member.value().is_string()
                                                     ? std::string(member.value().as_string())
                                                     : Engine::Json::Write(member.value());
            }
        }
        return out;
    };
    using Multiplayer::Multiplayer;
    using Fields = std::map<std::string, std::string>;
    EXPECT_EQ(fields(Multiplayer::EndBrawl(session, true, nullptr)), (Fields{{"win", "1"}}));
    EXPECT_EQ(fields(Multiplayer::EndBrawl(session, false, nullptr)), (Fields{{"win", "0"}}));
    EXPECT_EQ(fields(Multiplayer::SaveFeudRoster(session, "F1", {{"a", "b"}, {"c"}}, 1234, nullptr)),
              (Fields{{"faction_feud_id", "F1"},
                      {"wrestler_ids", R"([["a","b"],["c"]])"},
                      {"total_talent", "1234"}}));
    HXServer::Forget(&session);
}

// Feud replies with bytes flipped, cut or repeated: each reaches its caller once.
TEST_F(FeudMessages, MutatedFeudRepliesReachTheCallerOnce) {
    const std::vector<std::string> seeds = {
        R"({"success": true, "data": [[11160, 0, {"members": [], "member_names": [], "member_roster_ids": [], "user_scores": null, "team_data": {}, "team_id": "t1", "syndicate_id": "f1", "opponent_id": "", "is_active": true}]]})",
        R"({"success": true, "data": [[11240, 0, {"feud_data": {"faction_feud_id": "F1"}, "roster": {"lineups": [["A_1"]]}}]]})",
        R"({"success": true, "data": [[11170, 0, {"start_ts": 17}], [11070, 0, [{"id": "f1"}]]]})",
        R"({"success": true, "data": [[11080, -6006], [11190, 0, {"me": {"lineups": []}}]]})",
    };
    PopupLayouts::BuildSimplePopup();
    const int parsed = Testing::DeliverMutatedReplies(seeds, 800, 4242, false, [this] { bus->ProcessQueues(); });
    EXPECT_GT(parsed, 80);
}

} // namespace
