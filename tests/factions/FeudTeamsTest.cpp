// The feud's team records and the manager that holds them: a team read from the server with the
// member limit, the pending team's bound, claims, brawl progress and the brawl's end (sent once),
// stepping through racers, the state on the server clock, the timers, the unified update with
// one request in flight, the boards by state and the claim released on quit.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/CountdownText.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/UIManager.h"

namespace {

using Engine::DateTime;
using Json = Engine::Json::Object;
using State = FactionFeudManager::State;
using Flag = FactionFeudManager::Flag;

// Returns the object by value, because the parsed document it is taken from is a temporary that
// ends with the statement.
Json Parse(const std::string& text) {
    return Engine::Json::Parse(text).as_object();
}

// Makes a racer with only an id and current HP; 0 HP stands for knocked out. Form stays unset,
// which matters to GetTotalWrestlerCount, since it passes over racers without a character row.
std::shared_ptr<CharacterItem> Racer(const std::string& id, int hp) {
    auto c = CharacterItem::Create();
    c->ID = id;
    c->StoreCurrentHPBase(hp);
    return c;
}

// Entry i of the lineup ids names entry i of the racer lists. Nothing here forces the two to be of
// equal length, and one test below hands over two ids with a single lineup to check that case.
FactionFeudMember Member(const std::string& id, std::vector<std::string> lineups, std::vector<FeudLineup> racers) {
    FactionFeudMember m;
    m.Populate(nullptr, std::move(racers), std::move(lineups));
    m.SetID(id);
    return m;
}

// A team of two members for a feud of three slots, the second member's lineups claimed.
constexpr const char* kTeam = R"({"team_id": "tB", "feud_id": "feudA", "syndicate_id": "f2", "opponent_id": "tC",
    "matchmaker_ts": 99, "is_active": true, "brawl_start_ts": 1000, "faction_score": 40,
    "members": ["u1", "u2"], "member_names": ["Ann"], "member_roster_ids": ["r1", "r2"], "user_scores": null,
    "team_data": {"u1": [{"ID": "L1", "Characters": [{"ID": "C1", "CurrentHP": 10}, null]}],
                  "u2": [{"ID": "L2", "Characters": [{"ID": "C2", "CurrentHP": 5}]},
                         {"ID": "L3", "Characters": [{"ID": "C3", "CurrentHP": 0}]}]},
    "currency_map": {"u1": "FactionToken"}, "active_boosts": {"B1": 2.5}})";

// The manager, its hooks and the member settings are shared by the whole process, so each test
// starts from a cleared manager, the player "me" in faction f1 and a send hook that writes
// requests into a list instead of sending them. Tests then set up the clock and the feud they
// need.
class FeudTeams : public ::testing::Test {
protected:
    void SetUp() override {
        FactionFeudManager::Instance().Clear();
        FactionFeudManager::Hooks() = {};
        FactionFeudMember::PlayerID() = "me";
        // While this is off, health reported for the player's own racers is kept in the member
        // record instead of overwriting the characters' HP. The brawl progress test depends on it.
        FactionFeudMember::HealthOnCharacters() = false;
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        AllianceManager::Instance().PlayerAlliance->ID = "f1";
        // The name matters as well as the id: team records take it as their own, and the faction's
        // rank is found by it on the board.
        AllianceManager::Instance().PlayerAlliance->Name = "Alpha Racers";
        feud.maxMember = 3;
        // Records a request as its type, followed by a space and the detail if there is one, for
        // instance "11240" or "11140 r1/R2". Returning true tells the manager that the request
        // went out, which is what keeps its flag queued.
        FactionFeudManager::Hooks().send = [this](int type, const std::string& detail) {
            sent.push_back(std::to_string(type) + (detail.empty() ? "" : " " + detail));
            return true;
        };
    }
    void TearDown() override {
        DateTime::SetUtcNowSource(nullptr);
        // The hooks go before Clear, so that nothing the manager does while clearing can reach a
        // lambda that captures this fixture.
        FactionFeudManager::Hooks() = {};
        FactionFeudManager::Instance().Clear();
        FactionFeudMember::PlayerID().clear();
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    }
    // Takes whole seconds since 1970, the same scale as the brawl and search start times, so the
    // tests can subtract them directly.
    void SetNow(std::int64_t unix) {
        now = DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc).AddSeconds(double(unix));
        DateTime::SetUtcNowSource([this] { return now; });
    }
    static FactionFeudManager& M() { return FactionFeudManager::Instance(); }
    // A running feud from 1000 to 100000 with a 60-minute war timer.
    void RunningFeud() {
        // Fills the record by hand instead of through Populate, so no schedule moves the times.
        // The clock is left alone: a test that needs the feud to be running also has to call
        // SetNow with a time from 1000 up to but not including 100000.
        M().curFactionFeud = std::make_shared<FactionFeudData>();
        M().curFactionFeud->startTime = DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc).AddSeconds(1000);
        M().curFactionFeud->endTime = DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc).AddSeconds(100000);
        M().curFactionFeud->warTimer = 60;
        M().curFactionFeud->maxMember = 3;
    }

    FactionFeudData feud;
    DateTime now;
    std::vector<std::string> sent;
};

TEST_F(FeudTeams, ATeamIsReadIntoTheFeudsMemberSlots) {
    FactionFeudMatchup team;
    ASSERT_TRUE(team.Populate(&feud, Parse(kTeam), true));
    // The slot count comes from the feud's limit of 3, not from the two ids received. The third
    // slot exists but is empty, so loops over members must test each entry.
    ASSERT_EQ(team.members.size(), 3u);
    EXPECT_FALSE(team.members[2]);
    EXPECT_EQ(team.GetMemberCount(), 2);
    EXPECT_EQ(team.name, "Alpha Racers") << "every record carries the player's own faction's name";
    EXPECT_EQ(team.members[0]->name, "Ann");
    EXPECT_EQ(team.members[1]->name, "") << "a short name list leaves the rest unnamed";
    EXPECT_EQ(team.members[1]->warScore, 0) << "null scores are 0";
    EXPECT_EQ(team.members[1]->lineupID, "r2");
    EXPECT_EQ(team.members[1]->teamIds, (std::vector<std::string>{"L2", "L3"}));
    ASSERT_EQ(team.members[0]->wrestlerTeams[0].size(), 2u);
    // A null in the server's character list stays as an empty entry, so the racers after it keep
    // their positions.
    EXPECT_EQ(team.members[0]->wrestlerTeams[0][1], nullptr);
    EXPECT_TRUE(team.members[0]->wrestlerTeams[0][0]->InFactionFeud);
    // The brawl's identity joins feud id, team id, opponent id and matchmaker time, so a second
    // match between the same teams gets an id of its own.
    EXPECT_EQ(team.brawlID(), "feudA-tB-tC-99");
    EXPECT_TRUE(team.IsInBrawl());
    EXPECT_EQ(team.factionWarScore, 40);
    // The boost of 2.5 is stored as the whole number 3.
    EXPECT_EQ((*team.activeBoosts)["B1"], 3);
    EXPECT_EQ((*team.userIdsToTokenIds)["u1"], "FactionToken");
    EXPECT_EQ(team.members[1]->GetUninjuredWrestlerCount(), 1);
    // An index outside the lineups, on either side, counts nobody. In particular -1 is not a way
    // to ask for the whole team.
    EXPECT_EQ(team.members[1]->GetUninjuredWrestlerCount(-1), 0);
    EXPECT_EQ(team.members[1]->GetUninjuredWrestlerCount(2), 0);
}

