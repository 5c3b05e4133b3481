// The feud on the devserver: the occurrence of the sample row on its clock, joins with one paid
// ticket and every refusal charging nothing, leaving before matching with the ticket back once,
// matchmaking of full teams, claims that lapse, a race scored by the table, the brawl that ends
// once on its war timer and end_brawl answered from the stored result.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/FeudRoutes.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using E = OrvCore::QuillfenErrorCode;
using namespace std::chrono_literals;

// The common start of the feud routes, trailing slash included, so a route name can follow
// directly.
const std::string ff = "/qf_faction_feud/faction_feud/";

// Fixture of two rival factions led by p1 and p3. With one member in each, a single join fills a
// team, and the second join is enough to start a brawl.
class FeudRoutes : public DevserverTest::SignedSession {
protected:
    FeudRoutes() {
        // A Monday noon: the sample feud's window runs from Monday to Wednesday.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-28T12:00:00Z"));
        // Serve follows the clock setting so that the server runs on the test's clock, and the
        // factions are created before any test saves a lineup or joins.
        Serve();
        LogIn("p3", "N3");
        EXPECT_EQ(Code(As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha Racers"}})), 0);
        EXPECT_EQ(Code(As("p3", "/kq_syndicate/create_syndicate/", {{"name", "Beta Karts"}})), 0);
        for (const char* p : {"p1", "p3"}) {
            SetBalance(p, 3);
        }
    }
    // Returns the last message of the reply, or an empty array if nothing came back. The nonce is
    // new for each request, so repeating a request is judged by the feud's rules and not turned
    // away as a replay.
    Array As(const std::string& p, const std::string& path, std::map<std::string, std::string> form) {
        form.emplace("unique_nonce", "n" + std::to_string(++sent));
        const Array messages = PostAs("N" + p.substr(1), path, std::move(form));
        return messages.empty() ? Array() : messages.back().as_array();
    }
    // Reads the code at index 1. The fallback of 1 is neither success nor a negative error code,
    // so a lost reply fails both kinds of check.
    static int Code(const Array& message) { return message.size() > 1 ? int(message[1].as_int64()) : 1; }
    // Writes the ticket count straight to the store; the rest of the holdings is loaded and saved
    // back unchanged.
    void SetBalance(const std::string& p, long long tokens) {
        auto h = Devserver::LoadHoldings(server->Store(), options, p);
        h["currency"].as_object()["FactionToken"] = tokens;
        Devserver::SaveHoldings(server->Store(), p, h);
    }
    // Reads 0 when the player has no entry for the ticket.
    long long Tokens(const std::string& p) {
        const auto h = Devserver::LoadHoldings(server->Store(), options, p);
        const auto* v = h.at("currency").as_object().if_contains("FactionToken");
        return v ? v->as_int64() : 0;
    }
    // Asked from the server on each call, so the id follows the clock: after a week's advance it
    // names the next occurrence.
    std::string FeudId() {
        const Array feud = As("p1", "/qf_faction_feud/get_feud/", {});
        return std::string(feud.at(2).as_array().at(0).as_object().at("FactionWarID").as_string());
    }
    // Gives the player's racer its talent, adding the racer when the player has none of it; a
    // lock marks it as held by a fight card.
    void SetRacer(const std::string& p, const std::string& id, long long talent, bool inFightCard = false) {
        auto h = Devserver::LoadHoldings(server->Store(), options, p);
        auto& characters = h["characters"].as_array();
        Object* record = nullptr;
        for (auto& c : characters) {
            const auto* named = c.as_object().if_contains("ID");
            // The type check comes before the comparison because as_string throws on a value that
            // is not text.
            if (named && named->is_string() && named->as_string() == id) {
                record = &c.as_object();
            }
        }
        if (!record) {
            Object fresh;
            fresh["ID"] = id;
            characters.emplace_back(std::move(fresh));
            // The pointer is taken from the array after the append, as the new element lives there
            // and the local object has been moved from.
            record = &characters.back().as_object();
        }
        (*record)["Talent"] = talent;
        (*record)["InFightCard"] = inFightCard;
        // Nothing reaches the server until this save: the record edited above belongs to a loaded
        // copy.
        Devserver::SaveHoldings(server->Store(), p, h);
    }
    // Resets Character_1 to talent 1200 and, by the default argument, frees it from a fight card,
    // so the save is accepted whatever the test did to that racer before.
    void SaveLineup(const std::string& p) {
        SetRacer(p, "Character_1", 1200);
        ASSERT_EQ(Code(As(p, ff + "save_individual_faction_feud_roster/",
                          {{"faction_feud_id", FeudId()}, {"wrestler_ids", R"([["Character_1"]])"}, {"total_talent", "1200"}})),
                  0);
    }
    Object State(const std::string& p) { return As(p, ff + "get_feud_state/", {}).at(2).as_object(); }
    // Reads the devserver's own view of the feud over plain HTTP, including results and totals
    // that the signed replies do not give for both sides at once.
    Object Dev() {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Get("/dev/feud");
        EXPECT_TRUE(res && res->status == 200);
        return Engine::Json::Parse(res ? res->body : "{}").as_object();
    }
    // Both leaders join: their one-member teams are matched.
    void Matched() {
        // Both lineups come first because a join without one is refused. p1's full team then
        // waits, and p3's join makes the match; each player is left with 2 of 3 tickets.
        SaveLineup("p1");
        SaveLineup("p3");
        ASSERT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), 0);
        ASSERT_EQ(Code(As("p3", ff + "join_team/", {{"currency_id", "FactionToken"}})), 0);
    }
    // p1's claim on p3's lineup.
    int Claim() {
        // Returns the code and asserts nothing, so tests can use it for refusals as well as for
        // success.
        return Code(As("p1", ff + "claim_opponent/",
                       {{"opponent_id", "p3"}, {"your_sub_team_id", "lineup-p1-0"}, {"their_sub_team_id", "lineup-p3-0"}}));
    }
    int sent = 0;
};

