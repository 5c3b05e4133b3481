// Simulated runs and bought-back replays: a run costs one sim ticket and needs three stars on the
// quest; every refusal takes nothing and counts no play; the draws repeat for the same player and
// record; a used-up replay limit is bought back once at the quest's price.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
// Both routes answer with an array of messages, and the tests read the verdict from the last one.
constexpr const char* kSimulate = "/qf_match/match/simulate_match/";
constexpr const char* kRefresh = "/pve/refresh_pve_limit_by_hc/";

// Requests go through the signed session, while balances and play counts are read from the store
// under p1. That lets a test set up a balance directly and check what a reply really left behind.
class SimulationRoutes : public DevserverTest::SignedSession {
protected:
    // trackDrops is JSON text carried inside a JSON string, so its quotes stay escaped. The raw
    // literal passes those backslashes on unchanged.
    static std::string Stats() {
        return R"({"playerScore":2,"opponentScore":-1,"bestTime":48.5,"trackDrops":"{\"SoftCurrency\":\"[0,12]\"}","perfectJumps":1,"perfectDrifts":0,"slimeBoosts":2})";
    }
    // The start must come before the end, since the two requests make up one race. A failed ASSERT
    // here returns only from this helper, so the calling test still runs on. The stars argument
    // replaces the value in the prepared end form.
    void WinFirstRace(int stars) {
        ASSERT_EQ(Code(Post("/qf_match/match/start_match/", DevserverTest::FirstRaceStartForm())), 0);
        Form end = DevserverTest::FirstRaceWonEndForm(Stats());
        end["stars"] = std::to_string(stars);
        ASSERT_EQ(Code(Post("/qf_match/match/end_match/", end)), 0);
    }
    // Asks for runs of the same quest that WinFirstRace races, so its stars and plays are the ones
    // that count. The number goes out unchecked, which lets a test send 0.
    Engine::Json::Array Simulate(int runs) {
        return Post(kSimulate, {{"book_id", "B1"},
                                {"league_id", "B1_CH1"},
                                {"quest_id", "Q_B1_CH1_N1"},
                                {"difficulty", "0"},
                                {"match_count", std::to_string(runs)},
                                {"total_opponent_talent", "1"}});
    }
    // The difficulty is written "normal" here and "0" in Simulate, yet both requests act on the
    // record that Played reads under "0".
    Engine::Json::Array Refresh() {
        return Post(kRefresh, {{"book_id", "B1"}, {"league_id", "B1_CH1"}, {"quest_id", "Q_B1_CH1_N1"}, {"difficulty", "normal"}});
    }
    long long Balance(const char* currency) {
        const auto holdings = Devserver::LoadHoldings(server->Store(), options, "p1");
        return Devserver::IntOf(holdings.at("currency").as_object().if_contains(currency));
    }
    // Loads the whole holdings record, changes one currency and saves it all back, so the racers
    // and other balances stay as they were. No route is involved, so no message reports the
    // change.
    void SetBalance(const char* currency, long long amount) {
        auto holdings = Devserver::LoadHoldings(server->Store(), options, "p1");
        holdings["currency"].as_object()[currency] = amount;
        Devserver::SaveHoldings(server->Store(), "p1", holdings);
    }
    // Each at() needs its key to exist, so call this only once a race has put the quest into the
    // campaign record.
    long long Played() {
        const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
        const auto& quest = record.at("difficulties").at("0").at("B1_CH1").at("quests").at("Q_B1_CH1_N1").as_object();
        return Devserver::IntOf(quest.if_contains("played"));
    }
    // The verdict is the last message of a reply, with its type at index 0 and its code at index
    // 1. A successful simulation puts a balance message first, so reading the front would give the
    // wrong one.
    static long long Code(const Engine::Json::Array& reply) { return reply.back().as_array().at(1).as_int64(); }
    static long long Type(const Engine::Json::Array& reply) { return reply.back().as_array().at(0).as_int64(); }
    // A data copy whose first quest allows limit plays and buys them back for price gems.
    void ServeLimited(const DevserverTest::ScratchDir& scratch, int limit, int price) {
        // The edit is made to a copy, so the sample data that the other tests use keeps its own
        // limits and prices.
        ServeDataCopy(scratch, [&](const std::filesystem::path& data) {
            DevserverTest::EditRows(data / "blueprints" / "db_Quest.json", [&](Engine::Json::Array& rows) {
                for (auto& row : rows) {
                    // Just the row of the raced quest is changed; the other quests keep their
                    // values.
                    if (Devserver::TextOf(row.as_object(), "QuestID") == "Q_B1_CH1_N1") {
                        row.as_object()["f1"] = limit;
                        row.as_object()["f3"] = price;
                    }
                }
            });
        });
    }
};