TEST_F(FeudTeams, AnUnreadableTeamIsRefusedAndThePreviousRecordKept) {
    FactionFeudMatchup team;
    ASSERT_TRUE(team.Populate(&feud, Parse(kTeam), false));
    // Three ways to be unreadable: team_data missing, members given as a text, and user_scores
    // given as a number. A null score list, by contrast, was accepted in the test before.
    for (const char* broken : {R"({"team_id": "x", "members": ["u1"], "member_names": [], "member_roster_ids": [],
                                   "user_scores": []})",
                               R"({"team_id": "x", "members": "u1", "member_names": [], "member_roster_ids": [],
                                   "user_scores": [], "team_data": {}})",
                               R"({"team_id": "x", "members": [], "member_names": [], "member_roster_ids": [],
                                   "user_scores": 7, "team_data": {}})"}) {
        Engine::LogCapture log;
        EXPECT_FALSE(team.Populate(&feud, Parse(broken), false)) << broken;
        EXPECT_TRUE(log.Contains("Faction Feud team record refused"));
        // The id from the first, good read is still there after each refusal, so a bad record does
        // not replace the one held.
        EXPECT_EQ(team.teamID, "tB");
    }
    // A short score list or a member without team data are read with defaults.
    const auto shortScores = Parse(R"({"team_id": "y", "members": ["u1", "u2"], "member_names": [],
        "member_roster_ids": [], "user_scores": [7], "team_data": {}})");
    ASSERT_TRUE(team.Populate(&feud, shortScores, false));
    EXPECT_EQ(team.members[0]->warScore, 7);
    EXPECT_EQ(team.members[1]->warScore, 0);
    EXPECT_TRUE(team.members[1]->wrestlerTeams.empty());
}

TEST_F(FeudTeams, ThePendingTeamDropsUsersBeyondTheMemberLimit) {
    // No faction record of these users from an earlier test.
    for (const char* id : {"u1", "u2", "u3"}) {
        // The faction's user data lives in a singleton that the fixture does not empty. A leftover
        // record for u1 would supply a real name and break the last check of this test.
        AllianceManager::Instance().RemoveAllianceUserData(id);
    }
    feud.maxMember = 1;
    FactionFeudMatchup pending;
    Engine::LogCapture log;
    // Three users meet a limit of one, so u1 stays and two are reported as dropped. u1's first
    // lineup has three racers and the second a single null.
    pending.PopulatePending(&feud, {"u1", "u2", "u3"}, Parse(R"({"team_data": {
        "u1": [{"ID": "L1", "Characters": [{"ID": "C1"}, {"ID": "C2"}, {"ID": "C9"}]}, {"ID": "L2", "Characters": [null]}]}})"));
    ASSERT_EQ(pending.members.size(), 1u);
    EXPECT_TRUE(log.Contains("2 user(s) beyond the feud's limit dropped"));
    // Two slots in each missing template: the first lineup is cut to two, the second is too short.
    ASSERT_EQ(pending.members[0]->wrestlerTeams.size(), 1u);
    EXPECT_EQ(pending.members[0]->wrestlerTeams[0].size(), 2u);
    // Without a faction record for the user, the pending member gets this marker text as its name.
    EXPECT_EQ(pending.members[0]->name, "FactionDataNull");
}

// Claim takes the lineup being claimed, then the claiming member, then the lineup that member
// fights with. The last two are what the lookups by member id and by team id search for.
TEST_F(FeudTeams, ClaimsAreKeptPerLineupInTheOrderMade) {
    FactionFeudMember m = Member("u2", {"L2", "L3"}, {{Racer("C2", 5)}, {Racer("C3", 5)}});
    EXPECT_TRUE(m.CanBeClaimed());
    m.Claim("L2", "me", "M1");
    // One of two lineups is taken, so the member counts as claimed and as still open to a claim at
    // the same time. CanBeClaimed turns false once L3 is taken as well.
    EXPECT_TRUE(m.CanBeClaimed());
    EXPECT_TRUE(m.IsClaimed());
    m.Claim("L3", "other", "O1");
    EXPECT_FALSE(m.CanBeClaimed());
    m.Claim("L2", "other", "O2");
    EXPECT_EQ(m.GetClaim(0)->memberId, "other") << "a second claim replaces the first";
    // "other" took L3 before taking over L2, yet L2 is the answer: the replacement stands where
    // the first claim on L2 stood, ahead of L3.
    EXPECT_EQ(m.GetClaimedTeamIdByMemberId("other"), "L2") << "the first claim in order of making";
    EXPECT_EQ(m.GetClaimedTeamIdByTeamId("O1"), "L3");
    EXPECT_EQ(m.GetClaim(5), nullptr);
    // L9 has no claim, so this changes nothing and raises no error.
    m.Unclaim("L9");
    m.Unclaim("L3");
    EXPECT_FALSE(m.IsClaimed(1));
    // A member without lineups offers nothing to claim, so the answer is false and not trivially
    // true.
    EXPECT_FALSE(Member("x", {}, {}).CanBeClaimed());
}

TEST_F(FeudTeams, BrawlProgressRebuildsClaimsAndHealth) {
    // Halves to even: 0.5 of 301 is 150, of 303 is 152.
    EXPECT_EQ(FactionFeudMember::ScaledHP(0.5, 301), 150);
    EXPECT_EQ(FactionFeudMember::ScaledHP(0.5, 303), 152);
    EXPECT_EQ(FactionFeudMember::ScaledHP(1.0, 301), 301);

    FactionFeudMatchup own;
    own.members = {Member("me", {"M1"}, {{Racer("C1", 50)}}), Member("u5", {"M2"}, {{Racer("C5", 50)}})};
    // A claim that the progress does not confirm. The update has to remove it, not merely add new
    // ones.
    own.members[0]->Claim("M1", "stale", "S1");
    // claim_data is keyed by member and then by lineup. The other top-level keys are member ids,
    // each with the health of that member's racers.
    const auto progress = Parse(R"({"claim_data": {"me": {"M1": {"claimed": false}}, "u5": {"M2": {"claimed": true,
        "claimed_by": "r1", "claimed_with": "R1"}}}, "me": {"C1": {"health_pct": 12.5}}, "u5": {"C5": {"health_pct": 0}}})");
    // The return value tells whether the whole team is knocked out. u5's racer falls to 0 here,
    // but the player's still has health left, so it is false.
    EXPECT_FALSE(own.UpdateMatchupProgress(progress, false));
    EXPECT_FALSE(own.members[0]->IsClaimed()) << "the claims are rebuilt from the progress";
    EXPECT_EQ(own.members[1]->GetClaim(0)->memberId, "r1");
    // The player's HP is kept apart while health is not on the characters; others take theirs.
    EXPECT_EQ(own.members[0]->wrestlerTeams[0][0]->CurrentHPBase(), 50);
    // 12.5 is reported as 13, and -1 marks a racer with no stored health, which keeps "unknown"
    // apart from a knocked-out 0.
    EXPECT_EQ(own.members[0]->FindCharacterHP("C1"), 13);
    EXPECT_EQ(own.members[0]->FindCharacterHP("C9"), -1);
    EXPECT_EQ(own.members[1]->wrestlerTeams[0][0]->CurrentHPBase(), 0);
    // Names only the player's racer. u5's is still at 0 from the first update, so now the entire
    // team is down and the answer turns true; progress adds up over several partial updates.
    const auto allDown = Parse(R"({"me": {"C1": {"health_pct": 0}}})");
    EXPECT_TRUE(own.UpdateMatchupProgress(allDown, false));
}

// Stepping treats the lineups as one row, here A, empty, B with 0 HP, C. Going forward from A
// passes over the empty entry and B and lands on C, and one step further wraps to A. Starting from
// null gives the first usable racer forwards and the last one backwards.
TEST_F(FeudTeams, SteppingSkipsInjuredRacersAndWraps) {
    const auto a = Racer("A", 5), b = Racer("B", 0), c = Racer("C", 5);
    FactionFeudMember m = Member("u", {"L1", "L2"}, {{a, nullptr}, {b, c}});
    EXPECT_EQ(m.GetNextPrevAvailableWrestler(nullptr, true), a);
    EXPECT_EQ(m.GetNextPrevAvailableWrestler(a, true), c);
    EXPECT_EQ(m.GetNextPrevAvailableWrestler(c, true), a);
    EXPECT_EQ(m.GetNextPrevAvailableWrestler(a, false), c);
    EXPECT_EQ(m.GetNextPrevAvailableWrestler(nullptr, false), c);
    // With nobody fit the search ends with null instead of circling for ever.
    EXPECT_EQ(Member("v", {"L"}, {{b}}).GetNextPrevAvailableWrestler(nullptr, true), nullptr);
}