// Calls the scoring functions directly with small tables, so the arithmetic is checked apart from
// claims and the sample data.
TEST_F(FeudRoutes, TheScoringRuleCountsWholeUnitsAndKnockoutsTimesTheMultiplier) {
    const Array rows = Engine::Json::Parse(R"([{"Parameter": "FW_Damage", "InValue": 5, "OutValue": 10},
        {"Parameter": "FW_DefeatOpponent", "InValue": 1, "OutValue": 50}])").as_array();
    struct Case {
        long long damage;
        int knockouts;
        double multiplier;
        long long damageScore, defeatScore, warScore;
    };
    // Damage counts in whole units: 49 / 5 gives 9 units, and 9 x 10 = 90. For 100 damage with a
    // knockout, 20 units give 200, the knockout adds 50, and 250 x 1.5 = 375. Damage of 3 fills no
    // unit, and negative damage counts as none instead of lowering the score.
    const Case cases[] = {
        {49, 0, 1.0, 90, 0, 90},     // 9 whole units of 5 percent
        {100, 1, 1.5, 200, 50, 375},
        {100, 1, 2.0, 200, 50, 500}, // the band's 1.5 and the ticket's 0.5
        {3, 0, 1.5, 0, 0, 0},
        {-20, 0, 1.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto s = Devserver::ScoreFeudRace(c.damage, c.knockouts, rows, c.multiplier);
        // Damage and defeat scores are kept before the multiplier, which applies to their sum in
        // the war score alone.
        EXPECT_EQ(std::tuple(s.damageScore, s.defeatScore, s.warScore), std::tuple(c.damageScore, c.defeatScore, c.warScore))
            << c.damage << " " << c.knockouts;
    }
    // A band's upper bound is inclusive, and a band without MaxTalent has no upper limit. The 9 in
    // group B is there to show up if a row outside the first group were used.
    const Array bands = Engine::Json::Parse(R"([{"TableID": "A", "MinTalent": 0, "MaxTalent": 999, "Multiplier": 1.0},
        {"TableID": "A", "MinTalent": 1000, "Multiplier": 1.5}, {"TableID": "B", "MinTalent": 0, "Multiplier": 9}])").as_array();
    EXPECT_DOUBLE_EQ(Devserver::FeudTalentMultiplier(bands, 999), 1.0);
    EXPECT_DOUBLE_EQ(Devserver::FeudTalentMultiplier(bands, 5000), 1.5);
    // A talent below all bands gets the neutral 1.0.
    EXPECT_DOUBLE_EQ(Devserver::FeudTalentMultiplier(bands, -1), 1.0) << "the second group is never read";
}