// Each case is refused for one reason. With one ticket and two runs, the request fails as a whole:
// the ticket is still there afterwards, and no single run is played for it.
TEST_F(SimulationRoutes, RefusalsTakeNothingAndCountNoPlay) {
    struct Case {
        const char* name;
        int stars;   // of the won race; 0 for no race
        int tickets; // held before the simulation
        int runs;
        QuillfenErrorCode code;
    };
    const Case cases[] = {
        {"a quest never raced", 0, 5, 1, QuillfenErrorCode::PVEPROGRESSQUESTLOCKED},
        {"two stars", 2, 5, 1, QuillfenErrorCode::PVEPROGRESSQUESTLOCKED},
        {"fewer tickets than runs", 3, 1, 2, QuillfenErrorCode::INSUFFICIENTFUNDS},
        {"no run", 3, 5, 0, QuillfenErrorCode::INVALIDINPUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve();
        // Overwriting the campaign record keeps the stars and plays of one case from reaching the
        // next; three stars left over would unlock the quest.
        server->Store().Put("campaign:p1", "null");
        if (c.stars > 0) {
            WinFirstRace(c.stars);
        }
        // Set after the race, so that nothing the race paid can shift the ticket count the case
        // names.
        SetBalance("SimTicket", c.tickets);
        // A quest never raced may have no record to read, so Played is skipped for it here and
        // below.
        const long long played = c.stars > 0 ? Played() : 0;
        const auto reply = Simulate(c.runs);
        // A refusal still carries the simulation's own message type, and the code alone tells it
        // from a success.
        EXPECT_EQ(Type(reply), OrvCore::Number(OrvCore::KQMPMessageType::SIMULATE_MATCH));
        EXPECT_EQ(Code(reply), OrvCore::Number(c.code));
        EXPECT_EQ(Balance("SimTicket"), c.tickets);
        if (c.stars > 0) {
            EXPECT_EQ(Played(), played);
        }
    }
}

TEST_F(SimulationRoutes, RunsCostATicketEachCountAsPlaysAndDrawTheSameForTheSameRecord) {
    WinFirstRace(3);
    SetBalance("SimTicket", 5);
    // Both starting values are read after the race, so the differences checked below come from the
    // simulated runs alone.
    const long long soft = Balance("SoftCurrency");
    const long long played = Played();
    const auto reply = Simulate(2);
    ASSERT_EQ(Code(reply), 0) << Engine::Json::Write(reply);
    // The balances first, then the results of each run and the league's partial tree.
    EXPECT_EQ(reply.front().as_array().at(0), 9000);
    const auto& message = reply.back().as_array();
    // The size is asserted before indexes 3 and 4 are read.
    ASSERT_EQ(message.size(), 5u);
    const auto& results = message.at(3).as_array();
    ASSERT_EQ(results.size(), 2u);
    // Five tickets less two runs leaves 3. A run's loot may itself hold tickets, so the loop adds
    // those: a drop of 1 would make the expected balance 4.
    long long tickets = 3;
    for (const auto& run : results) {
        EXPECT_EQ(Devserver::IntOf(run.as_object().if_contains("xp")), 20);
        for (const auto& loot : run.as_object().at("loot").as_array()) {
            if (Devserver::TextOf(loot.as_object(), "item_id") == "SimTicket") {
                tickets += Devserver::IntOf(loot.as_object().if_contains("amount"));
            }
        }
    }
    EXPECT_EQ(Balance("SimTicket"), tickets);
    // Each run pays 150 soft currency, so two runs add 300.
    EXPECT_EQ(Balance("SoftCurrency"), soft + 2 * 150);
    EXPECT_EQ(Played(), played + 2);
    EXPECT_TRUE(message.at(4).as_object().at("books").as_object().contains("B1"));

    // The same record on a fresh store draws the same runs.
    Serve();
    // Campaign and holdings are both cleared, then the same race and ticket balance are repeated,
    // so the second simulation starts from the same record as the first.
    server->Store().Put("campaign:p1", "null");
    server->Store().Put("holdings:p1", "null");
    WinFirstRace(3);
    SetBalance("SimTicket", 5);
    const auto again = Simulate(2);
    ASSERT_EQ(Code(again), 0);
    // Only the run results are compared, as text, so the order of the loot has to match as well.
    EXPECT_EQ(Engine::Json::Write(again.back().as_array().at(3)), Engine::Json::Write(results));
}

TEST_F(SimulationRoutes, AUsedUpLimitRefusesMoreRunsAndIsBoughtBackOnce) {
    DevserverTest::ScratchDir scratch;
    // The limit is 2 plays and a buy-back costs 30 gems. The race uses one play, so two more runs
    // would make 3 and are refused, while a single run fits exactly.
    ServeLimited(scratch, 2, 30);
    WinFirstRace(3);
    SetBalance("SimTicket", 10);
    SetBalance("HardCurrency", 50);
    // The race was one play of two.
    EXPECT_EQ(Code(Simulate(2)), OrvCore::Number(QuillfenErrorCode::INVALIDINPUT));
    // The request is not cut down to the one play that was left; all 10 tickets remain.
    EXPECT_EQ(Balance("SimTicket"), 10);
    // Plays left: nothing to buy back.
    EXPECT_EQ(Code(Refresh()), OrvCore::Number(QuillfenErrorCode::INVALIDINPUT));
    ASSERT_EQ(Code(Simulate(1)), 0);
    // The reply is not enough to see the refresh date, so the record is loaded from the store.
    const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
    const auto& quest = record.at("difficulties").at("0").at("B1_CH1").at("quests").at("Q_B1_CH1_N1").as_object();
    EXPECT_FALSE(Devserver::TextOf(quest, "refresh_time").empty()) << "the use-up starts the refresh date";

    // The run's own loot may have brought gems: the price is taken from what is held now.
    const long long gems = Balance("HardCurrency");
    // The limit is now used up at 2 of 2, which is what makes the purchase possible.
    const auto bought = Refresh();
    ASSERT_EQ(Code(bought), 0) << Engine::Json::Write(bought);
    EXPECT_EQ(Type(bought), OrvCore::Number(OrvCore::KQMPMessageType::REFRESH_PVE_LIMIT_BY_HC));
    EXPECT_EQ(Balance("HardCurrency"), gems - 30);
    // Buying back sets the count to 0 and does not merely free one play.
    EXPECT_EQ(Played(), 0);
    // A second buy finds nothing used up and charges nothing.
    EXPECT_EQ(Code(Refresh()), OrvCore::Number(QuillfenErrorCode::INVALIDINPUT));
    EXPECT_EQ(Balance("HardCurrency"), gems - 30);
    // Too few gems for the price refuses too.
    ASSERT_EQ(Code(Simulate(2)), 0);
    // Two runs after the reset reach the limit of 2 again, so the refusal below can only be about
    // the price: 29 gems are one short of 30.
    SetBalance("HardCurrency", 29);
    EXPECT_EQ(Code(Refresh()), OrvCore::Number(QuillfenErrorCode::INSUFFICIENTFUNDS));
    // A refused purchase leaves the used-up count as it was.
    EXPECT_EQ(Played(), 2);
}

// The quest is served here with the sample data's own row. The 50 gems rule out a lack of funds,
// so the refusal comes from the quest having no limit to buy back.
TEST_F(SimulationRoutes, ARefreshOfAQuestWithoutALimitIsRefused) {
    WinFirstRace(3);
    SetBalance("HardCurrency", 50);
    EXPECT_EQ(Code(Refresh()), OrvCore::Number(QuillfenErrorCode::INVALIDINPUT));
    EXPECT_EQ(Balance("HardCurrency"), 50);
}

} // namespace