// The member's lookups by lineup position, by racer id and by team id, over two lineups with an
// empty entry and a knocked-out lineup.
TEST_F(FeudTeams, MemberQueriesAnswerByLineupRacerAndTeamId) {
    // Two racers share the id A, with different HP, to show which one a lookup by id picks.
    const auto a = Racer("A", 5), b = Racer("B", 0), a2 = Racer("A", 9);
    FactionFeudMember m = Member("u", {"L1", "L2"}, {{a, nullptr}, {b, a2}});
    EXPECT_EQ(m.GetWrestlersAsList(), (std::vector<std::shared_ptr<CharacterItem>>{a, nullptr, b, a2}));
    // An empty entry becomes an empty id, so the id lists keep the shape of the lineups.
    EXPECT_EQ(m.GetWrestlerTeamIds(), (std::vector<std::vector<std::string>>{{"A", ""}, {"B", "A"}}));
    EXPECT_EQ(m.Find("A"), a) << "the first in lineup order";
    EXPECT_EQ(m.Find("B"), b);
    EXPECT_EQ(m.Find("Z"), nullptr);
    EXPECT_EQ(m.Find(""), nullptr) << "an empty entry is no racer";
    // A lineup index that does not exist, -1 or 2 here, counts as defeated. Nothing can be fought
    // there.
    const struct {
        int teamIndex;
        bool defeated;
    } lineups[] = {{0, false}, {1, false}, {-1, true}, {2, true}};
    for (const auto& c : lineups) {
        EXPECT_EQ(m.IsDefeated(c.teamIndex), c.defeated) << c.teamIndex;
    }
    a2->StoreCurrentHPBase(0);
    EXPECT_TRUE(m.IsDefeated(1)) << "every racer of the second lineup is out";
    // Without an index the member is not yet defeated, since a in the first lineup still has 5 HP.
    EXPECT_FALSE(m.IsDefeated());
    const struct {
        const char* teamId;
        int index;
        // The expected answer is the address inside the member's own list, so GetWrestlerTeamById
        // hands out a pointer and not a copy. Such a pointer does not survive a change of
        // wrestlerTeams that moves its elements.
        const FeudLineup* lineup;
    } teams[] = {{"L1", 0, &m.wrestlerTeams[0]},
                 {"L2", 1, &m.wrestlerTeams[1]},
                 {"L9", -1, nullptr},
                 {"", -1, nullptr}};
    for (const auto& c : teams) {
        EXPECT_EQ(m.GetWrestlerTeamIndexByTeamId(c.teamId), c.index) << c.teamId;
        EXPECT_EQ(m.GetWrestlerTeamById(c.teamId), c.lineup) << c.teamId;
    }
    // Only racers with a character row count as the member's racers.
    CharacterData row;
    a->Form = &row;
    b->Form = &row;
    // b is counted although it has 0 HP: this total is about having a character row, not about
    // being fit.
    EXPECT_EQ(m.GetTotalWrestlerCount(), 2) << "a2 has no row";
    const FactionFeudMember none;
    EXPECT_EQ(none.GetTotalWrestlerCount(), 0);
    EXPECT_TRUE(none.GetWrestlersAsList().empty());
    EXPECT_TRUE(none.GetWrestlerTeamIds().empty());
    // No lineups at all also reads as defeated, the same rule as for an index out of range.
    EXPECT_TRUE(none.IsDefeated(0));
    // A lineup id without its lineup (ids and lineups out of step) answers none, not past the end.
    FactionFeudMember short_ = Member("s", {"L1", "L2"}, {{a}});
    EXPECT_EQ(short_.GetWrestlerTeamIndexByTeamId("L2"), 1);
    EXPECT_EQ(short_.GetWrestlerTeamById("L2"), nullptr);
}

// The developer's test teams: one member per member of the player's faction, each dealt the
// player's characters into lineups of the given sizes (empty entries once they run out); the
// enemy's team, names and ids are marked and its racers race at the feud's AI level.
TEST_F(FeudTeams, TestTeamsDealThePlayersCharactersToEveryFactionMember) {
    Engine::Testing::World world;
    // The player's characters are read from this component's save data, so it must exist before a
    // test team is filled.
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    CharacterData row;
    for (int i = 0; i < 4; ++i) {
        auto c = Racer("O" + std::to_string(i), 10);
        c->Form = &row;
        // Talents 10, 20, 30 and 40 add up to 100, so the total checked below would show a
        // character dealt twice or left out.
        c->Talent = 10 * (i + 1);
        c->AILevel = 1;
        holder->SaveData.ResourceData.Characters.push_back(c);
    }
    // "ghost" is listed as a faction member but gets no user record, which covers the member whose
    // name cannot be found.
    AllianceManager::Instance().PlayerAlliance->MemberIds = {"me", "ghost"};
    AllianceManager::Instance().AddAllianceUserData(
        std::make_shared<AllianceUserData>("Mia", "me", "Leader", 0, 0, 0, 0LL));
    FactionFeudMember::FeudAILevel() = 7;
    // The enemy's id gets a suffix, "me" becoming "me666", so it no longer equals the player's id
    // and isPlayer comes out false. Only the enemy's racers are expected at level 7; the player's
    // keep the 1 they were given.
    const struct {
        bool enemy;
        const char* team;
        const char* name;
        const char* id;
        bool isPlayer;
        int aiLevel;
    } cases[] = {{false, "Alpha Racers", "Mia", "me", true, 1},
                 {true, "Alpha Racers Evil", "Evil Mia", "me666", false, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemy ? "enemy" : "own");
        FactionFeudMatchup team;
        // Slots of 2 and 3 ask for five racers while the player owns four. The second lineup still
        // has three entries, the last one empty.
        team.PopulateTest({2, 3}, c.enemy);
        EXPECT_EQ(team.name, c.team);
        ASSERT_EQ(team.members.size(), 2u);
        const FactionFeudMember& mine = *team.members[0];
        EXPECT_EQ(mine.name, c.name);
        EXPECT_EQ(mine.ID, c.id);
        EXPECT_EQ(mine.isPlayer, c.isPlayer);
        EXPECT_EQ(mine.state, FactionFeudMember::State::Available);
        ASSERT_EQ(mine.wrestlerTeams.size(), 2u);
        EXPECT_EQ(mine.wrestlerTeams[0].size(), 2u);
        EXPECT_EQ(mine.wrestlerTeams[1].size(), 3u);
        EXPECT_EQ(mine.wrestlerTeams[1][2], nullptr) << "four characters for five entries";
        EXPECT_EQ(mine.GetTotalWrestlerCount(), 4);
        EXPECT_EQ(mine.totalTalent, 100) << "every character once";
        EXPECT_EQ(mine.wrestlerTeams[0][0]->AILevel, c.aiLevel);
        const FactionFeudMember& ghost = *team.members[1];
        EXPECT_EQ(ghost.name, "") << "no faction record: no name";
        EXPECT_EQ(ghost.ID, "");
        // Each member is dealt from the full set of characters again, so the second one also has
        // four.
        EXPECT_EQ(ghost.GetTotalWrestlerCount(), 4);
    }
    // This level is static and the fixture does not reset it, so the test puts back 0 itself. The
    // user record in the line below needs the same care, because TearDown replaces only the
    // player's faction.
    FactionFeudMember::FeudAILevel() = 0;
    AllianceManager::Instance().RemoveAllianceUserData("me");
}