// The conditions are met one by one, with the balance checked in between, so each refusal is tied
// to the rule still broken and a charge on a refused join would show.
TEST_F(FeudRoutes, AJoinIsRefusedWithoutChargeUntilEveryRuleHolds) {
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), OrvCore::Number(E::INVALIDINPUT))
        << "no lineup saved";
    SaveLineup("p1");
    // The lineup is in place by now, which leaves the empty balance as the reason for the refusal.
    SetBalance("p1", 0);
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), OrvCore::Number(E::INSUFFICIENTFUNDS));
    SetBalance("p1", 3);
    // Tickets are available again, so these refusals are about the currency named in the request.
    for (const char* token : {"SoftCurrency", "", "Nope"}) {
        EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", token}})), OrvCore::Number(E::INVALIDINPUT)) << token;
    }
    EXPECT_EQ(Tokens("p1"), 3);
    // Stored before the join, since the team is checked below for the chosen name.
    server->Store().Put("display_name_of_player/p1", "Ash");
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), 0);
    EXPECT_EQ(Tokens("p1"), 2) << "one ticket charged";
    // Joining twice is told apart from bad input by its own code, and the second try leaves the
    // balance at 2.
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), OrvCore::Number(E::ALREADYEXISTS));
    EXPECT_EQ(Tokens("p1"), 2);
    const Object state = State("p1");
    // The team records which currency its member paid with, under the member's id.
    EXPECT_TRUE(state.at("pending_team").as_object().at("currency_map").as_object().contains("p1"));
    EXPECT_EQ(Engine::Json::Write(state.at("pending_team").as_object().at("member_names")), R"(["Ash"])")
        << "the team names its member by the name the player chose";
    // Outside the window nothing is open to join.
    ASSERT_TRUE(options.clock->Advance(48h));
    EXPECT_EQ(Code(As("p3", ff + "join_team/", {{"currency_id", "FactionToken"}})), OrvCore::Number(E::INVALIDINPUT));
}

TEST_F(FeudRoutes, ALineupNamesOwnRacersOfThisFeudAndStaysInTheFaction) {
    // Three separate reasons: text that does not parse, a feud id other than the running one, and
    // a racer the player does not own.
    for (const auto& [feud, lineups] : std::vector<std::pair<std::string, std::string>>{
             {FeudId(), "not json"}, {"FactionWars_1", R"([["Character_1"]])"}, {FeudId(), R"([["Character_9"]])"}}) {
        EXPECT_EQ(Code(As("p1", ff + "save_individual_faction_feud_roster/", {{"faction_feud_id", feud}, {"wrestler_ids", lineups}})),
                  OrvCore::Number(E::INVALIDINPUT))
            << feud << " " << lineups;
    }
    SaveLineup("p1");
    EXPECT_EQ(State("p1").at("roster").as_object().at("Talent"), 1200);
    // p3 asks for a lineup that has just been stored, so the refusal comes from the faction
    // boundary and not from a missing lineup.
    EXPECT_EQ(Code(As("p3", ff + "get_individual_faction_feud_roster/", {{"user_id", "p1"}})), OrvCore::Number(E::INVALIDINPUT))
        << "another faction's lineup stays hidden";
}