// After every unified update the owned characters in the player's feud roster are marked in the
// feud and skin-locked while the player is in the pending or the matched team; out of both teams
// every owned character is freed.
TEST_F(FeudTeams, TheRostersCharactersAreMarkedWhileThePlayerIsInATeam) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto c1 = Racer("C1", 10), c2 = Racer("C2", 10);
    holder->SaveData.ResourceData.Characters = {c1, c2};
    RunningFeud();
    enum class Team { Pending, Alliance, None };
    for (const Team team : {Team::Pending, Team::Alliance, Team::None}) {
        SCOPED_TRACE(int(team));
        // Only c1 is in the roster; c2 is owned but left out, so it should come out unmarked in
        // each of the three rounds.
        M().curPlayerRoster = Member("me", {"L1"}, {{c1}});
        M().curPendingMatchup.reset();
        M().curAllianceMatchup.reset();
        FactionFeudMatchup withMe;
        // The player is the second member, so the check has to look through the whole team and not
        // just at its first entry.
        withMe.members = {Member("u1", {}, {}), Member("me", {"L1"}, {{c1}})};
        (team == Team::Pending ? M().curPendingMatchup : M().curAllianceMatchup) =
            team == Team::None ? FactionFeudMatchup{} : withMe;
        for (const auto& c : {c1, c2}) {
            // Both characters start marked and locked. An update that merely set marks and never
            // removed them would fail on c2 and on the round without a team.
            c->InFactionFeud = c->IsSkinLocked = true;
        }
        // The update is empty on purpose: the marks are recomputed after each reply, even one that
        // carries no team or roster.
        M().ParseUnifiedUpdate(Parse("{}"));
        const bool in = team != Team::None;
        EXPECT_EQ(c1->InFactionFeud, in);
        EXPECT_EQ(c1->IsSkinLocked, in);
        EXPECT_FALSE(c2->InFactionFeud) << "not in the roster";
        EXPECT_FALSE(c2->IsSkinLocked);
    }
}

// The roster's ids resolve to the player's own characters; an id not owned and an empty id leave
// an empty slot, and an empty list an empty lineup.
TEST_F(FeudTeams, TheRosterResolvesItsIdsToTheOwnedCharacters) {
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto owned = Racer("C1", 10);
    holder->SaveData.ResourceData.Characters = {owned};
    // The roster section holds ids only; the racers themselves come from the save data filled
    // above, so that has to be there before the reply is read.
    M().ParseUnifiedUpdate(
        Parse(R"({"roster": {"Wrestlers": [["C1", "", "NOT_OWNED"], []], "Talent": 7, "RosterUID": "r1"}})"));
    ASSERT_TRUE(M().curPlayerRoster);
    const FactionFeudMember& roster = *M().curPlayerRoster;
    ASSERT_EQ(roster.wrestlerTeams.size(), 2u);
    // All three positions survive, with nulls for the empty and the unowned id, and the first
    // entry is the owned object itself, not a copy.
    EXPECT_EQ(roster.wrestlerTeams[0], (FeudLineup{owned, nullptr, nullptr}));
    EXPECT_TRUE(roster.wrestlerTeams[1].empty());
    // The talent is the number the server sent. It is not added up from the resolved racers.
    EXPECT_EQ(roster.totalTalent, 7);
    EXPECT_EQ(roster.lineupID, "r1");
    EXPECT_EQ(roster.ID, "me");
}

// The feud badge counts 1 while the current feud is new to the player (never seen, or last seen
// before it started), 0 once seen and 0 without a current feud.
TEST_F(FeudTeams, TheFeudBadgeShowsANewFeudUntilItIsSeen) {
    // The seen time is stored per feud id, so a new feud starts out unseen whatever was looked at
    // before.
    const std::string key = std::string(PlayerInfoScript::LAST_SEEN_TIME_PREFIX) + "FZ";
    SetNow(1893542400); // 2030-01-02
    const char* feudData = R"({"feud_data": {"FactionWarID": "FZ", "StartTime": "01/01/2030 00:00:00",
                                             "EndTime": "01/10/2030 00:00:00"}})";
    const struct {
        const char* what;
        const char* seen;
        int badge;
    } cases[] = {
        {"never seen", nullptr, 1},
        {"seen before its start", "12/31/2029 10:00:00 AM", 1},
        {"seen since its start", "01/01/2030 10:00:00 AM", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        M().Clear();
        // The stored time has to be settled before the reply is parsed, since the badge is worked
        // out during that parse. The delete gives the first case its "never seen".
        Engine::SettingsStore::DeleteKey(key);
        if (c.seen) {
            Engine::SettingsStore::SetString(key, c.seen);
        }
        M().ParseUnifiedUpdate(Parse(feudData));
        ASSERT_TRUE(M().curFactionFeud);
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_WarGame), c.badge);
    }
    Engine::SettingsStore::DeleteKey(key);
    M().ParseUnifiedUpdate(Parse(feudData));
    ASSERT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_WarGame), 1);
    // Stores the current time, 2 January, which lies after the start on 1 January, and refreshes
    // the badge at once without waiting for another update.
    M().LogLastSeenTime(*M().curFactionFeud);
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_WarGame), 0) << "seen now";
    M().Clear();
    // Sets the badge by hand, so the 0 below must have been written by the update and is not just
    // left over.
    StackCountManager::Instance().Set(StackCountType::Stack_WarGame, 1);
    M().ParseUnifiedUpdate(Parse("{}"));
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_WarGame), 0) << "no current feud";
    // The settings store is shared beyond this test, so the key is removed to leave no seen time
    // behind.
    Engine::SettingsStore::DeleteKey(key);
}

// The member board's completion finishes the board on top, says so when it is not on top, and
// does nothing for a failed request; the faction board's completion asks for the member board.
TEST_F(FeudTeams, TheBoardCompletionsFinishTheBoardOnTopOrSayItIsMissing) {
    const struct {
        bool success, onTop;
        int populated;
        bool logged;
    } cases[] = {{true, true, 1, false}, {true, false, 1, true}, {false, true, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.success) + std::to_string(c.onTop));
        int populated = 0;
        // The hook's return value says whether the board was on top to be filled. False makes the
        // completion log that the board is missing.
        FactionFeudManager::Hooks().userLeaderboardPopulate = [&] {
            ++populated;
            return c.onTop;
        };
        Engine::LogCapture log;
        M().FactionFeudUserLeaderboardCallback(c.success, {});
        EXPECT_EQ(populated, c.populated);
        EXPECT_EQ(log.Contains("Faction Feud Leaderboard Controller not found!!!"), c.logged);
    }
    sent.clear();
    // The member board is requested even though the faction board's own request failed.
    M().FactionFeudLeaderboardCallback(false, {});
    ASSERT_EQ(sent.size(), 1u);
    // Compares just the request type, as a detail may follow it after a space.
    EXPECT_EQ(sent[0].substr(0, 5), "11200");
}