// The sample feud's templates: 2 slots, 1 slot, 2 slots.
TEST_F(FeudRoutes, ARosterKeepsTheTemplatesSlotsAndFreeOwnRacersAndStoresTheirOwnTalent) {
    // Talents are chosen so that the sum tells which racers were counted: 300 + 45 = 345. The
    // third racer is locked by a fight card and serves one of the refusals.
    SetRacer("p1", "Character_1", 300);
    SetRacer("p1", "Character_2", 45);
    SetRacer("p1", "Character_3", 7, true);
    // The default talent figure is deliberately far from the real sum, so a server that believed
    // the client would store a different number.
    const auto save = [&](const std::string& lineups, const std::string& talent = "99999") {
        return Code(As("p1", ff + "save_individual_faction_feud_roster/",
                       {{"faction_feud_id", FeudId()}, {"wrestler_ids", lineups}, {"total_talent", talent}}));
    };
    // Slots may stay blank: an empty string fills a slot without a racer, and a whole team may be
    // empty. Three teams match the three templates.
    ASSERT_EQ(save(R"([["Character_1", ""], ["Character_2"], []])"), 0);
    // A copy of the accepted roster, compared after each refusal to show that a bad save changes
    // nothing, not even in part.
    const Object stored = State("p1").at("roster").as_object();
    EXPECT_EQ(stored.at("Talent"), 345) << "the stored racers' talent, not the client's figure";

    // Size is counted in entries, not racers: the second row fails because it has two entries for
    // a one-slot template, though one of them is blank. The last rows are valid JSON of the wrong
    // shape, or with no team in it.
    const char* refused[] = {
        R"([["Character_1"], [], [], []])",                  // more teams than templates
        R"([["Character_1"], ["Character_2", ""]])",         // the second template has one slot
        R"([["Character_1", "Character_3"]])",               // held by a fight card
        R"([["Character_1"], ["Character_1"]])",             // the same racer twice
        R"([["Character_9"]])",                              // not the member's
        R"([[1]])", R"([])", R"({"a": 1})",
    };
    for (const char* lineups : refused) {
        // Accepts any negative code, so the test fixes that the roster is refused but not which
        // error is given.
        EXPECT_LT(save(lineups), 0) << lineups;
        EXPECT_EQ(State("p1").at("roster").as_object(), stored) << "unchanged after " << lineups;
    }
}

// A match closes the way back: the team becomes active, the pending team is gone, and leaving is
// refused so that a ticket cannot be recovered from a brawl under way.
TEST_F(FeudRoutes, FullTeamsOfTwoFactionsAreMatchedAndNoLongerLeave) {
    Matched();
    const Object a = State("p1");
    const Object b = State("p3");
    // Each side is given the other's faction name, which shows that the pairing is stored for both
    // teams.
    EXPECT_EQ(a.at("opponent_team").as_object().at("syndicate_name"), "Beta Karts");
    EXPECT_EQ(b.at("opponent_team").as_object().at("syndicate_name"), "Alpha Racers");
    EXPECT_TRUE(a.at("current_team").as_object().at("is_active").as_bool());
    EXPECT_TRUE(a.at("pending_team").is_null());
    EXPECT_EQ(Code(As("p1", ff + "leave_team/", {})), OrvCore::Number(E::ALREADYFINISHED));
    EXPECT_EQ(Tokens("p1"), 2) << "no ticket back after matching";
}

// The member who joined first waits in the matchmaker: the state gives the waiting team as the
// faction's own team (searching, no rival), so the match pushed later names a team the client
// knows; the join itself is pushed as a team change. The rival's join pairs them.
TEST_F(FeudRoutes, AWaitingTeamIsTheFactionsOwnTeamUntilTheRivalJoinsAndPairsIt) {
    auto& push = server->Server().GetPush();
    // Marks the push stream before the lineups and joins, so the read at the end starts with the
    // first thing p1 is told.
    const std::int64_t before = push.Now();
    SaveLineup("p1");
    SaveLineup("p3");
    ASSERT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), 0);
    const Object waiting = State("p1");
    const Object& own = waiting.at("current_team").as_object();
    ASSERT_FALSE(own.empty()) << "the full team in the matchmaker is the faction's team";
    // Copied as a string to compare with the team after the match and with the id in the match
    // push; all three must be the same team.
    const std::string team(own.at("team_id").as_string());
    // An empty rival together with a matchmaker time above 0 is how a searching team looks in the
    // state.
    EXPECT_EQ(own.at("opponent_id"), "");
    EXPECT_GT(own.at("matchmaker_ts").as_int64(), 0);
    EXPECT_TRUE(waiting.at("opponent_team").as_object().empty());
    // While the team waits it is given in both places: as the current team and still as the
    // pending one with its member's data.
    EXPECT_TRUE(waiting.at("pending_team").as_object().at("team_data").as_object().contains("p1"));
    EXPECT_TRUE(State("p3").at("current_team").as_object().empty()) << "Beta has no team yet";

    ASSERT_EQ(Code(As("p3", ff + "join_team/", {{"currency_id", "FactionToken"}})), 0);
    const Object matched = State("p1");
    // Matching activates the waiting team and keeps its id; a new id would leave the client with a
    // match for a team it does not know.
    EXPECT_EQ(matched.at("current_team").as_object().at("team_id").as_string(), team);
    EXPECT_TRUE(matched.at("current_team").as_object().at("is_active").as_bool());
    EXPECT_EQ(matched.at("opponent_team").as_object().at("syndicate_name"), "Beta Karts");

    // What p1 was told, in order: its team changed, it is in the matchmaker, and the match, which
    // names p1's own team as its last item.
    std::vector<long long> types;
    std::string matchedTeam;
    // The 0ms wait means the read takes what has already been pushed and does not block for more.
    for (const auto& e : push.Read({"user_p1"}, before, 0ms).first) {
        const Array message = Engine::Json::Parse(e.text).as_array();
        types.push_back(message.at(0).as_int64());
        // Item 5 is read for the match message alone, as the other types need not have that many
        // items.
        if (types.back() == OrvCore::Number(OrvCore::KQMPMessageType::FEUD_MATCH_FOUND)) {
            matchedTeam = std::string(message.at(5).as_string());
        }
    }
    const std::vector<long long> expected = {OrvCore::Number(OrvCore::KQMPMessageType::UPDATE_TEAM),
                                             OrvCore::Number(OrvCore::KQMPMessageType::TEAM_JOINED_MATCHMAKER),
                                             OrvCore::Number(OrvCore::KQMPMessageType::FEUD_MATCH_FOUND)};
    // Compares the whole list, so an extra push on p1's channel fails the test as surely as a
    // missing or misplaced one.
    EXPECT_EQ(types, expected);
    EXPECT_EQ(matchedTeam, team);
}

TEST_F(FeudRoutes, LeavingBeforeMatchingGivesTheTicketBackOnce) {
    SaveLineup("p1");
    ASSERT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionToken"}})), 0);
    // The team of one is full and waits; leaving still works before a match.
    EXPECT_EQ(Code(As("p1", ff + "leave_team/", {})), 0);
    // The balance goes from 3 to 2 at the join and back to 3 here; the second leave finds no team
    // and must not raise it to 4.
    EXPECT_EQ(Tokens("p1"), 3);
    EXPECT_EQ(Code(As("p1", ff + "leave_team/", {})), OrvCore::Number(E::INVALIDINPUT));
    EXPECT_EQ(Tokens("p1"), 3);
}