// The team keys of a unified update: each makes, clears or leaves its record by its own rule.
TEST_F(FeudTeams, TheUnifiedUpdatesTeamKeysMakeClearOrLeaveTheirRecords) {
    using Team = std::optional<FactionFeudMatchup>;
    // Builds a record that can be recognised by its id. After the update an old id means the
    // record was left alone, a new or empty one that it was replaced, and "-" that it was cleared.
    auto marked = [](const char* id) {
        FactionFeudMatchup team;
        team.teamID = id;
        return Team(team);
    };
    auto teamOf = [](Team& t) -> std::string { return t ? t->teamID : "-"; };
    struct Case {
        const char* what;
        std::string state;
        std::function<void()> check;
    };
    // The three keys differ in what they ignore. pending_team without team data still makes a
    // fresh, empty record. current_team is passed over when it belongs to another faction, and an
    // empty object clears it. opponent_team is passed over when its faction id is empty. For the
    // pending and the rival team a null clears the record.
    const Case cases[] = {
        {"the pending team holding the player", R"({"pending_team": {"team_data": {"me": [], "u2": []}}})",
         [] {
             ASSERT_TRUE(M().curPendingMatchup);
             EXPECT_EQ(M().curPendingMatchup->members.size(), 3u);
             EXPECT_EQ(M().curPendingMatchup->GetMemberCount(), 2);
             EXPECT_TRUE(M().isPlayerTeamSet);
         }},
        {"a pending team without team data", R"({"pending_team": {"currency_map": {}}})",
         [&] {
             ASSERT_TRUE(M().curPendingMatchup);
             EXPECT_EQ(teamOf(M().curPendingMatchup), "") << "a new record, not the one before";
             EXPECT_EQ(M().curPendingMatchup->GetMemberCount(), 0);
             EXPECT_FALSE(M().isPlayerTeamSet);
         }},
        {"a null pending team", R"({"pending_team": null})", [] { EXPECT_FALSE(M().curPendingMatchup); }},
        {"another faction's current team", std::string(R"({"current_team": )") + kTeam + "}",
         [&] {
             EXPECT_EQ(teamOf(M().curAllianceMatchup), "old-own");
             EXPECT_FALSE(M().isPlayerTeamSet);
         }},
        {"the own faction's current team",
         std::string(R"({"current_team": )") +
             std::string(kTeam).replace(std::string(kTeam).find("\"f2\""), 4, "\"f1\"") + "}",
         [&] {
             EXPECT_EQ(teamOf(M().curAllianceMatchup), "tB");
             EXPECT_TRUE(M().isPlayerTeamSet);
         }},
        {"an empty current team", R"({"current_team": {}})", [] { EXPECT_FALSE(M().curAllianceMatchup); }},
        {"a rival team without a faction", R"({"opponent_team": {"team_id": "tX", "syndicate_id": ""}})",
         [&] { EXPECT_EQ(teamOf(M().curOpponentMatchup), "old-rival"); }},
        {"a null rival team", R"({"opponent_team": null})", [] { EXPECT_FALSE(M().curOpponentMatchup); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M().Clear();
        RunningFeud();
        M().curPendingMatchup = marked("old-pending");
        M().curAllianceMatchup = marked("old-own");
        M().curOpponentMatchup = marked("old-rival");
        // Reset in each round, so a true afterwards can only come from a team in this reply that
        // holds the player or belongs to the player's faction.
        M().isPlayerTeamSet = false;
        M().ParseUnifiedUpdate(Parse(c.state));
        c.check();
    }
}

TEST_F(FeudTeams, TheStateFollowsTheServerClockAndTheTeams) {
    struct Case {
        std::int64_t now;
        // feud, own and rival say which records exist; active is the own team's isActive and has
        // meaning only when own is set.
        bool feud, own, rival, active;
        State state;
    };
    // Time is judged first: 999 is still Upcoming and 100000 already Inactive, even with both
    // teams present, so the start is included and the end is not. Within the feud, an own team
    // alone means Searching, and Brawling needs both teams and the active flag. Both teams without
    // that flag read as Active.
    const Case cases[] = {
        {500, false, false, false, false, State::Inactive},
        {999, true, true, true, true, State::Upcoming},
        {1000, true, false, false, false, State::Active},
        {1000, true, true, false, false, State::Searching},
        {1000, true, true, true, false, State::Active},
        {1000, true, true, true, true, State::Brawling},
        {99999, true, true, true, true, State::Brawling},
        {100000, true, true, true, true, State::Inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // Clears the records of the previous case, as the optional teams below are only ever
        // added.
        M().Clear();
        SetNow(c.now);
        if (c.feud) {
            RunningFeud();
        }
        if (c.own) {
            M().curAllianceMatchup.emplace().isActive = c.active;
        }
        if (c.rival) {
            M().curOpponentMatchup.emplace();
        }
        M().RefreshCurState();
        EXPECT_EQ(M().curState, c.state);
    }
    // Half a second before the start truncates to 0: no longer upcoming.
    M().Clear();
    RunningFeud();
    // Sets the time directly because SetNow takes whole seconds and this case needs half of one.
    now = M().curFactionFeud->startTime.AddMilliseconds(-500);
    DateTime::SetUtcNowSource([this] { return now; });
    M().RefreshCurState();
    EXPECT_EQ(M().curState, State::Active);
}

TEST_F(FeudTeams, WarTimersCountFromTheBrawlStart) {
    SetNow(5000);
    // -1 means there is no feud to measure against, which is different from 0 seconds left.
    EXPECT_EQ(M().warTimeLeftInFeud(), -1);
    RunningFeud();
    EXPECT_EQ(M().warElapsedTime(), 3600) << "no team: the whole war timer";
    EXPECT_EQ(M().searchElapsedTime(), 0);
    auto& team = M().curAllianceMatchup.emplace();
    // At 5000 the search has run 5000 - 4000 = 1000 seconds. The brawl has run 5000 - 4400 = 600
    // of its 60 * 60 = 3600 seconds, so 3000 are left.
    team.searchStartTime = 4000;
    team.SetBrawlStartTime(4400);
    EXPECT_EQ(M().searchElapsedTime(), 1000);
    EXPECT_EQ(M().warElapsedTime(), 600);
    EXPECT_EQ(M().warTimeLeft(), 3000);
    EXPECT_EQ(M().warTimeLeftInFeud(), 3000);
    SetNow(99000);
    // A brawl cannot outlast its feud, so the answer is the smaller of the two remainders. The
    // feud has 100000 - 99000 = 1000 seconds left, but the brawl's hour ended long before.
    EXPECT_EQ(M().warTimeLeftInFeud(), std::min(1000, M().warTimeLeft()));
    // Their texts: "???" when the feud has no war time.
    EXPECT_EQ(M().warTimeLeftInFeudInString(), OrvCore::BuildSeasonDaysString(M().warTimeLeftInFeud()));
    // The search time goes on counting from 4000, so at 99000 it is 95000.
    EXPECT_EQ(M().searchElapsedTimeString(), OrvCore::BuildSeasonDaysString(95000));
    M().curFactionFeud.reset();
    EXPECT_EQ(M().warTimeLeftInFeudInString(), "???");
}

// The hub opens only after the load step has run (a frame later, the first time) and while no
// screen change is under way; a second ask meanwhile is dropped, and with no feud running the
// board opens in its place.
TEST_F(FeudTeams, TheHubOpensAfterTheLoadStepAndAskedTwiceOpensOnce) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    // The load step is spread over frames and needs this component in the scene to run; the
    // world's steps below move it forward.
    Engine::GameObject::Create("FactionFeudManager")->AddComponent<FactionFeudManagerHost>();
    SetNow(5000);
    RunningFeud();
    M().RefreshCurState();
    std::vector<std::string> steps;
    const auto token =
        M().onFactionFeudLoaded.Subscribe([&steps](bool ok) { steps.push_back(ok ? "loaded" : "?"); });
    FactionFeudManager::Hooks().display = [&steps](const std::string& r) { steps.push_back("hub " + r); };
    FactionFeudManager::Hooks().displayLeaderboard = [&steps] { steps.push_back("board"); };
    M().isTestLocal = true;
    M().menuRoutingToPerform = "teamsetup";
    // The call acts on this pending ask and uses it up when a screen opens, so the test raises it
    // again before asking anew.
    M().shouldDisplayScreen = true;
    M().DisplayFactionFeudScreen("teamsetup");
    // Nothing may open yet: the hub would otherwise show before its data is loaded.
    EXPECT_TRUE(steps.empty()) << "the load step takes a frame";
    EXPECT_TRUE(M().OpeningHub());
    M().shouldDisplayScreen = true;
    // This second ask, with another route, comes while the first is still loading. Only
    // "teamsetup" appears in the steps below.
    M().DisplayFactionFeudScreen("selectopponent");
    world.Step(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded", "hub teamsetup"}));
    EXPECT_TRUE(M().isLoaded);
    EXPECT_FALSE(M().isTestLocal) << "a load leaves the local mode";
    EXPECT_TRUE(M().menuRoutingToPerform.empty());
    EXPECT_TRUE(M().shouldDisplayScreen) << "the dropped ask stays pending";
    // Loaded already: at once. No feud running: the board.
    steps.clear();
    // The flag is not raised here, because the dropped ask above left it standing. This call uses
    // it up.
    M().DisplayFactionFeudScreen("");
    // 200000 lies past the feud's end at 100000, so the refreshed state is Inactive and the board
    // takes the hub's place.
    SetNow(200000);
    M().RefreshCurState();
    M().shouldDisplayScreen = true;
    M().DisplayFactionFeudScreen("");
    EXPECT_EQ(steps, (std::vector<std::string>{"hub ", "board"}));
    // A forced load drops the record and loads again.
    M().GetActiveFactionFeud(true);
    EXPECT_FALSE(M().curFactionFeud);
    EXPECT_FALSE(M().isLoaded);
    world.Step(2);
    EXPECT_TRUE(M().isLoaded);
    // The event belongs to the manager, which outlives this test, while the handler refers to the
    // local list of steps.
    M().onFactionFeudLoaded.Unsubscribe(token);
}

// A routing flag while a tutorial runs opens nothing and leaves the ask pending (the manager asks
// the tutorial itself when no hook answers); the next routing call after the tutorial opens the hub.
TEST_F(FeudTeams, ARoutingFlagDuringATutorialWaitsForTheNextRoutingCall) {
    SetNow(5000);
    RunningFeud();
    M().RefreshCurState();
    // Marked as loaded so the hub could open at once; the running tutorial is then the one thing
    // holding it back.
    M().isLoaded = true;
    std::vector<std::string> opened;
    FactionFeudManager::Hooks().display = [&opened](const std::string& r) { opened.push_back("hub " + r); };
    TutorialHooks::EnsureInstalled();
    // Puts the tutorial check back when the test leaves, also when a failed assertion leaves it
    // early. The replacement refers to a local variable and must not outlive the test. The saved
    // value is taken after EnsureInstalled, so it is the installed check.
    struct Restore {
        std::function<bool()> saved = TutorialHooks::isAnyTutorialActive;
        ~Restore() { TutorialHooks::isAnyTutorialActive = saved; }
    } restore;
    bool tutorial = true;
    TutorialHooks::isAnyTutorialActive = [&tutorial] { return tutorial; };
    Engine::LogCapture log;
    // Queues the flag and runs the callback by hand, which exercises the routing without sending a
    // request or parsing a reply.
    M().unifiedUpdateCallbacks.push_back(Flag::Routing_TeamSetup);
    M().UnifiedUpdateCallback();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(M().shouldDisplayScreen) << "the ask stays pending";
    EXPECT_TRUE(log.Contains("not opening faction feud screen during tutorial"));
    tutorial = false;
    // The pending flag was not raised again, so the hub opens on the ask left over from the
    // tutorial.
    M().DisplayFactionFeudScreen("");
    EXPECT_EQ(opened, (std::vector<std::string>{"hub "}));
    EXPECT_FALSE(M().shouldDisplayScreen);
}

// The device's own search makes the faction's test team before the search event and the rival's
// test team ten seconds later, before the found event; one member per faction member each.
TEST_F(FeudTeams, TheLocalSearchMakesBothTeamsBeforeTheirEvents) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    Engine::GameObject::Create("FactionFeudManager")->AddComponent<FactionFeudManagerHost>();
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    for (int i = 0; i < 3; ++i) {
        holder->SaveData.ResourceData.Characters.push_back(Racer("O" + std::to_string(i), 10));
    }
    AllianceManager::Instance().PlayerAlliance->MemberIds = {"me", "u2"};
    RunningFeud();
    // In local mode the search is answered on the device, so both teams come from the player's own
    // characters and faction list.
    M().isTestLocal = true;
    std::vector<std::string> steps;
    // Writes down the team as it stands at the moment of the event. That is what proves the record
    // was made before listeners were told, which a check after the stepping could not show.
    auto describe = [](const char* event, const std::optional<FactionFeudMatchup>& team) {
        return std::string(event) + (team ? " " + team->name + " " + std::to_string(team->members.size()) : " none");
    };
    M().onFactionFeudSearch.Subscribe(
        [&](bool) { steps.push_back(describe("search", M().curAllianceMatchup) + (M().curOpponentMatchup ? " rival" : "")); });
    M().onFactionFeudOpponentFound.Subscribe(
        [&](bool) { steps.push_back(describe("found", M().curOpponentMatchup)); });
    M().SearchOpponent({"me", "u2"});
    world.Step(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"search Alpha Racers 2"}));
    // 9.5 seconds fall just short of the ten and the extra second below goes past them, so the
    // delay is held from both sides.
    world.StepSeconds(9.5f);
    EXPECT_EQ(steps.size(), 1u) << "the rival comes after ten seconds";
    world.StepSeconds(1.0f);
    EXPECT_EQ(steps, (std::vector<std::string>{"search Alpha Racers 2", "found Alpha Racers Evil 2"}));
    ASSERT_TRUE(M().curAllianceMatchup && M().curAllianceMatchup->members[0]);
    EXPECT_EQ(M().curAllianceMatchup->members[0]->wrestlerTeams.size(), M().curFactionFeud->GetSlotCounts().size())
        << "lineups of the feud's slot sizes";
}

// The first unified update goes out with the manager's start only when the feud gate is on and a
// screen manager is there to show its answer.
TEST_F(FeudTeams, TheFirstUnifiedUpdateWaitsForTheGateAndTheScreens) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    GameSegmentationManager::Instance().IsReady = true;
    // This hook and the segmentation flag stand for the other start conditions, held true so that
    // only the gate and the screen manager vary.
    FactionFeudManager::Hooks().readyToStart = [] { return true; };
    const struct {
        bool gate, screens, sent;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gate ? "gate on" : "gate off") + (c.screens ? ", screens" : ", no screens"));
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "gate_faction_wars", "a": )") +
                                                (c.gate ? "true" : "false") + "}]");
        Engine::GameObject* ui = c.screens ? Engine::GameObject::Create("UIManager") : nullptr;
        if (ui) {
            ui->AddComponent<UIManager>();
        }
        ASSERT_EQ(UIManager::HasInstance(), c.screens);
        // CheckInit does its start work only while this is false. Without the reset the second and
        // third case would test nothing.
        M().isInitialized = false;
        sent.clear();
        // Start-up succeeds in all three cases; the gate and the screens decide only whether the
        // first request goes out.
        EXPECT_TRUE(M().CheckInit());
        EXPECT_EQ(sent, c.sent ? std::vector<std::string>{"11240"} : std::vector<std::string>{});
        if (ui) {
            // Destroyed at once, not at the end of a frame, because the next case asserts right
            // away that no screen manager exists.
            Engine::Object::DestroyImmediate(ui);
        }
        // Stands in for the reply, so the request of one case is not still in flight during the
        // next.
        M().ParseUnifiedUpdate({});
    }
    FeatureGateDataManager::Instance().Unload();
}