// Walks one lineup through its states: no brawl, claimed, lapsed, claimed again, released. The
// order matters, as each refusal depends on the state left by the step before.
TEST_F(FeudRoutes, ClaimsAreRefusedByTheirRulesAndLapseOnTheClock) {
    EXPECT_EQ(Claim(), OrvCore::Number(E::INVALIDOPPONENT)) << "no brawl yet";
    Matched();
    // Here a brawl exists and the lineup is real, so the refusal is about the target being p1's
    // own.
    EXPECT_EQ(Code(As("p1", ff + "claim_opponent/", {{"opponent_id", "p1"}, {"your_sub_team_id", "lineup-p1-0"},
                                                     {"their_sub_team_id", "lineup-p1-0"}})),
              OrvCore::Number(E::INVALIDOPPONENT))
        << "one's own team";
    EXPECT_EQ(Claim(), 0);
    // Even the holder cannot claim the lineup a second time while the claim stands.
    EXPECT_EQ(Claim(), OrvCore::Number(E::ALREADYEXISTS)) << "already claimed";
    // Starting the race is accepted on the strength of the claim.
    EXPECT_EQ(Devserver::FeudMatchStart(options, server->Store(), "p1").code, 0);
    EXPECT_NE(Devserver::FeudMatchStart(options, server->Store(), "p3").code, 0) << "p3 holds no claim";
    ASSERT_TRUE(options.clock->Advance(10min));
    EXPECT_NE(Devserver::FeudMatchStart(options, server->Store(), "p1").code, 0) << "the claim lapsed";
    // A lapsed claim frees the lineup, so the same claim succeeds again without a release.
    EXPECT_EQ(Claim(), 0);
    EXPECT_EQ(Code(As("p1", ff + "release_opponent/", {{"opponent_id", "p3"}, {"sub_team_id", "lineup-p3-0"}})), 0);
    // The first release removed the claim, so there is nothing left to give up.
    EXPECT_EQ(Code(As("p1", ff + "release_opponent/", {{"opponent_id", "p3"}, {"sub_team_id", "lineup-p3-0"}})),
              OrvCore::Number(E::INVALIDOPPONENT));
}

TEST_F(FeudRoutes, TheLastFeudAndItsBoardsComeBackOnceTheNextOneRuns) {
    EXPECT_TRUE(State("p1").at("previous_feud_data").as_object().empty()) << "no feud before the first";
    Matched();
    ASSERT_EQ(Claim(), 0);
    Object damage;
    // The list gives the health left to each opponent, so a value below zero is a knockout. It
    // counts as 100 percent dealt and not 170.
    damage["opponent_damage_list"] = Engine::Json::Parse("[-0.7]");
    ASSERT_EQ(Devserver::FeudMatchEnd(options, server->Store(), server->Server().GetPush(), "p1", damage).code, 0);
    // Kept before the clock moves, because FeudId would name the next feud afterwards.
    const std::string first = FeudId();
    // Exactly a week later it is Monday noon again, inside the next feud's window, so the state
    // has both a running and a previous feud.
    ASSERT_TRUE(options.clock->Advance(std::chrono::hours(24 * 7)));
    const Object state = State("p1");
    EXPECT_NE(state.at("feud_data").as_object().at("FactionWarID").as_string(), first);
    EXPECT_EQ(state.at("previous_feud_data").as_object().at("FactionWarID").as_string(), first);
    const Array& board = state.at("previous_feud_lb").as_array();
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(board.at(0).as_object().at("name"), "Alpha Racers");
    // The stored score carries over unchanged: 1000 for damage plus 50 for the knockout, doubled.
    EXPECT_EQ(board.at(0).as_object().at("score"), 2100);
    // Either form of a fresh start is accepted, no rows or a row of score 0; the emptiness test
    // comes first so that at(0) is not reached on an empty board.
    EXPECT_TRUE(state.at("feud_lb").as_array().empty() ||
                state.at("feud_lb").as_array().at(0).as_object().at("score") == 0)
        << "the new feud starts from nothing";
    const Array previous = As("p1", ff + "get_previous_leaderboard/", {});
    // Checked before the payload at index 2 is used.
    ASSERT_GE(previous.size(), 3u);
    EXPECT_EQ(previous.at(2).as_array().at(0).as_object().at("score"), 2100);
}