// The frame's brawl end: a brawl whose war time ran out, with the bus free, tells the player once,
// leaves the feud chat and asks the state once; later frames with that request out send nothing more.
TEST_F(FeudTeams, ABrawlWhoseTimeRanOutIsToldAndAskedOnce) {
    Engine::Testing::World world;
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    // The state request blocks the bus until its reply, as the real send does.
    FactionFeudManager::Hooks().send = [this, bus](int type, const std::string&) {
        sent.push_back(std::to_string(type));
        // Waits for a message that the test never delivers, so the bus stays blocked through the
        // later frames until it is released by hand below.
        bus->BlockTillMessage(99999, nullptr, nullptr);
        return true;
    };
    SetNow(5000);
    RunningFeud();
    M().isInitialized = true;
    auto& own = M().curAllianceMatchup.emplace();
    own.teamID = "tA";
    own.isActive = true;
    // The brawl began at 1400 and lasts 3600 seconds, so it ends exactly at the current 5000, with
    // 0 left.
    own.SetBrawlStartTime(5000 - 3600);
    M().curOpponentMatchup.emplace().teamID = "tB";
    int chatLeft = 0;
    FactionFeudManager::Hooks().unsubscribeFeudChat = [&chatLeft] { ++chatLeft; };
    std::vector<std::string> toasts;
    // Toasts are observed through the journey log, where each shows up as a line starting with
    // "toast ". The rfind from position 0 is a plain starts-with test.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.rfind("toast ", 0) == 0) {
            toasts.push_back(line);
        }
    });
    // The first frame only has to reach Brawling. Two more follow, so a message, chat exit or
    // request repeated per frame would show in the counts below.
    M().Update();
    ASSERT_EQ(M().curState, State::Brawling);
    ASSERT_LE(M().warTimeLeftInFeud(), 0);
    M().Update();
    M().Update();
    ASSERT_EQ(toasts.size(), 1u) << ::testing::PrintToString(toasts);
    EXPECT_NE(toasts[0].find(OrvCore::OrvLocalization::Get("!!FF_MSG_BRAWL_ENDED")), std::string::npos) << toasts[0];
    EXPECT_EQ(chatLeft, 1);
    EXPECT_EQ(sent, (std::vector<std::string>{"11240"}));
    // No reply has come, so the flag of the one request is still queued. None means that nothing
    // is to be opened afterwards.
    EXPECT_EQ(M().unifiedUpdateCallbacks, std::deque<Flag>{Flag::None});
    bus->ForceEndBlockTillMessage();
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// The small steps of the search and the team raise their own events only.
TEST_F(FeudTeams, TheSearchAndTeamStepsRaiseTheirEvents) {
    RunningFeud();
    std::vector<std::string> raised;
    // Makes a handler that notes an event's name and its value, "search 1" or "search 0". The list
    // is held by reference and the name by value, since name is a parameter that ends with the
    // call.
    auto flag = [&raised](const char* name) {
        return [&raised, name](bool v) { raised.push_back(std::string(name) + (v ? " 1" : " 0")); };
    };
    auto plain = [&raised](const char* name) { return [&raised, name] { raised.emplace_back(name); }; };
    M().onFactionFeudSearch.Subscribe(flag("search"));
    M().onFactionFeudReadied.Subscribe(flag("ready"));
    M().onFactionFeudOpponentFound.Subscribe(flag("found"));
    M().onFactionFeudTeamJoin.Subscribe(plain("join"));
    M().onFactionFeudTeamLeave.Subscribe(plain("leave"));
    M().onFactionFeudTeamUpdate.Subscribe(plain("team"));
    const struct {
        const char* what;
        std::function<void()> step;
        const char* event;
    } cases[] = {
        {"search opponent", [] { M().SearchOpponent({"u1"}); }, "search 1"},
        {"search stopped", [] { M().SearchStart(false); }, "search 0"},
        {"opponent found", [] { M().OpponentFound(); }, "found 1"},
        {"ready", [] { M().Ready(); }, "ready 1"},
        {"join", [] { M().HandleJoinTeam(); }, "join"},
        {"leave", [] { M().HandleLeaveTeam(); }, "leave"},
        {"pending team", [] { M().UpdatePendingTeam("f1", {"u1"}, Parse(R"({"u1": []})")); }, "team"},
    };
    for (const auto& c : cases) {
        raised.clear();
        c.step();
        // Comparing the whole list also proves that no other of the six subscribed events was
        // raised by the step.
        EXPECT_EQ(raised, (std::vector<std::string>{c.event})) << c.what;
    }
    EXPECT_TRUE(M().isReady);
    ASSERT_TRUE(M().curPendingMatchup);
    // The rival's record asked again after a request's completion; nothing without a rival.
    M().curOpponentMatchup.reset();
    // Empties the list first, so the request seen below can only come from RefreshCallback, which
    // asks for nothing while there is no rival.
    sent.clear();
    M().RefreshCallback(true, {});
    EXPECT_TRUE(sent.empty());
    M().curOpponentMatchup.emplace().teamID = "t4";
    M().RefreshCallback(true, {});
    EXPECT_EQ(sent, (std::vector<std::string>{"11160"}));
    Engine::LogCapture log;
    M().DebugPrintUU("uu one");
    // The trace text is written only while this flag is set, so the first line stays out of the
    // log and the second one appears.
    M().debugPrintUU_Flag = true;
    M().DebugPrintUU("uu two");
    EXPECT_FALSE(log.Contains("uu one"));
    EXPECT_TRUE(log.Contains("uu two"));
}

TEST_F(FeudTeams, EveryUnifiedUpdateIsSentAndTheQueuedFlagsRunAfterAReply) {
    M().UnifiedUpdate(Flag::None);
    M().UnifiedUpdate(Flag::Routing_FeudHub);
    EXPECT_EQ(sent, (std::vector<std::string>{"11240", "11240"})) << "a call made meanwhile is sent too";
    // One flag is queued per request sent, in the order of sending, even for None.
    EXPECT_EQ(M().unifiedUpdateCallbacks.size(), 2u);
    int displays = 0;
    FactionFeudManager::Hooks().displayLeaderboard = [&] { ++displays; };
    // Each score is judged alone: -1 is not taken over and the faction's score stays 0, while the
    // personal 12 from the same reply is applied.
    M().ParseUnifiedUpdate(Parse(R"({"war_score": -1, "personal_war_score": 12})"));
    EXPECT_FALSE(M().UnifiedUpdateInFlight());
    EXPECT_EQ(M().warScoreFaction, 0) << "-1 is refused";
    EXPECT_EQ(M().warScorePersonal, 12);
    M().isInitialized = true;
    // The reply only ends the waiting. The queued flags are carried out and emptied by the next
    // Update, so routing happens a frame step later and not inside the parsing.
    M().Update();
    EXPECT_TRUE(M().unifiedUpdateCallbacks.empty());
    EXPECT_EQ(displays, 1) << "the hub routing, with no feud running, opens the board";
    M().UnifiedUpdate(Flag::None);
    EXPECT_EQ(sent.size(), 3u);
}

// A request that could not be sent keeps no flag, so a later reply runs only the flags of the
// requests that went out.
TEST_F(FeudTeams, AnUnsentUnifiedUpdateLeavesNoFlagForALaterReply) {
    bool online = false;
    // The hook's answer follows the local switch, so the same test goes from failed to successful
    // sends.
    FactionFeudManager::Hooks().send = [&](int, const std::string&) { return online; };
    M().UnifiedUpdate(Flag::Routing_FeudHub);
    M().UnifiedUpdate(Flag::Routing_FeudHub);
    // A failed send must not leave the manager waiting, as no reply will ever come to end that
    // wait.
    EXPECT_FALSE(M().UnifiedUpdateInFlight());
    EXPECT_TRUE(M().unifiedUpdateCallbacks.empty());
    online = true;
    M().UnifiedUpdate(Flag::None);
    EXPECT_EQ(M().unifiedUpdateCallbacks, std::deque<Flag>{Flag::None});
    int displays = 0;
    FactionFeudManager::Hooks().displayLeaderboard = [&] { ++displays; };
    // Had either offline flag been kept, this reply would release it and the next Update would
    // open the board.
    M().ParseUnifiedUpdate(Parse(R"({"war_score": 1, "personal_war_score": 1})"));
    M().isInitialized = true;
    M().Update();
    EXPECT_EQ(displays, 0) << "the hub was asked for while offline; the later check routes nowhere";
}

TEST_F(FeudTeams, TheBrawlEndIsSentOncePerBrawl) {
    M().isInitialized = true;
    FactionFeudMatchup own;
    // The own team's id and brawl start are set so that this brawl can be told from another one;
    // the sent-once rule holds per brawl.
    own.teamID = "tA";
    own.brawlStartTs = 10;
    own.members = {Member("me", {"M1"}, {{Racer("C1", 5)}})};
    M().curAllianceMatchup = own;
    FactionFeudMatchup rival;
    rival.members = {Member("r1", {"R1"}, {{Racer("D1", 5)}})};
    M().curOpponentMatchup = rival;
    // Knocks out the rival's only racer while the player's still stands, so the brawl is won and
    // the message says win=1.
    const auto down = Parse(R"({"r1": {"D1": {"health_pct": 0}}})");
    M().UpdateMatchupProgress(down, true);
    // The same progress arrives twice before a frame and once more after it. Repeats of both kinds
    // must end in a single message.
    M().UpdateMatchupProgress(down, true);
    M().Update();
    M().UpdateMatchupProgress(down, true);
    M().Update();
    EXPECT_EQ(sent, (std::vector<std::string>{"11220 win=1"}));
}

TEST_F(FeudTeams, TheClaimHeldIsReleasedOnQuit) {
    FactionFeudMatchup rival;
    rival.members = {Member("r1", {"R1", "R2"}, {{Racer("D1", 5)}, {Racer("D2", 5)}})};
    // Only the second lineup is claimed by the player. The release names the rival member and that
    // lineup, "r1/R2"; the player's own lineup M1 is not part of it.
    rival.members[0]->Claim("R2", "me", "M1");
    M().curOpponentMatchup = rival;
    M().OnApplicationQuit();
    EXPECT_EQ(sent, (std::vector<std::string>{"11140 r1/R2"}));
}

TEST_F(FeudTeams, BoardsFollowTheStateAndTheRankSkipsZeroScores) {
    SetNow(5000);
    RunningFeud();
    M().RefreshCurState();
    // Each row says rank 1, whatever its place, so a rank of 2 further down can only come from the
    // position in the list.
    const auto row = [](const char* name, int score) {
        return std::string(
                   R"({"rank": 1, "syndicate_symbol": "logo", "syndicate_level": 2, "member_count": 4, "name": ")") +
               name + R"(", "score": )" + std::to_string(score) + "}";
    };
    // The reply carries a current and a previous board for both kinds. The feud is Active, so the
    // current ones are used, and the previous member board does not stand in for the empty current
    // one.
    const auto state = Parse(
        R"({"previous_feud_lb": [)" + row("Old", 9) + R"(], "feud_lb": [)" + row("Beta", 5) + "," +
        row("Alpha Racers", 0) + "," + row("Gamma", 3) +
        R"(], "user_lb": [], "previous_user_lb": [{"rank": 1, "name": "x", "level": 3, "role": "Member", "score": 1}]})");
    M().ParseUnifiedUpdate(state);
    // Three rows came in, but the one with score 0 is dropped, which leaves Beta and Gamma.
    ASSERT_EQ(M().curFactionFeudLeaderBoard.size(), 2u);
    EXPECT_EQ(M().curFactionFeudLeaderBoard[1].name, "Gamma");
    EXPECT_TRUE(M().curFactionFeudMemberLeaderBoard.empty()) << "an empty member list is not applied";
    // The player's faction was the dropped row, so it has no rank, and -1 says so.
    EXPECT_EQ(M().GetMyFactionRank(), -1);
    M().UpdateLeaderboard(
        Engine::Json::Parse("[" + row("Beta", 5) + "," + row("Alpha Racers", 2) + "]").as_array());
    // With a score of 2 the faction stays on the board, second after Beta.
    EXPECT_EQ(M().GetMyFactionRank(), 2);
}

// The lineup is kept only while a team is being formed or fights; its event carries the ids.
TEST_F(FeudTeams, TheLineupIsKeptOnlyWhileATeamFormsOrFights) {
    std::vector<std::vector<std::string>> saved, loaded;
    M().onFactionFeudTeamSaved.Subscribe([&](bool ok, const std::vector<std::string>& ids) {
        EXPECT_TRUE(ok);
        saved.push_back(ids);
    });
    M().onFactionFeudTeamLoaded.Subscribe([&](bool, const std::vector<std::string>& ids) { loaded.push_back(ids); });
    // The empty id in the middle is an unfilled slot. It has to survive saving and loading, or C2
    // would move up one place.
    const std::vector<std::string> ids{"C1", "", "C2"};
    for (State state : {State::Inactive, State::Active}) {
        M().curState = state;
        M().SaveTeam(&ids);
    }
    M().curState = State::Searching;
    // A missing list is ignored even in a state that allows saving: no event is raised and the
    // stored lineup stays as it was.
    M().SaveTeam(nullptr);
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(M().lastLoadedWrestlers.empty());
    M().SaveTeam(&ids);
    M().curState = State::Brawling;
    M().SaveTeam(&ids);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], ids);
    EXPECT_EQ(M().lastLoadedWrestlers, ids);
    // Raises its event with the lineup kept last and does not ask for a new one.
    M().LoadTeam();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], ids);
}

// The end of a feud that ran is told once, whatever the state it ended in; a feud still to come
// that is taken off ends nothing.
TEST_F(FeudTeams, TheFeudsEndIsToldWhenARunningFeudGoesInactive) {
    M().isInitialized = true;
    std::vector<std::string> toasts;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.rfind("toast ", 0) == 0) {
            toasts.push_back(line);
        }
    });
    struct Case {
        State from;
        bool told;
    };
    for (const Case c : {Case{State::Active, true}, Case{State::Searching, true}, Case{State::Brawling, true},
                         Case{State::Upcoming, false}, Case{State::Inactive, false}}) {
        toasts.clear();
        // Without a feud record the state can only become Inactive, so this first Update makes the
        // change from c.from that is being tested.
        M().curFactionFeud = nullptr;
        M().curAllianceMatchup.reset();
        M().curState = c.from;
        // Both states are set alike, otherwise Update could take the setup itself for a change of
        // state.
        M().prevState = c.from;
        M().Update();
        // The second frame finds the state unchanged, so a repeated toast would raise the count to
        // 2.
        M().Update();
        EXPECT_EQ(M().curState, State::Inactive);
        EXPECT_EQ(toasts.size(), c.told ? 1u : 0u) << int(c.from);
        if (c.told && !toasts.empty()) {
            EXPECT_NE(toasts[0].find("FF_MSG_FEUD_ENDED"), std::string::npos) << toasts[0];
        }
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(FeudTeams, SeenFlagsAnswerFalseUntilShown) {
    EXPECT_FALSE(M().HasSeenBrawlEndBrawlAnim("b1"));
    // Showing the end animation marks it as seen at once. The feud start notification is
    // different: showing it leaves it unseen until SeenFeudStartNotification is called.
    M().ShowEndBrawlAnim("b1");
    EXPECT_TRUE(M().HasSeenBrawlEndBrawlAnim("b1"));
    M().ShowFeudStartNotification("f1");
    EXPECT_FALSE(M().HasSeenStartNotification("f1"));
    M().SeenFeudStartNotification("f1");
    // Forgets the brawl animations only; the seen mark of the feud start stays.
    M().ClearBrawlAnims();
    EXPECT_FALSE(M().HasSeenBrawlEndBrawlAnim("b1"));
    EXPECT_TRUE(M().HasSeenStartNotification("f1"));
}

} // namespace

namespace {

// The team's events come from its first member's client only, a skirmish from the lower team id.
TEST_F(FeudTeams, TheTeamAndSkirmishEventsComeFromOneClientOnly) {
    std::vector<std::string> told;
    FactionFeudManager::Hooks().analytics = [&](const char* event) { told.emplace_back(event); };
    const struct {
        const char* first;  // the team's first member
        const char* ownTeam;
        const char* rivalTeam;
        std::vector<std::string> told;
    } cases[] = {
        {"me", "tA", "tB", {"ff_teams", "ff_Skirmishes"}},
        {"me", "tC", "tB", {"ff_teams"}}, // the rival's client tells the skirmish
        // Team ids are compared as the players' texts sort, not byte by byte ("B" < "a" in bytes).
        {"me", "a2", "B1", {"ff_teams", "ff_Skirmishes"}},
        {"me", "B1", "a2", {"ff_teams"}},
        {"other", "tA", "tB", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + std::string(" ") + c.ownTeam);
        told.clear();
        // Clear also wipes the setup, so the initialised flag, the clock and the feud are set
        // again for each case.
        M().Clear();
        M().isInitialized = true;
        SetNow(1000);
        RunningFeud();
        M().RefreshCurState();
        ASSERT_EQ(M().curState, State::Active);
        // Starts from a settled Active state, so that the first Update sees exactly one change,
        // the one to Searching.
        M().prevState = State::Active;
        FactionFeudMatchup own;
        own.teamID = c.ownTeam;
        // The player is in the team only in the cases where the first member is "me". In the
        // "other" case the client tells nothing, although its team id is the lower one.
        own.members = {Member(c.first, {"L1"}, {{Racer("C1", 5)}}), Member("me2", {"L2"}, {{Racer("C2", 5)}})};
        M().curAllianceMatchup = own;
        M().Update();
        ASSERT_EQ(M().curState, State::Searching);
        // The rival and the active flag are added only after the first Update. Set together with
        // the team, they would take the state straight to Brawling and skip Searching.
        M().curAllianceMatchup->isActive = true;
        FactionFeudMatchup rival;
        rival.teamID = c.rivalTeam;
        M().curOpponentMatchup = rival;
        M().Update();
        ASSERT_EQ(M().curState, State::Brawling);
        EXPECT_EQ(told, c.told);
    }
}

} // namespace