TEST_F(FeudRoutes, AClaimAndItsReleaseArePushedToBothTeams) {
    Matched();
    auto& push = server->Server().GetPush();
    // Taken after the match, so the pushes from joining and pairing fall before the part that is
    // read.
    const std::int64_t before = push.Now();
    ASSERT_EQ(Claim(), 0);
    ASSERT_EQ(Code(As("p1", ff + "release_opponent/", {{"opponent_id", "p3"}, {"sub_team_id", "lineup-p3-0"}})), 0);
    ASSERT_EQ(Claim(), 0);
    // The claim on lineup 0 stands at this point; the release names index 9, which p1 holds no
    // claim on.
    EXPECT_EQ(Code(As("p1", ff + "release_opponent/", {{"opponent_id", "p3"}, {"sub_team_id", "lineup-p3-9"}})),
              OrvCore::Number(E::INVALIDOPPONENT));
    std::map<std::string, std::vector<long long>> types;
    for (const auto& e : push.Read({"user_p1", "user_p3"}, before, 0ms).first) {
        const long long type = Engine::Json::Parse(e.text).as_array().at(0).as_int64();
        // Keeps just the claim and release messages, so other pushes on these channels do not
        // disturb the comparison.
        if (type == OrvCore::Number(OrvCore::KQMPMessageType::FF_CLAIM_OPPONENT_BROADCAST) ||
            type == OrvCore::Number(OrvCore::KQMPMessageType::FF_RELEASE_OPPONENT_BROADCAST)) {
            types[e.channel].push_back(type);
        }
    }
    // A claim, its release and the second claim, in the order they were made; a fourth entry would
    // mean the refused release was pushed.
    const std::vector<long long> expected = {11130, 11150, 11130};
    EXPECT_EQ(types["user_p1"], expected);
    EXPECT_EQ(types["user_p3"], expected) << "a refused release pushes nothing";
}

// The rival faction fields a single racer, so one knockout both scores the race and ends the brawl
// without moving the clock.
TEST_F(FeudRoutes, ARaceIsScoredOnceAndTheBrawlEndsOnceWithTheStoredResult) {
    Matched();
    ASSERT_EQ(Claim(), 0);
    Object damage;
    damage["opponent_damage_list"] = Engine::Json::Parse("[-0.7]");
    auto& push = server->Server().GetPush();
    const auto scored = Devserver::FeudMatchEnd(options, server->Store(), push, "p1", damage);
    // The items below are read only after success, since a refusal need not carry any.
    ASSERT_EQ(scored.code, 0);
    // 100 percent at 10 a percent, one knockout at 50; talent 1200 gives 1.5 and the token 0.5.
    EXPECT_EQ(scored.items.at(0), 2100);
    // Both parts come before the multiplier: (1000 + 50) x 2.0 = 2100, where 2.0 is 1.5 plus 0.5.
    EXPECT_EQ(scored.items.at(1).as_object().at("damage_score"), 1000);
    EXPECT_EQ(scored.items.at(1).as_object().at("ss_defeat_score"), 50);
    EXPECT_EQ(scored.items.at(1).as_object().at("score_multiplier"), 2.0)
        << "the key the war-score panel reads";
    // Scoring uses up the claim, so sending the same result again cannot add to the total.
    EXPECT_NE(Devserver::FeudMatchEnd(options, server->Store(), push, "p1", damage).code, 0) << "no claim left";

    // The rival has no racer standing: the brawl has ended, once, for p1's faction.
    const Object dev = Dev();
    const std::string alpha = Devserver::FactionOf(server->Store(), "p1");
    // The faction's total equals the one race, so the refused second result added nothing.
    EXPECT_EQ(dev.at("totals").as_object().at(alpha), 2100);
    int ended = 0;
    for (const auto& t : dev.at("teams").as_array()) {
        // Teams carry a result only once their brawl has ended, so counting them shows that both
        // sides were closed.
        if (t.as_object().contains("result")) {
            ++ended;
            EXPECT_EQ(t.as_object().at("result"), t.as_object().at("faction").as_string() == alpha ? "win" : "lose");
        }
    }
    EXPECT_EQ(ended, 2);
    // The winner reports a loss here and the loser a win below; both get the stored outcome back.
    const Array mine = As("p1", ff + "end_brawl/", {{"win", "0"}});
    ASSERT_EQ(Code(mine), 0);
    EXPECT_EQ(mine.at(2), true) << "the stored result, whatever the client sent";
    EXPECT_EQ(As("p3", ff + "end_brawl/", {{"win", "1"}}).at(2), false);
}

TEST_F(FeudRoutes, TheWarTimerEndsTheBrawlByTheHigherScore) {
    Matched();
    ASSERT_EQ(Claim(), 0);
    Object damage;
    // A quarter of the health is dealt and the racer is still standing, so the brawl goes on until
    // its timer runs out.
    damage["opponent_damage_list"] = Engine::Json::Parse("[0.75]");
    ASSERT_EQ(Devserver::FeudMatchEnd(options, server->Store(), server->Server().GetPush(), "p1", damage).code, 0);
    // A client cannot end a running brawl by reporting a win.
    EXPECT_EQ(Code(As("p1", ff + "end_brawl/", {{"win", "1"}})), OrvCore::Number(E::INVALIDINPUT)) << "still running";
    // One minute past the 60-minute war timer, and far less than the feud's own remaining time, so
    // it is the timer that ends the brawl.
    ASSERT_TRUE(options.clock->Advance(61min));
    // p3 has scored nothing against p1's one race, so its side is the lower and the reported win
    // is ignored.
    EXPECT_EQ(As("p3", ff + "end_brawl/", {{"win", "1"}}).at(2), false);
    const Object dev = Dev();
    EXPECT_EQ(dev.at("occurrences").as_array().at(0).as_object().at("war_timer"), 60);
}

} // namespace

namespace {

// The client starts a feud race as a race of no quest; the server files it as the feud's race
// by the claim the player holds, and a start without a claim stays an ordinary questless race.
TEST_F(FeudRoutes, AQuestlessStartIsTheFeudsRaceWhileThePlayerHoldsAClaim) {
    Matched();
    // The same form is sent for both starts; with nothing different in the request, a different
    // filing can come only from the claim.
    const std::map<std::string, std::string> start = {{"wrestler_ids", R"({"Character_1":["",""]})"},
                                                      {"match_type", "pve"},
                                                      {"book_id", "Default"},
                                                      {"difficulty", "0"},
                                                      {"league_id", "Default"},
                                                      {"quest_id", "Unknown"}};
    // Starts the race through the route and returns the match type the server stored under the
    // player's match key, or an empty string if nothing was stored.
    auto filedType = [&](const char* player) {
        EXPECT_EQ(Code(As(player, "/qf_match/match/start_match/", start)), 0) << player;
        const auto started = server->Store().Get(std::string("match:") + player);
        return started ? std::string(Engine::Json::Parse(*started).as_object().at("match_type").as_string())
                       : std::string();
    };
    // The brawl is already on at this point, so being matched is not enough to make a start the
    // feud's race.
    EXPECT_EQ(filedType("p1"), "pve") << "no claim yet";
    ASSERT_EQ(Claim(), 0);
    // The request still says "pve"; the stored type differs because p1 now holds a claim.
    EXPECT_EQ(filedType("p1"), "ff");
}

} // namespace
